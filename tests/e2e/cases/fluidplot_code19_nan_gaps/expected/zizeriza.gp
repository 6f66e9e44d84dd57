# zizeriza.gp: written by fluidplot from zizeriza.out. Edit it, then run
#   gnuplot zizeriza.gp
# in this folder to redraw zizeriza.svg and zizeriza.png.
# Contour map of column 6, y(CO2), over the p-T grid.
# zizeriza.out: 11 columns after X(O), from EoS codes 19 to 23 (C-O-H-S fluids at X(O) and X(S) or X(C));
# grid of 2 temperatures x 2 pressures, 4 rows.
# Missing values (NaN, Infinity or asterisks in zizeriza.out) are written as NaN:
# gnuplot leaves those nodes out and breaks lines and surfaces there. NaN is
# deliberately not declared 'missing', which would join lines across the gaps.
set encoding utf8
# Data: one block per isotherm (temperature outer, pressure inner, as in
# zizeriza.out); a blank line after each block makes it a grid.
$grid << EOD
# columns: 1 p(bar) 2 T(C) 3 ln(fO2) 4 X(O) 5 y(H2O) 6 y(CO2) 7 y(CO) 8 y(CH4) 9 y(H2) 10 y(H2S) 11 y(SO2) 12 y(COS) 13 0 14 0 15 0
     2000.00      626.850          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN      0.00000      0.00000      0.00000
     6000.00      626.850     -46.4245     0.300000     0.228470     0.324222 0.496555E-02     0.363217 0.192704E-02 0.748123E-01 0.248212E-07 0.238663E-02      0.00000      0.00000      0.00000

     2000.00      776.850     -41.9374     0.300000 0.339106E-01     0.318814     0.126263     0.414799 0.867426E-02 0.795609E-01 0.196104E-07 0.179784E-01      0.00000      0.00000      0.00000
     6000.00      776.850     -38.1695     0.300000     0.418158     0.228295 0.116768E-01     0.276444 0.792852E-02 0.564320E-01 0.568190E-06 0.106531E-02      0.00000      0.00000      0.00000

EOD

column = 6  # the column contoured: y(CO2)
# Contour lines at these levels, computed once into $contours. Both tables
# start empty: a grid whose every cell touches a gap has no contour at all.
$contours << EOD
EOD
$labels << EOD
EOD
set contour base
unset surface
set cntrparam levels discrete 0.23, 0.24, 0.25, 0.26, 0.27, 0.28, 0.29, 0.3, 0.31, 0.32
set table $contours
splot $grid using 2:1:column
unset table
unset contour
# Labels on the contour lines: every 20th point, from the 6th. (Labels taken straight
# from $contours crash gnuplot 5.4 on the second picture; a table of their own
# does not.)
set table $labels
plot $contours using 1:2:3 every 20::5 with table
unset table
set surface explicit  # lines along each contour only, no mesh across them

set title "y(CO_2) over the p-T grid (EoS codes 19 to 23)"
set xlabel "T (°C)"
set ylabel "p (bar)"
set cblabel "y(CO_2)"
set xrange [626.85:776.85]
set yrange [2000:6000]
set cbrange [0.228295:0.324222]
set cbtics 0.01
set view map
set pm3d map interpolate 4,4
set palette defined (0 "#440154", 1 "#46327e", 2 "#365c8d", 3 "#277f8e", 4 "#1fa187", 5 "#4ac16d", 6 "#a0da39", 7 "#fde725")
set style textbox opaque noborder
unset key

do for [picture in "zizeriza.svg zizeriza.png"] {
  if (picture eq "zizeriza.svg") {
    set terminal svg size 900,650 enhanced font "DejaVu Sans,12" background "white"
  } else {
    if (strstrt(GPVAL_TERMINALS, "pngcairo") > 0) {
      set terminal pngcairo size 900,650 enhanced font "DejaVu Sans,12" background "white"
    } else {
      set terminal png size 900,650 enhanced
    }
  }
  set output picture
  if (|$labels| > 0) {
    splot $grid using 2:1:column with pm3d notitle, \
          $contours using 1:2:3 with lines lc "black" lw 1 notitle, \
          $labels using 1:2:3:(sprintf("%g", $3)) with labels boxed font ",9" notitle
  } else {
    splot $grid using 2:1:column with pm3d notitle
  }
  unset output
}
