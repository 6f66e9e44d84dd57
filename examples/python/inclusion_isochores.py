"""Fluid-inclusion barometry: the isochore of an H2O-CO2 inclusion by five
fluidsuite models from 300 to 900 C, and the spread of its trapping pressure
at one trapping temperature; then isochores of pure CO2 by codes 1, 5 and 6
beside those of Span & Wagner (1996), from the committed reference table
validation/reference/h2o_co2_reference.csv.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/inclusion_isochores.py [out.png]

The picture goes to out.png (default docs/inclusion_isochores.png). The
inclusion is given as its bulk X(CO2) and density, as microthermometry and
Raman give them; Fluid.isochore turns the density into a molar volume with
the molar mass of that composition and finds, at each temperature, the
pressure at which the model gives that volume. Span & Wagner's isochore is
the reference table inverted along each of its isotherms: ln P against
ln V through the four reference points nearest the volume.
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
KELVIN = 273.15

# The inclusion: bulk composition and density.
X_CO2 = 0.25
DENSITY = 0.90  # g/cm3
T_TRAP_C = 600.0  # the trapping temperature, from a geothermometer
MIXTURE_MODELS = {0: "MRK (0)", 1: "Kerrick & Jacobs HSMRK (1)", 5: "CORK (5)", 6: "Haar water + CORK CO2 (6)",
                  21: "Halbach & Chatterjee hybrid (21)"}
# Code 6 takes its CO2 from CORK: for pure CO2 its line lies on code 5's.
CO2_MODELS = {1: "HSMRK (1)", 5: "CORK (5)", 6: "TRKMRK (6), CORK's CO2"}
T_C = np.arange(300.0, 900.0 + 1e-9, 10.0)
# Pure CO2 isochores: Span & Wagner's volumes at 600 C and these pressures.
CO2_AT_600C_BAR = (1000, 2000, 5000)


def isochore(code, x, t_celsius, **volume):
    """The pressure of the model's isochore at each temperature (NaN where
    the model gives that volume at no pressure)."""
    with warnings.catch_warnings():  # the notices stay in the frame's notices column
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        r = fluidsuite.Fluid(code).isochore(np.asarray(t_celsius) + KELVIN, x, **volume)
    return np.where(r["status"] == "ok", r["p_bar"], np.nan)


def reference_isochore(co2, v):
    """Span & Wagner's pressure at molar volume v on each reference isotherm:
    ln P as a cubic in ln V through the four points nearest v."""
    ts, ps = [], []
    for tc, d in co2.groupby("t_celsius"):
        d = d.sort_values("v_cm3_per_mol")
        lnv, lnp = np.log(d["v_cm3_per_mol"].to_numpy()), np.log(d["p_bar"].to_numpy())
        k = int(np.clip(np.searchsorted(lnv, np.log(v)) - 2, 0, len(lnv) - 4))
        coef = np.polyfit(lnv[k:k + 4], lnp[k:k + 4], 3)
        ts.append(tc)
        ps.append(float(np.exp(np.polyval(coef, np.log(v)))))
    return np.array(ts), np.array(ps)


def main(out):
    ref = pd.read_csv(REFERENCE)
    co2 = ref[(ref["species"] == "CO2") & ref["t_celsius"].between(300, 900)]

    fig, (left, right) = plt.subplots(1, 2, figsize=(12.5, 5.2), dpi=90)
    trap = {}
    for code, label in MIXTURE_MODELS.items():
        p = isochore(code, X_CO2, T_C, density_g_cm3=DENSITY)
        left.plot(T_C, p / 1000, lw=1.6, label=label)
        trap[label] = isochore(code, X_CO2, [T_TRAP_C], density_g_cm3=DENSITY)[0]
    lo, hi = min(trap.values()), max(trap.values())
    left.axvline(T_TRAP_C, color="0.5", lw=0.8, ls="--")
    left.errorbar([T_TRAP_C], [(lo + hi) / 2000], yerr=[[(hi - lo) / 2000]], color="k", capsize=5, lw=1.5)
    left.annotate("%.0f–%.0f bar\nat %.0f °C" % (lo, hi, T_TRAP_C), (T_TRAP_C, lo / 1000), xytext=(14, -34),
                  textcoords="offset points", fontsize=9)
    left.set_xlabel("T (°C)")
    left.set_ylabel("P (kbar)")
    left.set_title("H2O–CO2 inclusion, X(CO2) = %g, ρ = %g g/cm³ (V = %.2f cm³/mol)"
                   % (X_CO2, DENSITY, fluidsuite.Fluid(5).isochore(T_TRAP_C + KELVIN, X_CO2, density_g_cm3=DENSITY)
                      ["v_cm3_per_mol"].iloc[0]), fontsize=10)
    left.legend(fontsize=8, loc="upper left")
    left.grid(alpha=0.3)

    at600 = co2[co2["t_celsius"] == 600].set_index("p_bar")["v_cm3_per_mol"]
    worst = {}
    colours = plt.get_cmap("tab10").colors
    for n, p600 in enumerate(CO2_AT_600C_BAR):
        v = float(at600.loc[p600])
        ts, ps = reference_isochore(co2, v)
        right.plot(ts, ps / 1000, "ko", ms=4, label="Span & Wagner 1996" if n == 0 else None)
        for k, (code, label) in enumerate(CO2_MODELS.items()):
            right.plot(T_C, isochore(code, 1.0, T_C, v_cm3_per_mol=v) / 1000, color=colours[k + 1],
                       lw=1.3, ls=":" if code == 6 else "-", label=label if n == 0 else None)
            dev = isochore(code, 1.0, ts, v_cm3_per_mol=v) / ps - 1
            worst[(label, v)] = dev[np.nanargmax(np.abs(dev))]
        right.annotate("%.1f cm³/mol" % v, (ts[-1], ps[-1] / 1000), xytext=(-70, 6), textcoords="offset points",
                       fontsize=8)
    right.set_xlabel("T (°C)")
    right.set_ylabel("P (kbar)")
    right.set_title("Pure CO2 isochores against Span & Wagner (1996)", fontsize=10)
    right.legend(fontsize=8, loc="upper left")
    right.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(out)

    print("H2O-CO2 inclusion, X(CO2) = %g, density %g g/cm3: trapping pressure at %g C" % (X_CO2, DENSITY, T_TRAP_C))
    for label, p in trap.items():
        print("  %-34s %7.0f bar" % (label, p))
    print("  spread %.0f bar (%.1f %% of the mean)" % (hi - lo, 100 * (hi - lo) / np.mean(list(trap.values()))))
    print("Pure CO2, largest (P(model) - P(Span & Wagner))/P along each isochore, 300-900 C:")
    for (label, v), d in worst.items():
        print("  %-24s V %6.2f cm3/mol  %+6.1f %%" % (label, v, 100 * d))
    print("picture:", out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "docs" / "inclusion_isochores.png"))
