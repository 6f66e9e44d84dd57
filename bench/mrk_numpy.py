"""Code 0's MRK H2O-CO2 fluid written directly in numpy, vectorised over the
points: what a user would otherwise write to get ln f(H2O), ln f(CO2) and the
molar volume of many points. The formulas are the model's (fluidsuite/eos/
mrk.cpp: Redlich & Kwong 1949 with the a(T) of H2O and CO2 and the H2O-CO2
cross term of de Santis et al. 1974, the mixing rules of Holloway 1977), in
the same order of operations, with numpy's own pow, arccos, cos and log; the
results agree with the library's to rounding (check()).

    mrk_numpy(p_bar, t_kelvin, x_co2) -> (lnf_h2o, lnf_co2, v_cm3_per_mol)

for 0 < x_co2 < 1 (the mixture; the pure end members take another kernel).
"""

import numpy as np

# Single-precision constants of the mixture kernel, widened to double.
R = 83.14409637451172
B_H2O = float(np.float32(14.6))
B_CO2 = float(np.float32(29.7))
A12_FACTOR = 6912.8251953125


def a_h2o(t):
    c0, c1, c2, c3, c4 = 14525354.03, 306893.34375, 307.99957275390625, 0.09226255863904953, 2.930106337e-06
    return c0 + c1 * t - c2 * (t * t) + c3 * (t * t * t) - c4 * (t * t * t * t)


def a_co2(t):
    return 92935540 - 82130.73 * t + 21.29 * (t * t)


def a_12(t):
    return 79267647 + A12_FACTOR * (t * t) * np.sqrt(t) * np.exp(
        6032 / t - 11.218 - 2782000 / (t * t) + 470800000 / (t * t * t))


def largest_root(a2, a1, a0):
    """The largest real root of x^3 + a2 x^2 + a1 x + a0, as the model's
    cubic solver takes it: trigonometric where there are three real roots,
    Cardano's otherwise."""
    q = (a2 * a2 - 3 * a1) / 9
    r = (a2 * (2 * (a2 * a2) - 9 * a1) + 27 * a0) / 54
    d = q * q * q - r * r
    three = d >= 0
    with np.errstate(invalid="ignore", divide="ignore"):
        theta = np.arccos(np.clip(r / np.power(q, 1.5), -1.0, 1.0))
        big = -2 * np.sqrt(q) * np.cos(theta / 3 + 2.094395102497915) - a2 / 3
        a = np.power(np.sqrt(-d) + np.abs(r), 1.0 / 3.0)
        one = -np.sign(r) * (a + q / a) - a2 / 3
    return np.where(three, big, one)


def mrk_numpy(p, t, x):
    p = np.asarray(p, dtype=np.float64)
    t = np.asarray(t, dtype=np.float64)
    y1, y2 = 1 - x, x
    a1, a2, c = a_h2o(t), a_co2(t), a_12(t)
    s11, s22 = np.sqrt(a1 * a1), np.sqrt(a2 * a2)
    b = y1 * B_H2O + y2 * B_CO2
    a = y1 * y1 * s11 + y1 * y2 * c * 0.5 + y2 * y1 * c * 0.5 + y2 * y2 * s22
    d1 = 2 * y1 * s11 + c * y2
    d2 = c * y1 + 2 * y2 * s22
    sqrt_t = np.sqrt(t)
    rt = R * t
    p_sqrt_t = p * sqrt_t
    v = largest_root(-R * t / p, a / p_sqrt_t - b * R * t / p - b * b, -a * b / p_sqrt_t)
    l = np.log((v + b) / v)
    ln_rt = np.log(rt / (v - b))
    bb = rt * sqrt_t * b
    l_b = l - b / (v + b)
    lnf1 = np.log(y1) + ln_rt + B_H2O / (v - b) - d1 * l / bb + a * B_H2O * l_b / (bb * b)
    lnf2 = np.log(y2) + ln_rt + B_CO2 / (v - b) - d2 * l / bb + a * B_CO2 * l_b / (bb * b)
    return lnf1, lnf2, v


def check(fluidsuite, p, t, x):
    """The largest relative difference of the three results from the
    library's at the points (p, t), X(CO2) x."""
    frame = fluidsuite.Fluid(0).evaluate(p, t, x)
    mine = mrk_numpy(p, t, x)
    theirs = (frame["lnf_H2O"].to_numpy(), frame["lnf_CO2"].to_numpy(), frame["v_cm3_per_mol"].to_numpy())
    worst = 0.0
    for a, b in zip(mine, theirs):
        worst = max(worst, float(np.max(np.abs(a - b) / np.maximum(np.abs(b), 1e-300))))
    return worst
