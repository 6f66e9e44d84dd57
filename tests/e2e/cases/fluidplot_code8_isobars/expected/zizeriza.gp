# zizeriza.gp: written by fluidplot from zizeriza.out. Edit it, then run
#   gnuplot zizeriza.gp
# in this folder to redraw zizeriza.svg and zizeriza.png.
# Species mole fractions against T along each isobar.
# zizeriza.out: 8 columns after X(O), from EoS codes 7 to 11 (graphite-saturated C-O-H fluids);
# grid of 13 temperatures x 5 pressures, 65 rows.
# Missing values (NaN, Infinity or asterisks in zizeriza.out) are written as NaN:
# gnuplot leaves those nodes out and breaks lines and surfaces there. NaN is
# deliberately not declared 'missing', which would join lines across the gaps.
set encoding utf8
# Data: one data set per isobar (plot it with 'index K', K from 0), T rising.
$isobars << EOD
# columns: 1 p(bar) 2 T(C) 3 ln(fO2) 4 X(O) 5 y(H2O) 6 y(CO2) 7 y(CO) 8 y(CH4) 9 y(H2) 10 y(H2S) 11 0 12 0
# index 0: p = 1000 bar
     1000.00      400.000     -64.7796     0.421732     0.799198     0.193581 0.357135E-04 0.699527E-02 0.190149E-03      0.00000      0.00000      0.00000
     1000.00      450.000     -59.1233     0.711713     0.328583     0.666683 0.428632E-03 0.379322E-02 0.512719E-03      0.00000      0.00000      0.00000
     1000.00      500.000     -54.1127      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      550.000     -49.6191      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      600.000     -45.5422      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      650.000     -41.8019      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      700.000     -38.3335      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      750.000     -35.0839      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      800.000     -32.0087      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      850.000     -29.0709      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      900.000     -26.2390      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      950.000     -23.4859      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     1000.00      1000.00     -20.7883      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000


# index 1: p = 3000 bar
     3000.00      400.000     -64.0280     0.344080     0.974454 0.247600E-01 0.191577E-05 0.764693E-03 0.195683E-04      0.00000      0.00000      0.00000
     3000.00      450.000     -58.3463     0.388807     0.876627     0.121561 0.239572E-04 0.171039E-02 0.779871E-04      0.00000      0.00000      0.00000
     3000.00      500.000     -53.2994     0.605951     0.486492     0.511007 0.321882E-03 0.192193E-02 0.257730E-03      0.00000      0.00000      0.00000
     3000.00      550.000     -48.7596      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      600.000     -44.6272      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      650.000     -40.8230      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      700.000     -37.2827      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      750.000     -33.9537      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      800.000     -30.7924      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      850.000     -27.7619      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      900.000     -24.8311      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      950.000     -21.9732      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     3000.00      1000.00     -19.1652      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000


# index 2: p = 5000 bar
     5000.00      400.000     -63.3425     0.337853     0.989213 0.104586E-01 0.559207E-06 0.319556E-03 0.854487E-05      0.00000      0.00000      0.00000
     5000.00      450.000     -57.6802     0.352696     0.955851 0.435349E-01 0.512966E-05 0.582637E-03 0.264480E-04      0.00000      0.00000      0.00000
     5000.00      500.000     -52.6454     0.429658     0.795553     0.203212 0.600457E-04 0.108281E-02 0.918264E-04      0.00000      0.00000      0.00000
     5000.00      550.000     -48.1112     0.737586     0.300906     0.697882 0.623021E-03 0.430904E-03 0.158066E-03      0.00000      0.00000      0.00000
     5000.00      600.000     -43.9785      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     5000.00      650.000     -40.1687      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     5000.00      700.000     -36.6183      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     5000.00      750.000     -33.2749      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     5000.00      800.000     -30.0954      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     5000.00      850.000     -27.0434      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     5000.00      900.000     -24.0879      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     5000.00      950.000     -21.2026      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     5000.00      1000.00     -18.3646      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000


# index 3: p = 7000 bar
     7000.00      400.000     -62.6660     0.335788     0.994156 0.567701E-02 0.216075E-06 0.162061E-03 0.450390E-05      0.00000      0.00000      0.00000
     7000.00      450.000     -57.0363     0.343349     0.977042 0.226583E-01 0.184893E-05 0.284463E-03 0.132358E-04      0.00000      0.00000      0.00000
     7000.00      500.000     -52.0276     0.376871     0.904118 0.953485E-01 0.167124E-04 0.478396E-03 0.382577E-04      0.00000      0.00000      0.00000
     7000.00      550.000     -47.5136     0.541553     0.593376     0.405711 0.198220E-03 0.602481E-03 0.111869E-03      0.00000      0.00000      0.00000
     7000.00      600.000     -43.3960      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     7000.00      650.000     -39.5966      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     7000.00      700.000     -36.0526      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     7000.00      750.000     -32.7121      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     7000.00      800.000     -29.5323      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     7000.00      850.000     -26.4771      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     7000.00      900.000     -23.5160      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     7000.00      950.000     -20.6227      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     7000.00      1000.00     -17.7747      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000


# index 4: p = 9000 bar
     9000.00      400.000     -61.9925     0.334863     0.996379 0.352910E-02 0.955724E-07 0.897111E-04 0.257313E-05      0.00000      0.00000      0.00000
     9000.00      450.000     -56.4012     0.339401     0.986087 0.137491E-01 0.796991E-06 0.156098E-03 0.744774E-05      0.00000      0.00000      0.00000
     9000.00      500.000     -51.4247     0.357940     0.945106 0.546179E-01 0.644032E-05 0.249519E-03 0.199653E-04      0.00000      0.00000      0.00000
     9000.00      550.000     -46.9374     0.448061     0.761436     0.238052 0.675632E-04 0.386084E-03 0.584497E-04      0.00000      0.00000      0.00000
     9000.00      600.000     -42.8415     0.805997     0.214549     0.784653 0.656927E-03 0.756855E-04 0.648463E-04      0.00000      0.00000      0.00000
     9000.00      650.000     -39.0597      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     9000.00      700.000     -35.5294      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     9000.00      750.000     -32.1993      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     9000.00      800.000     -29.0270      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     9000.00      850.000     -25.9768      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     9000.00      900.000     -23.0183      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     9000.00      950.000     -20.1257      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000
     9000.00      1000.00     -17.2765      1.00000      0.00000      1.00000      0.00000      0.00000      0.00000      0.00000      0.00000      0.00000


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
  set xlabel "T (°C)"
  set xrange [400:1000]
  set ylabel "mole fraction"
  set logscale y
  set yrange [1e-08:1]
  set format y "10^{%L}"
  set border
  set xtics
  set ytics nomirror
  set y2tics
  set y2label "ln f(O_2)"
  set y2range [-65:-17]
  set grid
  unset key
  set multiplot layout 2,3 title "Species against T along each isobar (EoS codes 7 to 11)"
  set title "p = 1000 bar"
  plot $isobars index 0 using 2:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isobars index 0 using 2:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isobars index 0 using 2:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isobars index 0 using 2:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isobars index 0 using 2:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isobars index 0 using 2:3 axes x1y2 with linespoints lw 1.5 dt 2 pt 6 ps 0.5 lc rgb "black" title "ln f(O_2)"
  set title "p = 3000 bar"
  plot $isobars index 1 using 2:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isobars index 1 using 2:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isobars index 1 using 2:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isobars index 1 using 2:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isobars index 1 using 2:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isobars index 1 using 2:3 axes x1y2 with linespoints lw 1.5 dt 2 pt 6 ps 0.5 lc rgb "black" title "ln f(O_2)"
  set title "p = 5000 bar"
  plot $isobars index 2 using 2:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isobars index 2 using 2:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isobars index 2 using 2:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isobars index 2 using 2:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isobars index 2 using 2:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isobars index 2 using 2:3 axes x1y2 with linespoints lw 1.5 dt 2 pt 6 ps 0.5 lc rgb "black" title "ln f(O_2)"
  set title "p = 7000 bar"
  plot $isobars index 3 using 2:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isobars index 3 using 2:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isobars index 3 using 2:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isobars index 3 using 2:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isobars index 3 using 2:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isobars index 3 using 2:3 axes x1y2 with linespoints lw 1.5 dt 2 pt 6 ps 0.5 lc rgb "black" title "ln f(O_2)"
  set title "p = 9000 bar"
  plot $isobars index 4 using 2:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isobars index 4 using 2:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#d62728" title "CO_2", \
       $isobars index 4 using 2:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#ff7f0e" title "CO", \
       $isobars index 4 using 2:8 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#2ca02c" title "CH_4", \
       $isobars index 4 using 2:9 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isobars index 4 using 2:3 axes x1y2 with linespoints lw 1.5 dt 2 pt 6 ps 0.5 lc rgb "black" title "ln f(O_2)"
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
       NaN with linespoints lw 1.5 dt 2 pt 6 ps 0.5 lc rgb "black" title "ln f(O_2)"
  unset multiplot
  unset output
}
