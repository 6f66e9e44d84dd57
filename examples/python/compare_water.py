"""ln phi of pure water by five fluidsuite models against IAPWS-95 (the
committed reference table validation/reference/h2o_co2_reference.csv), on
three supercritical isotherms, drawn with matplotlib: ln phi against P and
each model's difference from the reference at the reference's pressures
(open circles: beyond the range IAPWS-95 was fitted to). Prints how far each
model is from the reference on every isotherm from 450 C up.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/compare_water.py [out.png]

The picture goes to out.png (default docs/compare_water.png). ln phi is taken
from the phi_H2O column, f/(y P) with f and P in the same unit, so that it
does not depend on the standard state a model refers its ln f to.
"""

import pathlib
import sys
import warnings

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

import fluidsuite  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
REFERENCE = ROOT / "validation" / "reference" / "h2o_co2_reference.csv"
MODELS = {0: "MRK (0)", 1: "Kerrick & Jacobs HSMRK (1)", 3: "Saxena & Fei (3)", 5: "CORK (5)",
          6: "Haar water (6)"}
# Saxena & Fei's expansion is meant for 5 kbar and above (it says so below).
P_MIN_BAR = {3: 5000.0}
ISOTHERMS_C = (500, 750, 1000)
# Below about 450 C at low pressure the reference water is a liquid or a
# near-critical dense fluid, a branch these fluid models need not represent:
# the summary uses the supercritical isotherms from 450 C up only.
T_MIN_C = 450


def ln_phi_h2o(code, p_bar, t_celsius):
    """ln phi(H2O) of pure water (x = 0: no CO2) at every p_bar and t_celsius
    (broadcast together); NaN where the model gives none or is not meant to."""
    with warnings.catch_warnings():  # the notices stay in the frame's notices column
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        r = fluidsuite.Fluid(code).evaluate(p_bar, np.asarray(t_celsius) + 273.15, 0.0)
    ln_phi = np.log(r["phi_H2O"].to_numpy())
    ln_phi[(r["status"] != "ok").to_numpy() | (r["p_bar"].to_numpy() < P_MIN_BAR.get(code, 0))] = np.nan
    return ln_phi


def summary(water):
    rows = []
    for code, label in MODELS.items():
        d = ln_phi_h2o(code, water["p_bar"].to_numpy(), water["t_celsius"].to_numpy()) - water["ln_phi"].to_numpy()
        valid = (water["within_validated_range"] == "yes").to_numpy()
        rows.append({"model": label, "validated points": int(np.isfinite(d[valid]).sum()),
                     "max |d ln phi| validated": np.nanmax(np.abs(d[valid])),
                     "rms validated": np.sqrt(np.nanmean(d[valid] ** 2)),
                     "max |d ln phi| extrapolated": np.nanmax(np.abs(d[~valid]))})
    return pd.DataFrame(rows).set_index("model")


def main(out):
    ref = pd.read_csv(REFERENCE)
    water = ref[(ref["species"] == "H2O") & (ref["t_celsius"] >= T_MIN_C)]
    p = np.geomspace(1, 30000, 200)
    fig, axes = plt.subplots(2, len(ISOTHERMS_C), figsize=(13, 7), sharex=True, sharey="row",
                             gridspec_kw={"height_ratios": [3, 2]})
    for (top, bottom), tc in zip(axes.T, ISOTHERMS_C):
        at = water[water["t_celsius"] == tc]
        valid = (at["within_validated_range"] == "yes").to_numpy()
        for code, label in MODELS.items():
            line, = top.plot(p, ln_phi_h2o(code, p, tc), label=label, lw=1.3)
            d = ln_phi_h2o(code, at["p_bar"].to_numpy(), tc) - at["ln_phi"].to_numpy()
            bottom.plot(at["p_bar"], d, "-", color=line.get_color(), lw=1)
            bottom.plot(at["p_bar"][valid], d[valid], "o", color=line.get_color(), ms=3.5)
            bottom.plot(at["p_bar"][~valid], d[~valid], "o", color=line.get_color(), mfc="none", ms=3.5)
        top.plot(at["p_bar"][valid], at["ln_phi"][valid], "ko", ms=4, label="IAPWS-95")
        top.plot(at["p_bar"][~valid], at["ln_phi"][~valid], "ko", mfc="none", ms=4,
                 label="IAPWS-95, extrapolated")
        top.set_title("H$_2$O at %d °C" % tc)
        bottom.axhline(0, color="k", lw=0.8)
        bottom.set_xscale("log")
        bottom.set_xlabel("P / bar")
        for ax in (top, bottom):
            ax.grid(alpha=0.3)
    axes[0, 0].set_ylabel("ln φ(H$_2$O)")
    axes[1, 0].set_ylabel("Δ ln φ, model − IAPWS-95")
    axes[0, 0].legend(fontsize=8, loc="upper left")
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    with pd.option_context("display.float_format", "{:.3f}".format, "display.width", 200,
                           "display.max_columns", 10):
        print("ln phi(H2O) against IAPWS-95, %d to %d C, 1 bar to 30 kbar:" % (T_MIN_C, water["t_celsius"].max()))
        print(summary(water))
    print("wrote", out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "docs" / "compare_water.png"))
