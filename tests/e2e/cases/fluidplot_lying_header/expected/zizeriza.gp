# zizeriza.gp: written by fluidplot from zizeriza.out. Edit it, then run
#   gnuplot zizeriza.gp
# in this folder to redraw zizeriza.svg and zizeriza.png.
# Species mole fractions against p along each isotherm.
# zizeriza.out: 6 columns after X(O), from EoS code 16 (H-O fluid);
# grid of 1 temperatures x 2147483647 pressures, 3 rows of 2147483647.
# Missing values (NaN, Infinity or asterisks in zizeriza.out) are written as NaN:
# gnuplot leaves those nodes out and breaks lines and surfaces there. NaN is
# deliberately not declared 'missing', which would join lines across the gaps.
set encoding utf8
# Data: one data set per isotherm (plot it with 'index K', K from 0), p rising.
# Thinned for drawing (at most 300 nodes along a line): every 7182220th pressure and the last, 300 of 2147483647.
$isotherms << EOD
# columns: 1 p(bar) 2 T(C) 3 ln(fO2) 4 X(O) 5 y(H2O) 6 y(H2) 7 y(O2) 8 0 9 0 10 0
# index 0: T = 800 C
     1000.00      800.000      5.30105     0.400000     0.857143 0.173170E-10     0.142857      0.00000      0.00000      0.00000
 7.18232e+07          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.43645e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.15468e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  2.8729e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.59112e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.30934e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.02756e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.74579e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.46401e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.18223e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.90045e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.61867e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  9.3369e+08          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.00551e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.07733e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.14916e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.22098e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.2928e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.36462e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.43644e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.50827e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.58009e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.65191e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.72373e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.79556e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.86738e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.9392e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.01102e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.08284e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.15467e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.22649e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.29831e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.37013e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.44196e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.51378e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  2.5856e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.65742e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.72924e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.80107e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.87289e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.94471e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.01653e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.08836e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.16018e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
   3.232e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.30382e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.37564e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.44747e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.51929e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.59111e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.66293e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.73476e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.80658e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  3.8784e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 3.95022e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.02204e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.09387e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.16569e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.23751e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.30933e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.38116e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.45298e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  4.5248e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.59662e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.66844e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.74027e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.81209e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.88391e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 4.95573e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.02756e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.09938e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  5.1712e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.24302e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.31484e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.38667e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.45849e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.53031e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.60213e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.67395e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.74578e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  5.8176e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.88942e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 5.96124e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.03307e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.10489e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.17671e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.24853e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.32035e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.39218e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
   6.464e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.53582e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.60764e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.67947e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.75129e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.82311e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.89493e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 6.96675e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.03858e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  7.1104e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.18222e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.25404e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.32587e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.39769e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.46951e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.54133e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.61315e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.68498e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  7.7568e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.82862e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.90044e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 7.97227e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.04409e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.11591e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.18773e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.25955e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.33138e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  8.4032e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.47502e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.54684e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.61866e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.69049e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.76231e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.83413e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.90595e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 8.97778e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  9.0496e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.12142e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.19324e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.26506e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.33689e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.40871e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.48053e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.55235e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.62418e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
   9.696e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.76782e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.83964e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.91146e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 9.98329e+09          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.00551e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.01269e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.01988e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.02706e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.03424e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.04142e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.0486e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.05579e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.06297e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.07015e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.07733e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.08452e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.0917e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.09888e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.10606e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.11324e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.12043e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.12761e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.13479e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.14197e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.14916e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.15634e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.16352e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.1707e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.17788e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.18507e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.19225e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.19943e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.20661e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.2138e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.22098e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.22816e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.23534e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.24252e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.24971e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.25689e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.26407e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.27125e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.27844e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.28562e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.2928e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.29998e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.30716e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.31435e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.32153e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.32871e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.33589e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.34308e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.35026e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.35744e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.36462e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.3718e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.37899e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.38617e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.39335e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.40053e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.40772e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.4149e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.42208e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.42926e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.43644e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.44363e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.45081e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.45799e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.46517e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.47236e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.47954e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.48672e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.4939e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.50108e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.50827e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.51545e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.52263e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.52981e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
   1.537e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.54418e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.55136e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.55854e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.56572e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.57291e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.58009e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.58727e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.59445e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.60164e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.60882e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
   1.616e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.62318e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.63036e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.63755e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.64473e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.65191e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.65909e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.66628e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.67346e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.68064e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.68782e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
   1.695e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.70219e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.70937e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.71655e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.72373e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.73092e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.7381e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.74528e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.75246e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.75964e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.76683e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.77401e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.78119e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.78837e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.79556e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.80274e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.80992e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.8171e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.82428e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.83147e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.83865e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.84583e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.85301e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.8602e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.86738e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.87456e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.88174e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.88892e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.89611e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.90329e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.91047e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.91765e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.92484e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.93202e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  1.9392e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.94638e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.95356e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.96075e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.96793e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.97511e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.98229e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.98948e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 1.99666e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.00384e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.01102e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  2.0182e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.02539e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.03257e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.03975e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.04693e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.05412e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  2.0613e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.06848e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.07566e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.08284e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.09003e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.09721e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.10439e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.11157e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.11876e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.12594e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.13312e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
  2.1403e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN
 2.14748e+10          800          NaN          NaN          NaN          NaN          NaN          NaN          NaN          NaN


EOD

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
  set xlabel "p (bar)"
  set xrange [1000:2.14748e+10]
  set ylabel "mole fraction"
  set logscale y
  set yrange [1e-11:1]
  set format y "10^{%L}"
  set border
  set xtics
  set ytics nomirror
  set y2tics
  set y2label "ln f(O_2)"
  set y2range [5:6]
  set grid
  set key top right font ",10" opaque
  set multiplot layout 1,1 title "Species against p along each isotherm (EoS code 16)"
  set title "T = 800 °C"
  plot $isotherms index 0 using 1:5 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#1f77b4" title "H_2O", \
       $isotherms index 0 using 1:6 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#9467bd" title "H_2", \
       $isotherms index 0 using 1:7 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#17becf" title "O_2", \
       $isotherms index 0 using 1:3 axes x1y2 with linespoints lw 1.5 dt 2 pt 6 ps 0.5 lc rgb "black" title "ln f(O_2)"
  unset multiplot
  unset output
}
