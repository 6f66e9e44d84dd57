# zizeriza.gp: written by fluidplot from zizeriza.out. Edit it, then run
#   gnuplot zizeriza.gp
# in this folder to redraw zizeriza.svg and zizeriza.png.
# Species mole fractions against p along each isotherm.
# zizeriza.out: 12 columns after X(O), from EoS code 12 (graphite-saturated C-O-H-S fluid);
# grid of 5 temperatures x 3 pressures, 15 rows.
# Missing values (NaN, Infinity or asterisks in zizeriza.out) are written as NaN:
# gnuplot leaves those nodes out and breaks lines and surfaces there. NaN is
# deliberately not declared 'missing', which would join lines across the gaps.
set encoding utf8
# Data: one data set per isotherm (plot it with 'index K', K from 0), p rising.
$isotherms << EOD
# columns: 1 p(bar) 2 T(C) 3 ln(fO2) 4 X(O) 5 y(H2O) 6 y(CO2) 7 y(CO) 8 y(CH4) 9 y(H2) 10 y(H2S) 11 y(O2) 12 y(SO2) 13 y(COS) 14 0 15 0 16 0
# index 0: T = 500 C
     1000.00      500.000     -55.8671     0.400000     0.594062     0.236852 0.541339E-03 0.393349E-01 0.226206E-02     0.126542 0.301041E-27 0.191633E-08 0.406093E-03      0.00000      0.00000      0.00000
     3000.00      500.000     -54.1803     0.400000     0.816054     0.157054 0.971437E-04 0.497061E-02 0.274902E-03 0.214781E-01 0.162888E-27 0.105423E-08 0.713793E-04      0.00000      0.00000      0.00000
     5000.00      500.000     -52.8715     0.400000     0.846582     0.146468 0.439297E-04 0.122237E-02 0.896583E-04 0.557189E-02 0.159029E-27 0.722413E-09 0.222104E-04      0.00000      0.00000      0.00000


# index 1: T = 600 C
     1000.00      600.000     -48.5188     0.400000     0.225006     0.329306 0.402281E-02 0.113112E-01 0.360035E-02     0.419753 0.605847E-24 0.698910E-07 0.700136E-02      0.00000      0.00000      0.00000
     3000.00      600.000     -47.0724     0.400000     0.515519     0.247983 0.113823E-02 0.120282E-01 0.153712E-02     0.219829 0.396705E-24 0.464461E-07 0.196574E-02      0.00000      0.00000      0.00000
     5000.00      600.000     -46.0870     0.400000     0.715654     0.187139 0.411937E-03 0.630153E-02 0.657229E-03 0.892691E-01 0.267534E-24 0.254769E-07 0.566437E-03      0.00000      0.00000      0.00000


# index 2: T = 700 C
     1000.00      700.000     -42.8965     0.400000 0.465792E-01     0.330594 0.150171E-01 0.763835E-03 0.195153E-02     0.540487 0.180262E-21 0.109299E-05 0.646061E-01      0.00000      0.00000      0.00000
     3000.00      700.000     -41.2184     0.400000     0.158477     0.331211 0.643691E-02 0.234600E-02 0.166275E-02     0.474612 0.187890E-21 0.105380E-05 0.252536E-01      0.00000      0.00000      0.00000
     5000.00      700.000     -40.2336     0.400000     0.319866     0.296036 0.328387E-02 0.396891E-02 0.143352E-02     0.364993 0.165249E-21 0.759333E-06 0.104178E-01      0.00000      0.00000      0.00000


# index 3: T = 800 C
     1000.00      800.000     -39.0300     0.400000 0.611917E-02     0.163255 0.290189E-01 0.369357E-04 0.740311E-03     0.494245 0.872979E-20 0.567326E-05     0.306579      0.00000      0.00000      0.00000
     3000.00      800.000     -36.8894     0.400000 0.291078E-01     0.265216 0.174306E-01 0.166051E-03 0.811984E-03     0.524533 0.157888E-19 0.917001E-05     0.162726      0.00000      0.00000      0.00000
     5000.00      800.000     -35.6736     0.400000 0.768612E-01     0.308611 0.115915E-01 0.445483E-03 0.942093E-03     0.515274 0.197443E-19 0.922727E-05 0.862656E-01      0.00000      0.00000      0.00000


# index 4: T = 900 C
     1000.00      900.000     -37.5057     0.400000 0.429549E-03 0.169354E-01 0.213771E-01 0.223841E-05 0.285519E-03     0.435297 0.402794E-19 0.453628E-05     0.525669      0.00000      0.00000      0.00000
     3000.00      900.000     -34.4912     0.400000 0.284860E-02 0.669454E-01 0.206806E-01 0.948876E-05 0.307935E-03     0.455320 0.181127E-18 0.183952E-04     0.453870      0.00000      0.00000      0.00000
     5000.00      900.000     -32.7042     0.400000 0.102607E-01     0.142329 0.195260E-01 0.285744E-04 0.387829E-03     0.483289 0.424907E-18 0.349333E-04     0.344144      0.00000      0.00000      0.00000


EOD

do for [picture in "zizeriza.svg zizeriza.png"] {
  if (picture eq "zizeriza.svg") {
    set terminal svg size 1440,800 enhanced font "DejaVu Sans,12" background "white"
  } else {
    if (strstrt(GPVAL_TERMINALS, "pngcairo") > 0) {
      set terminal pngcairo size 1440,800 enhanced font "DejaVu Sans,12" background "white"
    } else {
      set terminal png size 1440,800 enhanced
    }
  }
  set output picture
  set xlabel "p (bar)"
  set xrange [1000:5000]
  set ylabel "mole fraction"
  set yrange [0:1]
  set border
  set xtics
  set ytics
  set grid
  unset key
  set multiplot layout 2,3 title "Species against p along each isotherm (EoS code 12)"
  set title "T = 500 °C"
  plot $isotherms index 0 using 1:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isotherms index 0 using 1:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isotherms index 0 using 1:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isotherms index 0 using 1:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isotherms index 0 using 1:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isotherms index 0 using 1:10 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#8c564b" title "H_2S", \
       $isotherms index 0 using 1:11 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#17becf" title "O_2", \
       $isotherms index 0 using 1:12 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#e377c2" title "SO_2", \
       $isotherms index 0 using 1:13 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#7f7f7f" title "COS"
  set title "T = 600 °C"
  plot $isotherms index 1 using 1:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isotherms index 1 using 1:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isotherms index 1 using 1:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isotherms index 1 using 1:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isotherms index 1 using 1:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isotherms index 1 using 1:10 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#8c564b" title "H_2S", \
       $isotherms index 1 using 1:11 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#17becf" title "O_2", \
       $isotherms index 1 using 1:12 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#e377c2" title "SO_2", \
       $isotherms index 1 using 1:13 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#7f7f7f" title "COS"
  set title "T = 700 °C"
  plot $isotherms index 2 using 1:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isotherms index 2 using 1:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isotherms index 2 using 1:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isotherms index 2 using 1:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isotherms index 2 using 1:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isotherms index 2 using 1:10 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#8c564b" title "H_2S", \
       $isotherms index 2 using 1:11 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#17becf" title "O_2", \
       $isotherms index 2 using 1:12 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#e377c2" title "SO_2", \
       $isotherms index 2 using 1:13 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#7f7f7f" title "COS"
  set title "T = 800 °C"
  plot $isotherms index 3 using 1:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isotherms index 3 using 1:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isotherms index 3 using 1:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isotherms index 3 using 1:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isotherms index 3 using 1:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isotherms index 3 using 1:10 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#8c564b" title "H_2S", \
       $isotherms index 3 using 1:11 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#17becf" title "O_2", \
       $isotherms index 3 using 1:12 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#e377c2" title "SO_2", \
       $isotherms index 3 using 1:13 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#7f7f7f" title "COS"
  set title "T = 900 °C"
  plot $isotherms index 4 using 1:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isotherms index 4 using 1:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isotherms index 4 using 1:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isotherms index 4 using 1:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isotherms index 4 using 1:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isotherms index 4 using 1:10 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#8c564b" title "H_2S", \
       $isotherms index 4 using 1:11 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#17becf" title "O_2", \
       $isotherms index 4 using 1:12 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#e377c2" title "SO_2", \
       $isotherms index 4 using 1:13 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#7f7f7f" title "COS"
  # The key alone in the next free cell.
  unset title
  unset border
  unset xtics
  unset ytics
  unset y2tics
  unset grid
  unset xlabel
  unset ylabel
  unset y2label
  unset logscale y
  set xrange [0:1]
  set yrange [0:1]
  set key center center font ",12" box
  plot NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#8c564b" title "H_2S", \
       NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#17becf" title "O_2", \
       NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#e377c2" title "SO_2", \
       NaN with linespoints lw 2 pt 7 ps 0.5 lc rgb "#7f7f7f" title "COS"
  unset multiplot
  unset output
}
