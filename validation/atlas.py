#!/usr/bin/python3
"""Accuracy atlas: every model that reaches pure H2O or pure CO2, against the
reference equations of state (IAPWS-95 for H2O, Span & Wagner 1996 for CO2).

    PYTHONPATH=build/python /usr/bin/python3 validation/atlas.py

writes docs/accuracy.md, docs/atlas/*.png (one deviation map per model and
end member, and panel.png of Delta ln phi against P for all models),
docs/atlas/deviations.csv (every point) and the recommended ranges of the
library, fluidsuite/table/recommended_ranges.inc (rebuild afterwards; `make
atlas` does all of it). --subset runs three models into --out only.

A model's ln phi is ln of its phi, f/(y P) with f and P in bar; its V is the
fluid's molar volume (for a speciated end member, that of the speciated
fluid). Below the critical temperature of water a point is compared only when
the model is on the reference's branch (volumes within a factor 1.5); the
reference is the stable phase, so a model on the other branch is a
metastable vapour or liquid there, which the atlas lists and the library's
results say. Codes 7 and 8 are pure CO2 only where they assume it (status
"pure CO2 assumed"): their CO2 is compared there.

Besides the end members: the mixing of every X(CO2) code (activity
coefficients and the spread of fugacities between codes) and the oxygen
buffers of codes 7 and 8 against the maximum-H2O fluid and FMQ.

Besides ln phi and V: the departures of H, S and Cp from the ideal gas against
the reference's (the models' from their exact derivatives,
evaluate(..., derivatives=True)), with docs/atlas/caloric.png; and every
code's volume against the derivative of its own ln f (sum of y vbar against V).
"""

import argparse
import fractions
import math
import os
import re
import sys
import warnings

import numpy as np
import pandas as pd

import fluidsuite

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
REFERENCE = os.path.join(HERE, "reference", "h2o_co2_reference.csv")

KELVIN = 273.15  # the reference's Celsius scale
T_CRITICAL = {"H2O": 647.096, "CO2": 304.1282}  # K
V_CRITICAL = {"H2O": 18.015268 / 0.322, "CO2": 44.0098 / 0.4676}  # cm3/mol
SAME_BRANCH = math.log(1.5)  # largest |ln(V_model/V_ref)| counted as one branch
RANGE_LNPHI = 0.05  # recommended range: |Delta ln phi| at most this
REFERENCE_NAME = {"H2O": "IAPWS-95", "CO2": "Span & Wagner 1996"}

# Table bands: pressures (lo, hi] in bar (the first from 1 bar), temperatures
# [lo, hi] in Celsius. The validated limits of both references (10 kbar and
# 1000 C for H2O, 8 kbar and 826.85 C for CO2) fall on band edges.
P_BANDS = [(0, 500, "≤ 0.5"), (500, 2000, "0.5–2"), (2000, 5000, "2–5"), (5000, 8000, "5–8"),
           (8000, 10000, "8–10"), (10000, 20000, "10–20"), (20000, 30000, "20–30")]
T_BANDS = [(300, 400), (450, 600), (650, 800), (850, 1000), (1050, 1200), (1250, 1400)]
# Ranking regimes: (label, selector over the points frame).
REGIMES = [
    ("below 2 kbar", lambda d: d.validated & (d.p_bar <= 2000)),
    ("from 2 kbar to the validated limit", lambda d: d.validated & (d.p_bar > 2000)),
    ("10 to 30 kbar (reference extrapolated)", lambda d: d.p_bar > 10000),
]
PANEL_T = [400, 600, 800, 1000, 1200]  # Celsius
SUBSET = (0, 5, 6)
# The statuses whose values are the model's pure end member.
COUNTED_STATUS = ("ok", "pure CO2 assumed")
# A recommended range of fewer reference points than this is no useful range.
FEW_POINTS = 6
# Mixtures: X(CO2), pressures (bar) and temperatures (C) of the tables.
MIX_X = (0.3, 0.7)
MIX_P = (2000, 5000, 10000)
MIX_T = (600, 700, 800, 900, 1000)
# Buffers: pressures (bar) and temperatures (C) of the tables.
BUFFER_P = (2000, 5000, 10000)
BUFFER_T = (300, 400, 500, 600, 700, 800, 900, 1000)


def p_band(p):
    for lo, hi, label in P_BANDS:
        if lo < p <= hi:
            return label
    raise ValueError(p)


def t_band(t):
    for lo, hi in T_BANDS:
        if lo <= t <= hi:
            return "%d–%d" % (lo, hi)
    raise ValueError(t)


# Setups tried for the codes whose choices have no default: no sulphur, and
# no carbon or the carbon of CO2.
PROBE_SETUPS = {"xs": [0.0], "xc": [0.0, 1 / 3]}


def end_members(table):
    """(code, species, x, setup) of every code whose fluid is pure H2O or pure
    CO2 at some value of its composition variable (X(CO2) 0 or 1, X(H2) 0,
    X(O) 1/3 or 2/3, or none at all) with its default setup, found by
    evaluating at 1 kbar and 800 C; and the codes where none is."""
    found, none = [], []
    for code, m in table.iterrows():
        if not m.has_model:
            none.append(code)
            continue
        setups = [{}]
        for choice, values in PROBE_SETUPS.items():
            if choice in m.choices:
                setups = [{choice: v} for v in values]
        candidates = [0.0, 1.0, 1 / 3, 2 / 3] if m.composition else [None]
        before = len(found)
        for setup in setups:
            fluid = fluidsuite.Fluid(code, **setup)
            for x in candidates:
                r = fluid.evaluate(1000.0, 1073.15, x).iloc[0]
                if r.status not in COUNTED_STATUS:
                    continue
                for species in ("H2O", "CO2"):
                    if r["y_" + species] >= 1 - 1e-9 and not any((c, s) == (code, species) for c, s, _, _ in found):
                        found.append((code, species, x, setup))
        if len(found) == before:
            none.append(code)
    return found, none


R = 83.14462618  # gas constant, bar cm3/(mol K)
JUMP = 1.0  # a step of ln phi along an isotherm this far from its integral is no phase change


def unphysical_runs(ref):
    """Runs of reference points that their isotherm reaches only through two
    steps of ln phi that d ln phi = (Z - 1) dP/P does not explain (each off by
    more than JUMP): roots of no physical state. [(species, T in C, [P in bar])]."""
    runs = []
    for (species, tc), d in ref.groupby(["species", "t_celsius"]):
        d = d.sort_values("p_bar")
        p, lnphi = d.p_bar.to_numpy(float), d.ln_phi.to_numpy(float)
        g = (p * d.v_cm3_per_mol.to_numpy(float) / (R * (tc + KELVIN)) - 1) / p
        residual = np.diff(lnphi) - 0.5 * (g[1:] + g[:-1]) * np.diff(p)
        steps = np.flatnonzero(np.abs(residual) > JUMP)
        for a, b in zip(steps[:-1], steps[1:]):
            runs.append((species, tc, list(p[a + 1:b + 1]), residual[a], residual[b]))
    return runs


def notice_kind(text):
    """A notice without the numbers of its point: its catalogue tag
    ("kol222") or, for the library's own, its text up to the first colon."""
    m = re.search(r"\*\*(?:warning|error) (\w+)\*\*", text)
    return m.group(1) if m else " ".join(text.split(":")[0].split())


def evaluate(ref, members, runs):
    """The points frame: one row per end member and reference point. A point
    counts when the model answers with the pure end member, and is compared
    when it counts and the model is on the reference's branch."""
    parts = []
    for code, species, x, setup in members:
        r = ref[ref.species == species]
        t_kelvin = r.t_celsius.to_numpy() + KELVIN
        out = fluidsuite.Fluid(code, **setup).evaluate(r.p_bar.to_numpy(dtype=float), t_kelvin, x,
                                                       derivatives=True)
        with np.errstate(invalid="ignore", divide="ignore"):
            d = pd.DataFrame({
                "code": code, "species": species, "x": np.nan if x is None else x,
                "p_bar": r.p_bar.to_numpy(), "t_celsius": r.t_celsius.to_numpy(),
                "status": out.status.astype(str).to_numpy(),
                "y": out["y_" + species].to_numpy(),
                "ln_phi_ref": r.ln_phi.to_numpy(), "ln_phi": np.log(out["phi_" + species].to_numpy()),
                "v_ref": r.v_cm3_per_mol.to_numpy(), "v": out.v_cm3_per_mol.to_numpy(),
                "validated": (r.within_validated_range == "yes").to_numpy(),
                "h_ref": r.h_res_j_per_mol.to_numpy(), "h": out.h_res_j_per_mol.to_numpy(),
                "s_ref": r.s_res_j_per_mol_k.to_numpy(), "s": out.s_res_j_per_mol_k.to_numpy(),
                "cp_ref": r.cp_res_j_per_mol_k.to_numpy(), "cp": out.cp_res_j_per_mol_k.to_numpy(),
            })
            d["dh"] = d.h - d.h_ref
            d["ds"] = d.s - d.s_ref
            d["dcp"] = d.cp - d.cp_ref
            d["d_ln_phi"] = d.ln_phi - d.ln_phi_ref
            d["dv_rel"] = d.v / d.v_ref - 1
            same_branch = np.abs(np.log(d.v / d.v_ref)) <= SAME_BRANCH
        d["notices"] = [";".join(sorted({notice_kind(n) for n in ns if not n.startswith("outside the recommended")}))
                        for ns in out.notices]
        d["counted"] = d.status.isin(COUNTED_STATUS) & (d.y >= 1 - 1e-9) & np.isfinite(d.d_ln_phi) & np.isfinite(d.dv_rel)
        subcritical = t_kelvin < T_CRITICAL[species]
        bad = np.zeros(len(d), dtype=bool)
        for sp, tc, ps, _, _ in runs:
            if sp == species:
                bad |= (d.t_celsius == tc).to_numpy() & d.p_bar.isin(ps).to_numpy()
        d["reference_ok"] = ~bad
        d["compared"] = d.counted & ~bad & (~subcritical | same_branch)
        d["other_branch"] = d.counted & ~bad & subcritical & ~same_branch
        parts.append(d)
    return pd.concat(parts, ignore_index=True)


def signed_max(values):
    """The value of largest magnitude, NaN for none."""
    v = np.asarray(values, dtype=float)
    return v[np.argmax(np.abs(v))] if len(v) else np.nan


def cell_text(d):
    c = d[d.compared]
    if c.empty:
        return "—"
    text = "%+.3f / %+.1f" % (signed_max(c.d_ln_phi), 100 * signed_max(c.dv_rel))
    return text + ("*" if not d.validated.all() else "")


def recommended_range(d):
    """The widest P-T rectangle of validated reference points at all of
    which the model is compared and within RANGE_LNPHI: (p_min, p_max,
    t_min, t_max) in bar and Celsius, or None."""
    v = d[d.validated]
    ps, ts = np.sort(v.p_bar.unique()), np.sort(v.t_celsius.unique())
    good = np.zeros((len(ps), len(ts)), dtype=int)
    for row in v.itertuples():
        if row.compared and abs(row.d_ln_phi) <= RANGE_LNPHI:
            good[np.searchsorted(ps, row.p_bar), np.searchsorted(ts, row.t_celsius)] = 1
    s = np.zeros((len(ps) + 1, len(ts) + 1), dtype=int)  # prefix sums
    s[1:, 1:] = good.cumsum(0).cumsum(1)
    best, where = 0, None
    for i0 in range(len(ps)):
        for i1 in range(i0, len(ps)):
            for j0 in range(len(ts)):
                for j1 in range(j0, len(ts)):
                    n = (i1 - i0 + 1) * (j1 - j0 + 1)
                    if n > best and s[i1 + 1, j1 + 1] - s[i0, j1 + 1] - s[i1 + 1, j0] + s[i0, j0] == n:
                        best, where = n, (ps[i0], ps[i1], ts[j0], ts[j1])
    return where


def same_results(points):
    """Per species, the codes grouped by identical numbers: [(species, [codes])]."""
    groups = {}
    for (code, species), d in points.groupby(["code", "species"], sort=True):
        key = (species, d.ln_phi.to_numpy().tobytes(), d.v.to_numpy().tobytes())
        groups.setdefault(key, []).append(code)
    return [(key[0], codes) for key, codes in groups.items()]


def quiet_evaluate(fluid, p, t, x, derivatives=False):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        return fluid.evaluate(p, t, x, derivatives=derivatives)


def isotherm_scan(code, species, x, setup, temperatures=range(400, 1401, 100)):
    """Each isotherm from 100 bar to 30 kbar at 600 pressures: the pressures
    without an answer, and the steps of V a smooth curve does not make (a
    step differing from the mean of its neighbours by more than 0.3 %), each
    narrowed down by bisection. ([(T in C, pressures without answer)],
    [(T in C, P in bar, relative jump of V, step of ln f)])."""
    fluid = fluidsuite.Fluid(code, **setup)
    p_all = np.geomspace(100, 30000, 600)
    holes, jumps = [], []

    def volume(p, t):
        r = quiet_evaluate(fluid, p, t, x)
        pure = ~(r["y_" + species].to_numpy() < 1 - 1e-9)  # a failed point may be the end member
        return np.where(r.status.isin(COUNTED_STATUS) & pure, r.v_cm3_per_mol, np.nan), r, pure

    for tc in temperatures:
        t = tc + KELVIN
        v, r, pure = volume(p_all, t)
        good = np.isfinite(v)
        if not good[pure].all():
            holes.append((tc, p_all[pure & ~good]))
        p, lnv = p_all[good], np.log(v[good])
        step = np.diff(lnv)
        excess = np.abs(step[1:-1] - 0.5 * (step[:-2] + step[2:]))
        for k in np.flatnonzero(excess > 0.003) + 1:
            if abs(step[k]) < max(abs(step[k - 1]), abs(step[k + 1])):
                continue  # a neighbour of the step
            lo, hi = p[k], p[k + 1]
            for _ in range(60):
                mid = 0.5 * (lo + hi)
                vm = volume(mid, t)[0][0]
                if not np.isfinite(vm):
                    break
                if abs(math.log(vm) - lnv[k]) < abs(math.log(vm) - lnv[k + 1]):
                    lo = mid
                else:
                    hi = mid
            _, ends, _ = volume(np.array([lo, hi]), t)
            a, b = ends.iloc[0], ends.iloc[1]
            jump = b.v_cm3_per_mol / a.v_cm3_per_mol - 1
            if abs(jump) >= 1e-3:  # not a mere kink
                jumps.append((tc, 0.5 * (lo + hi), jump, b["lnf_" + species] - a["lnf_" + species]))
    return holes, jumps


def composition_text(x, setup):
    """The composition in words, x exact ("x = 1/3")."""
    if x is None:
        text = "its only composition"
    else:
        f = fractions.Fraction(x).limit_denominator(12)
        text = "x = %s" % (f if float(f) == x else repr(x))
    return text + "".join(", %s = %g" % kv for kv in setup.items())


def md_table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return "\n".join(lines)


def band_table(d, cell):
    """The table of the points d by pressure and temperature band, each cell
    cell() of the points in it."""
    rows = []
    for lo, hi, label in P_BANDS:
        rows.append([label] + [cell(d[(d.p_bar > lo) & (d.p_bar <= hi) & (d.t_celsius >= tlo) & (d.t_celsius <= thi)])
                               for tlo, thi in T_BANDS])
    return md_table(["P (kbar) \\ T (°C)"] + ["%d–%d" % b for b in T_BANDS], rows)


def fmt_range(r):
    return "%g–%g bar, %g–%g °C" % r


def codes_text(codes):
    return ("codes " if len(codes) > 1 else "code ") + ", ".join(str(c) for c in codes)


def regime_selections(points, groups):
    """Per species and regime (in their order), each model's points of that
    regime: (species, label, [(codes, points of the regime)])."""
    for species in ("H2O", "CO2"):
        for label, select in REGIMES:
            chosen = []
            for sp, codes in groups:
                if sp != species:
                    continue
                d = points[(points.code == codes[0]) & (points.species == species)]
                chosen.append((codes, d[select(d)]))
            yield species, label, chosen


def ranking(points, groups):
    """Per species and regime, the four models of smallest largest |Delta ln
    phi| over the points compared; a model without an answer (or without
    the pure end member) at some point of the regime comes after those with
    answers everywhere."""
    out = []
    for species, label, chosen in regime_selections(points, groups):
        entries = []
        for codes, sel in chosen:
            c = sel[sel.compared]
            if c.empty:
                continue
            missing = int((~sel.counted).sum())
            entries.append((missing > 0, np.abs(c.d_ln_phi).max(), codes, missing))
        entries.sort(key=lambda e: (e[0], e[1]))
        text = ["%s %.3f%s" % (codes_text(codes), worst, " (no answer at %d points)" % missing if partial else "")
                for partial, worst, codes, missing in entries[:4]]
        out.append("- %s, %s: %s" % (species, label, "; ".join(text) if text else "none"))
    return out


def where_text(d):
    return ", ".join("%g bar %g °C" % (r.p_bar, r.t_celsius) for r in d.itertuples())


def spans(values, fmt="%g", to="–"):
    """"lo–hi" of values, or the one value."""
    lo, hi = min(values), max(values)
    return fmt % lo if fmt % lo == fmt % hi else fmt % lo + to + fmt % hi


def scan_lines(holes, found):
    """The isotherm scan of one end member in words."""
    out = []
    everywhere = [tc for tc, ps in holes if len(ps) == 600]
    if everywhere:
        out.append("no answer at any pressure at %s °C" % spans(everywhere))
    for tc, ps in holes:
        if len(ps) < 600:
            out.append("no answer at %d of 600 pressures between %.4g and %.4g bar at %g °C"
                       % (len(ps), ps.min(), ps.max(), tc))
    clusters = []  # jumps at pressures within a factor 1.6 of the one before
    for f in sorted(found, key=lambda f: f[1]):
        if clusters and f[1] <= 1.6 * clusters[-1][-1][1]:
            clusters[-1].append(f)
        else:
            clusters.append([f])
    for c in clusters:
        v = sorted(100 * f[2] for f in c)
        step = max(abs(f[3]) for f in c)
        out.append("V jumps by %s at %s bar (%s °C) while ln f %s" % (
            spans(v, "%+.1f", " to ") + " %", spans([f[1] for f in c], "%.0f"), spans([f[0] for f in c]),
            "is continuous" if step < 1e-9 else "steps by up to %.1e" % step))
    return out


def oddities(points, table, members, scans, runs):
    """What the atlas finds besides the deviations, each line computed; the
    same finding for several codes on one line."""
    out = []
    for species, tc, ps, first, last in runs:
        d = points[(points.species == species) & (points.t_celsius == tc) & points.p_bar.isin(ps)]
        out.append("- reference, %s at %g °C, %g–%g bar: ln φ %.1f to %.1f, V %.1f to %.1f cm³/mol; ln φ steps away from "
                   "∫(Z − 1) dP/P by %+.1f into the run and %+.1f out of it: no physical state, left out"
                   % (species, tc, min(ps), max(ps), d.ln_phi_ref.min(), d.ln_phi_ref.max(), d.v_ref.min(),
                      d.v_ref.max(), first, last))
    h2o = points[points.species == "H2O"]
    lonely = set()
    for (p, t), d in h2o.groupby(["p_bar", "t_celsius"]):
        if d.counted.any() and d.reference_ok.all() and not d.compared.any():
            lonely.add((p, t))
            out.append("- reference, H2O at %g bar %g °C: V %.1f cm³/mol, ln φ %.3f; no model is on that branch"
                       % (p, t, d.v_ref.iloc[0], d.ln_phi_ref.iloc[0]))
    found = {}  # (species, text): codes
    for (code, species), d in points.groupby(["code", "species"]):
        lines = []
        failed = d[~d.status.isin(COUNTED_STATUS)]
        if len(failed):
            kinds = ", ".join("%d %s" % (n, s) for s, n in failed.status.value_counts().items() if n)
            hot = d[d.t_celsius >= failed.t_celsius.min()]
            if (~hot.status.isin(COUNTED_STATUS)).all():
                where = "every point from %g °C" % failed.t_celsius.min()
            else:
                where = "%s °C, %s bar" % (spans(failed.t_celsius), spans(failed.p_bar))
            texts = sorted({k for ns in failed.notices for k in ns.split(";") if k})
            lines.append("%s of the %d reference points (%s)%s" % (
                kinds, len(d), where, "; notices: " + "; ".join(texts) if texts else ""))
        mixed = d[d.status.isin(COUNTED_STATUS) & ~(d.y >= 1 - 1e-9)]
        if len(mixed):
            pure = d[d.counted]
            tags = sorted({k for ns in pure.notices for k in ns.split(";") if k})
            assumed = len(pure) > 0 and (pure.status == "pure CO2 assumed").all()
            lines.append("the fluid is pure %s at %d of the %d points only%s; compared there" % (
                species, len(pure), len(d),
                " (where the model assumes it: status \"pure CO2 assumed\")" if assumed else
                " (each with notice %s)" % ", ".join(tags)
                if tags and all(set(tags) <= set(ns.split(";")) for ns in pure.notices) else ""))
        other = d[d.other_branch & ~d.apply(lambda r: (r.p_bar, r.t_celsius) in lonely, axis=1)]
        for r in other.itertuples():
            # Below the critical point a liquid is denser than at the critical point, a vapour lighter.
            model_vapour, water_vapour = r.v > V_CRITICAL[species], r.v_ref > V_CRITICAL[species]
            if model_vapour == water_vapour:
                lines.append("not compared at %g bar %g °C: V %.1f cm³/mol against %.1f, more than a factor 1.5 off "
                             "on the same side of the critical volume" % (r.p_bar, r.t_celsius, r.v, r.v_ref))
                continue
            kind = "a vapour where water is a liquid" if model_vapour else "a liquid where water is a vapour"
            said = kind in r.notices.split(";")
            lines.append("on another branch than the reference at %g bar %g °C: V %.1f cm³/mol against %.1f, %s; %s"
                         % (r.p_bar, r.t_celsius, r.v, r.v_ref, kind,
                            "the result says so (a notice)" if said else "the result gives no notice"))
        lines += scan_lines(*scans[(code, species)])
        for line in lines:
            found.setdefault((species, line), []).append(code)
    for (species, line), codes in found.items():
        out.append("- %s, %s: %s" % (codes_text(codes), species, line))
    return out


def range_points(d, r):
    """The validated reference points of one end member inside a range."""
    v = d[d.validated]
    return int((v.p_bar.between(r[0], r[1]) & v.t_celsius.between(r[2], r[3])).sum())


def number(v, fmt="%.2f"):
    return "—" if not np.isfinite(v) else (fmt % v).replace("-", "−")


def mixtures(table):
    """Activity coefficients gamma = phi(mixture)/phi(pure) of H2O and CO2 of
    every X(CO2) code, and the spread of ln f between the codes, as lines of
    markdown."""
    codes = [c for c, m in table.iterrows() if m.composition == "X(CO2)" and m.has_model]
    if not codes:
        return []
    p, t = np.meshgrid(np.array(MIX_P, dtype=float), np.array(MIX_T, dtype=float) + KELVIN, indexing="ij")
    p, t = p.ravel(), t.ravel()
    got = {}  # (code, x): (gamma H2O, gamma CO2, ln f H2O, ln f CO2), NaN where not ok
    for code in codes:
        fluid = fluidsuite.Fluid(code)
        water, co2 = fluid.evaluate(p, t, 0.0), fluid.evaluate(p, t, 1.0)
        for x in MIX_X:
            mix = fluid.evaluate(p, t, x)
            ok = ((mix.status == "ok") & (water.status == "ok") & (co2.status == "ok")).to_numpy()
            g_w = np.exp(mix.lnf_H2O - np.log(1 - x) - water.lnf_H2O).to_numpy()
            g_c = np.exp(mix.lnf_CO2 - np.log(x) - co2.lnf_CO2).to_numpy()
            nan = np.full(len(p), np.nan)
            got[(code, x)] = (np.where(ok, g_w, nan), np.where(ok, g_c, nan),
                              np.where(ok, mix.lnf_H2O, nan), np.where(ok, mix.lnf_CO2, nan))
    # Codes with the same activity coefficients to the digits shown, named together.
    groups = {}
    for code in codes:
        key = tuple(number(v) for x in MIX_X for a in got[(code, x)][:2] for v in a)
        groups.setdefault(key, []).append(code)
    groups = list(groups.values())
    out = ["## Mixtures", "",
           "Activity coefficients γ = φ(mixture)/φ(pure fluid at the same P and T) of H2O and CO2 in every code",
           "whose composition is X(CO2), from the library's ln f (γ above 1: positive non-ideality, the mixture",
           "less stable than ideal; below 1, negative). Each cell gives γ(H2O) / γ(CO2); `—` where a code has",
           "no answer. Codes with the same activity coefficients to the digits shown are named together.", ""]
    for x in MIX_X:
        for kp, pb in enumerate(MIX_P):
            rows = []
            for g in groups:
                cells = []
                for kt in range(len(MIX_T)):
                    k = kp * len(MIX_T) + kt
                    gw, gc = got[(g[0], x)][0][k], got[(g[0], x)][1][k]
                    cells.append("%s / %s" % (number(gw), number(gc)))
                rows.append([", ".join(str(c) for c in g)] + cells)
            out += ["X(CO2) %g, %g kbar:" % (x, pb / 1000), ""]
            out.append(md_table(["code"] + ["%d °C" % tc for tc in MIX_T], rows))
            out.append("")
    # The sign of the non-ideality of each code, over all these points.
    signs = []
    for g in groups:
        values = np.concatenate([np.concatenate(got[(g[0], x)][:2]) for x in MIX_X])
        values = values[np.isfinite(values)]
        if not len(values):
            continue
        if (np.abs(values - 1) < 1e-12).all():
            signs.append("%s: γ 1 at every point (ideal mixing)" % codes_text(g))
            continue
        text = "%s: γ %s to %s" % (codes_text(g), number(values.min()), number(values.max()))
        # The lowest temperature from which every point has both gamma below 1.
        below = [tc for kt, tc in enumerate(MIX_T)
                 if all(got[(g[0], x)][sp][kp * len(MIX_T) + k] < 1 for x in MIX_X for sp in (0, 1)
                        for kp in range(len(MIX_P)) for k in range(kt, len(MIX_T)))]
        if below:
            text += ", below 1 at every point from %d °C" % below[0]
        elif (values >= 1 - 5e-3).all():
            text += ", at or above 1 everywhere"
        signs.append(text)
    out += ["Over all these points: " + "; ".join(signs) + ".", ""]
    # The spread of ln f between the codes. Code 3 is left out below 5 kbar,
    # where it says itself that it is invalid.
    out += ["Spread of ln f between the codes: the largest minus the smallest ln f(CO2) and ln f(H2O) of the codes",
            "at each point (in brackets the codes with the largest and the smallest), code 3 left out below",
            "5 kbar, where it says itself that it is invalid. A spread of 0.1 is 10 % in f.", ""]
    for x in MIX_X:
        rows = []
        for kp, pb in enumerate(MIX_P):
            for name, col in (("CO2", 3), ("H2O", 2)):
                cells = []
                for kt in range(len(MIX_T)):
                    k = kp * len(MIX_T) + kt
                    values = {c: got[(c, x)][col][k] for c in codes if not (c == 3 and pb < 5000)}
                    values = {c: v for c, v in values.items() if np.isfinite(v)}
                    if len(values) < 2:
                        cells.append("—")
                        continue
                    hi, lo = max(values, key=values.get), min(values, key=values.get)
                    cells.append("%.2f (%d, %d)" % (values[hi] - values[lo], hi, lo))
                rows.append(["%g kbar, ln f(%s)" % (pb / 1000, name)] + cells)
        out += ["X(CO2) %g:" % x, ""]
        out.append(md_table([""] + ["%d °C" % tc for tc in MIX_T], rows))
        out.append("")
    return out


# FMQ as usually calibrated: log10 f(O2) = A/T + B + C (P - 1)/T, T in K and
# P in bar, with the alpha-quartz constants below 573 C and the beta-quartz
# ones above, as tabulated by Frost, B.R. (1991) Introduction to oxygen
# fugacity and its petrologic importance. In: Lindsley, D.H. (ed.) Oxide
# Minerals: Petrologic and Magnetic Significance. Reviews in Mineralogy 25,
# Mineralogical Society of America, 1-9 (Table 1).
FMQ_ALPHA = (-26455.3, 10.344, 0.092)
FMQ_BETA = (-25096.3, 8.735, 0.110)
FMQ_SOURCE = ("Frost, B.R. (1991) Introduction to oxygen fugacity and its petrologic importance. In: "
              "Lindsley, D.H. (ed.) Oxide Minerals: Petrologic and Magnetic Significance. Reviews in "
              "Mineralogy 25, Mineralogical Society of America, 1–9, Table 1")


def fmq(p_bar, t_celsius):
    a, b, c = FMQ_ALPHA if t_celsius < 573 else FMQ_BETA
    t = t_celsius + KELVIN
    return a / t + b + c * (p_bar - 1) / t


def buffers(table):
    """log10 f(O2) of oxygen buffers 1 and 2 of codes 7 and 8, of code 9's
    maximum-H2O fluid and of code 10 at X(O) = 1/3, against FMQ."""
    if not all(c in table.index for c in (8, 9, 10)):
        return []
    ln10 = math.log(10)
    p, t = np.meshgrid(np.array(BUFFER_P, dtype=float), np.array(BUFFER_T, dtype=float) + KELVIN, indexing="ij")
    p, t = p.ravel(), t.ravel()

    def log_fo2(code, x=None, **setup):
        r = fluidsuite.Fluid(code, **setup).evaluate(p, t, x)
        values = np.where(r.status.isin(COUNTED_STATUS), r.ln_fo2 / ln10, np.nan)
        return values, r.status.astype(str).to_numpy()

    b1, _ = log_fo2(8, buffer=1)
    b2, s2 = log_fo2(8, buffer=2)
    m9, _ = log_fo2(9)
    m10 = np.full(len(p), np.nan)
    # Code 10 node by node: a failed node of its chain must not colour the next.
    for k in range(len(p)):
        r = fluidsuite.Fluid(10).evaluate(p[k], t[k], 1 / 3).iloc[0]
        m10[k] = r.ln_fo2 / ln10 if r.status == "ok" else np.nan
    q = np.array([fmq(pp, tt - KELVIN) for pp, tt in zip(p, t)])
    out = ["## Buffers", "",
           "The oxygen buffers 1 (aQFM) and 2 (\"maximum H2O content\") of codes 7 and 8 against the suite's own",
           "fluid of maximum H2O content, code 9 (its fit of ln f(O2)) and code 10 at X(O) = 1/3 (the",
           "graphite-saturated C-O-H fluid of the O/H of water, speciated), and against FMQ as usually calibrated:",
           "log10 f(O2) = A/T + B + C (P − 1)/T with A = %g, B = %g, C = %g below 573 °C (α-quartz) and" % FMQ_ALPHA,
           "A = %g, B = %g, C = %g above (β-quartz), T in K and P in bar, from %s." % (FMQ_BETA + (FMQ_SOURCE,)),
           "Values are Δ log10 f(O2) from FMQ (FMQ's own log10 f(O2) in the first column); the last column is",
           "the status of code 8 at buffer 2 with its default graphite activity of 1.", ""]
    for kp, pb in enumerate(BUFFER_P):
        rows = []
        for kt, tc in enumerate(BUFFER_T):
            k = kp * len(BUFFER_T) + kt
            rows.append(["%d" % tc, number(q[k]), number(b1[k] - q[k], "%+.2f"), number(b2[k] - q[k], "%+.2f"),
                         number(m9[k] - q[k], "%+.2f"), number(m10[k] - q[k], "%+.2f"),
                         number(b2[k] - m9[k], "%+.2f"), s2[k]])
        out += ["%g kbar:" % (pb / 1000), ""]
        out.append(md_table(["T (°C)", "FMQ", "buffer 1", "buffer 2", "code 9", "code 10, X(O) = 1/3",
                             "buffer 2 − code 9", "code 8 at buffer 2"], rows))
        out.append("")
    above = b2 - m9
    by_t = []
    for kt, tc in enumerate(BUFFER_T):
        v = [above[kp * len(BUFFER_T) + kt] for kp in range(len(BUFFER_P))]
        v = [a for a in v if np.isfinite(a)]
        if v:
            by_t.append("%s at %d °C" % (spans(v, "%.2f"), tc))
    gap = np.abs(m10 - m9)
    gap = gap[np.isfinite(gap)]
    assumed = [BUFFER_T[k % len(BUFFER_T)] for k in range(len(p)) if s2[k] == "pure CO2 assumed"]
    out += ["Buffer 2 lies above code 9's maximum-H2O fluid by %s log units of f(O2) (over %s kbar)."
            % ("; ".join(by_t), ", ".join("%g" % (pb / 1000) for pb in BUFFER_P)),
            "Code 10 at X(O) = 1/3 agrees with code 9 within %.2f log units where both answer." % gap.max()
            if len(gap) else "",
            ("At buffer 2 codes 7 and 8 assume pure CO2 (graphite is not stable at that f(O2)) from %d °C on "
             "in these tables." % min(assumed)) if assumed else "", ""]
    return out


def maps(points, groups, ranges, outdir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.colors import TwoSlopeNorm

    files = []
    for (code, species), d in points.groupby(["code", "species"]):
        ps, ts = np.sort(d.p_bar.unique()), np.sort(d.t_celsius.unique())
        z = np.full((len(ts), len(ps)), np.nan)
        for r in d[d.compared].itertuples():
            z[np.searchsorted(ts, r.t_celsius), np.searchsorted(ps, r.p_bar)] = r.d_ln_phi
        lp = np.log10(ps)
        pe = 10 ** np.concatenate([[lp[0] - 0.5 * (lp[1] - lp[0])], 0.5 * (lp[1:] + lp[:-1]),
                                   [lp[-1] + 0.5 * (lp[-1] - lp[-2])]])
        te = np.concatenate([[ts[0] - 25], 0.5 * (ts[1:] + ts[:-1]), [ts[-1] + 25]])
        fig, ax = plt.subplots(figsize=(6.4, 4.2), dpi=80)
        ax.set_facecolor("0.8")  # not compared
        mesh = ax.pcolormesh(pe, te, np.clip(z, -0.5, 0.5), cmap="RdBu_r",
                             norm=TwoSlopeNorm(0, -0.5, 0.5), shading="flat")
        ax.contour(ps, ts, np.abs(z), levels=[RANGE_LNPHI], colors="k", linewidths=0.8)
        v = d[d.validated]
        ax.plot([pe[0], v.p_bar.max(), v.p_bar.max()], [v.t_celsius.max()] * 2 + [te[0]], "k--", lw=0.8,
                label="reference validated")
        r = ranges.get((code, species))
        if r is not None:
            ax.plot([r[0], r[1], r[1], r[0], r[0]], [r[2], r[2], r[3], r[3], r[2]], "g-", lw=1.5,
                    label="recommended range")
        ax.legend(loc="lower left", fontsize=7)
        ax.set_xscale("log")
        ax.set_xlabel("P (bar)")
        ax.set_ylabel("T (°C)")
        ax.set_title("code %d, %s: Δ ln φ against %s (contour: ±%g; grey: not compared)"
                     % (code, species, REFERENCE_NAME[species], RANGE_LNPHI), fontsize=9)
        fig.colorbar(mesh, ax=ax, label="Δ ln φ (clipped at ±0.5)")
        fig.tight_layout()
        name = "code%02d_%s.png" % (code, species)
        fig.savefig(os.path.join(outdir, name))
        plt.close(fig)
        files.append(((code, species), name))

    fig, axes = plt.subplots(2, len(PANEL_T), figsize=(3.0 * len(PANEL_T), 6.8), dpi=80, sharex=True, sharey=True)
    colours = plt.get_cmap("tab20").colors
    for row, species in enumerate(("H2O", "CO2")):
        lines = [codes for sp, codes in groups if sp == species]
        for col, tc in enumerate(PANEL_T):
            ax = axes[row, col]
            for k, codes in enumerate(lines):
                d = points[(points.species == species) & (points.code == codes[0]) & (points.t_celsius == tc)]
                c = d[d.compared].sort_values("p_bar")
                ax.plot(c.p_bar, c.d_ln_phi, marker="os^vD<>"[k % 7], ms=3, lw=1, color=colours[k % 20],
                        label=", ".join(str(x) for x in codes))
            ax.axhspan(-RANGE_LNPHI, RANGE_LNPHI, color="0.88", zorder=0)
            ax.set_xscale("log")
            ax.set_yscale("symlog", linthresh=0.01)
            ax.set_yticks([-1, -0.1, -0.01, 0, 0.01, 0.1, 1])
            ax.set_yticklabels(["−1", "−0.1", "−0.01", "0", "0.01", "0.1", "1"])
            ax.set_title("%s, %d °C" % (species, tc), fontsize=10)
            if col == 0:
                ax.set_ylabel("Δ ln φ (model − reference)")
            if row == 1:
                ax.set_xlabel("P (bar)")
        axes[row, -1].legend(title="code", fontsize=7, loc="upper left", bbox_to_anchor=(1, 1))
    fig.suptitle("Δ ln φ of the pure end members against IAPWS-95 (H2O) and Span & Wagner 1996 (CO2); "
                 "grey band ±%g" % RANGE_LNPHI, fontsize=10)
    fig.tight_layout()
    fig.savefig(os.path.join(outdir, "panel.png"))
    plt.close(fig)
    return dict(files)


def isochores(points, members, table):
    """The pressure error along isochores: at every reference point of an
    end member of a code with an isochore, the model's pressure at the
    reference's V and T against the reference's P. The points frame's rows
    of those members, with p_model (NaN where the model gives none), status
    and dp_rel = p_model/P - 1; a point is compared where the forward
    comparison is and the model found a pressure."""
    parts = []
    for code, species, x, setup in members:
        if not table.loc[code, "isochore"]:
            continue
        d = points[(points.code == code) & (points.species == species)].copy()
        t = d.t_celsius.to_numpy(float) + KELVIN
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", fluidsuite.FluidWarning)
            r = fluidsuite.Fluid(code, **setup).isochore(t, x, v_cm3_per_mol=d.v_ref.to_numpy(float), threads=8)
        d["p_model"] = r.p_bar.to_numpy()
        d["iso_status"] = r.status.astype(str).to_numpy()
        d["dp_rel"] = d.p_model / d.p_bar - 1
        d["iso_compared"] = d.compared & (d.iso_status == "ok")
        parts.append(d)
    return pd.concat(parts, ignore_index=True)


def isochore_rows(iso):
    """One table row per end member: the signed largest ΔP/P in % over the
    points compared in each pressure band, at all temperatures where the
    reference is validated (or, in a band with no validated point, at all
    its points, marked *), and the points compared forward where the isochore
    found no pressure."""
    rows, seen = [], {}
    for (code, species), d in iso.groupby(["code", "species"], sort=True):
        # Codes that give the same pressures share a row.
        key = (species, d.p_model.to_numpy().tobytes(), tuple(d.iso_status))
        if key in seen:
            seen[key][0] += ", %d" % code
            continue
        cells = []
        for lo, hi, _ in P_BANDS:
            band = d[d.iso_compared & (d.p_bar > lo) & (d.p_bar <= hi)]
            c = band[band.validated] if band.validated.any() else band
            if c.empty:
                cells.append("—")
                continue
            text = "%+.1f" % (100 * signed_max(c.dp_rel))
            cells.append(text + ("*" if not c.validated.all() else ""))
        missing = int((d.compared & (d.iso_status != "ok")).sum())
        seen[key] = ["%d" % code, species] + cells + ["%d" % missing]
        rows.append(seen[key])
    return sorted(rows, key=lambda r: (r[1], int(r[0].split(",")[0])))


def isochore_picture(iso, outdir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(2, len(PANEL_T), figsize=(3.0 * len(PANEL_T), 6.8), dpi=80, sharex=True, sharey=True)
    colours = plt.get_cmap("tab20").colors
    for row, species in enumerate(("H2O", "CO2")):
        lines = {}  # codes that give the same pressures: one line
        for code in sorted(iso[iso.species == species].code.unique()):
            d = iso[(iso.species == species) & (iso.code == code)]
            lines.setdefault(d.p_model.to_numpy().tobytes(), []).append(code)
        for col, tc in enumerate(PANEL_T):
            ax = axes[row, col]
            for k, codes in enumerate(lines.values()):
                d = iso[(iso.species == species) & (iso.code == codes[0]) & (iso.t_celsius == tc) & iso.iso_compared]
                d = d.sort_values("p_bar")
                ax.plot(d.p_bar, 100 * d.dp_rel, marker="os^vD<>"[k % 7], ms=3, lw=1, color=colours[k % 20],
                        label=", ".join(str(c) for c in codes))
            ax.axhspan(-5, 5, color="0.88", zorder=0)
            ax.set_xscale("log")
            ax.set_yscale("symlog", linthresh=1)
            ax.set_title("%s, %d °C" % (species, tc), fontsize=10)
            if col == 0:
                ax.set_ylabel("ΔP/P along the isochore (%)")
            if row == 1:
                ax.set_xlabel("P of the reference (bar)")
        axes[row, -1].legend(title="code", fontsize=7, loc="upper left", bbox_to_anchor=(1, 1))
    fig.suptitle("Pressure of each model at the reference's V and T, against the reference's P "
                 "(IAPWS-95 for H2O, Span & Wagner 1996 for CO2); grey band ±5 %", fontsize=10)
    fig.tight_layout()
    fig.savefig(os.path.join(outdir, "isochores.png"))
    plt.close(fig)


def caloric_cell(d):
    """ΔH / ΔS / ΔCp of largest magnitude over the compared points of d."""
    c = d[d.compared & np.isfinite(d.dh)]
    if c.empty:
        return "—"
    text = "%+.0f / %+.2f / %+.2f" % (signed_max(c.dh), signed_max(c.ds), signed_max(c.dcp))
    return text + ("*" if not d.validated.all() else "")


def same_caloric(points):
    """Per species, the codes grouped by identical departures: [(species, [codes])]."""
    groups = {}
    for (code, species), d in points.groupby(["code", "species"], sort=True):
        key = (species, d.h.to_numpy().tobytes(), d.s.to_numpy().tobytes(), d.cp.to_numpy().tobytes())
        groups.setdefault(key, []).append(code)
    return [(key[0], codes) for key, codes in groups.items()]


def caloric_ranking(points, groups):
    """Per species and regime, the four models of smallest largest |ΔH| over
    the points compared, with their largest |ΔS| and |ΔCp| there."""
    out = []
    for species, label, chosen in regime_selections(points, groups):
        entries = []
        for codes, sel in chosen:
            c = sel[sel.compared & np.isfinite(sel.dh)]
            if c.empty:
                continue
            missing = int((~sel.counted).sum())
            entries.append((missing > 0, np.abs(c.dh).max(), np.abs(c.ds).max(), np.abs(c.dcp).max(), codes,
                            missing))
        entries.sort(key=lambda e: (e[0], e[1]))
        text = ["%s %.0f J/mol (|ΔS| %.2f, |ΔCp| %.1f)%s" % (
            codes_text(codes), h, sv, cp, " (no answer at %d points)" % missing if partial else "")
            for partial, h, sv, cp, codes, missing in entries[:4]]
        out.append("- ΔH, %s, %s: %s" % (species, label, "; ".join(text) if text else "none"))
    return out


def caloric_meaning(points, groups):
    """What the departures' errors mean for a user, each figure computed: per
    species, over the validated points, the model closest in H (among those
    that answer everywhere there), its largest |ΔH| set against the departure
    and against R T, and its |ΔS| and |ΔCp|."""
    out = []
    for species in ("H2O", "CO2"):
        best = None
        for sp, codes in groups:
            if sp != species:
                continue
            d = points[(points.code == codes[0]) & (points.species == species) & points.validated]
            c = d[d.compared & np.isfinite(d.dh)]
            if c.empty or (~d.counted).any():
                continue
            if best is None or np.abs(c.dh).max() < np.abs(best[1].dh).max():
                best = (codes, c)
        if best is None:
            continue
        codes, c = best
        at = c.iloc[int(np.argmax(np.abs(c.dh.to_numpy())))]
        rt = fluidsuite.GAS_CONSTANT * (c.t_celsius + KELVIN)
        out.append("- For %s, where the reference is validated, %s comes closest in H: |ΔH| ≤ %.0f J/mol (at %g bar and "
                   "%g °C, where H_res is %.0f J/mol), at most %.3f R T; its |ΔS| ≤ %.2f J/(mol K) and |ΔCp| ≤ %.1f "
                   "J/(mol K). An enthalpy or entropy balance that takes its departures for the reference's is off by "
                   "those amounts per mole of %s (H by |ΔCp| times the span of T as well); half of its points are within "
                   "%.0f J/mol in H."
                   % (species, codes_text(codes), np.abs(c.dh).max(), at.p_bar, at.t_celsius, at.h_ref,
                      np.max(np.abs(c.dh) / rt), np.abs(c.ds).max(), np.abs(c.dcp).max(), species,
                      np.median(np.abs(c.dh))))
    return out


def caloric_panel(points, groups, outdir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    rows = [("H2O", "dh", "ΔH (J/mol)"), ("CO2", "dh", "ΔH (J/mol)"), ("H2O", "dcp", "ΔCp (J/(mol K))"),
            ("CO2", "dcp", "ΔCp (J/(mol K))")]
    fig, axes = plt.subplots(len(rows), len(PANEL_T), figsize=(3.0 * len(PANEL_T), 12.0), dpi=80, sharex=True)
    colours = plt.get_cmap("tab20").colors
    for row, (species, column, label) in enumerate(rows):
        lines = [codes for sp, codes in groups if sp == species]
        for col, tc in enumerate(PANEL_T):
            ax = axes[row, col]
            for k, codes in enumerate(lines):
                d = points[(points.species == species) & (points.code == codes[0]) & (points.t_celsius == tc)]
                c = d[d.compared].sort_values("p_bar")
                ax.plot(c.p_bar, c[column], marker="os^vD<>"[k % 7], ms=3, lw=1, color=colours[k % 20],
                        label=", ".join(str(x) for x in codes))
            ax.axhline(0, color="0.6", lw=0.8, zorder=0)
            ax.set_xscale("log")
            ax.set_yscale("symlog", linthresh=100 if column == "dh" else 1)
            ax.set_title("%s, %d °C" % (species, tc), fontsize=10)
            if col == 0:
                ax.set_ylabel(label)
            if row == len(rows) - 1:
                ax.set_xlabel("P (bar)")
        axes[row, -1].legend(title="code", fontsize=7, loc="upper left", bbox_to_anchor=(1, 1))
    fig.suptitle("Departures from the ideal gas, model − reference (IAPWS-95 for H2O, Span & Wagner 1996 for CO2)",
                 fontsize=10)
    fig.tight_layout()
    fig.savefig(os.path.join(outdir, "caloric.png"))
    plt.close(fig)


# Why a code's volume differs from R T times the derivative of its ln f
# (R = 8.3144126 J/(mol K)): the findings behind the library's test of it.
VOLUME_CAUSES = {
    0: "none but the gas constant: V = R' T d ln f/dP with MRK's own R' (83.14409637 in the mixture, 83.1441 at "
       "an end member)",
    1: "HSMRK's R' = 83.14 (R/R' − 1 = 5.0e-5), and its volume solve stops at a step below 0.01 cm³/mol: ln f's "
       "slope follows the stopped solve",
    2: "the HSMRK end members (R' = 83.14, their stopped solves) in an MRK mixture (R' 83.144096)",
    3: "none: V = Σ x Z R T/P of its own Z",
    4: "ln f integrates V·(P(V + h) − P(V))/h, a forward difference (h = 0.001 cm³/mol), by a Romberg estimate "
       "that stops 1e-4 off the integral where the integrand falls over four decades of V",
    5: "CORK's end members take R' = 8.314 J/(mol K) (5.0e-5), its mixing terms R",
    6: "the Haar water's density search stops at 5 % agreement: V is that iterate's; with CORK CO2 (R' = 8.314) "
       "and the MRK mixture",
    7: "the speciation stops once y(H2O) settles: V is the MRK mixture's at the fractions of the pass before",
    8: "as code 7, with the HSMRK/MRK corrections (R' 83.14)",
    10: "as code 8",
    11: "as code 7",
    12: "as code 8",
    13: "the HSMRK/MRK ratio of pure water (R' 83.14, its stopped solve) on an MRK mixture",
    15: "as code 13",
    16: "the speciation stops once y(H2O) settles, and the HSMRK/MRK ratio of water (R' 83.14)",
    17: "as code 16",
    18: "as code 2; above 10 kbar Delany's water, whose V is its own dG/dP",
    19: "as code 8; its passes settle y(H2O) while other fractions still move",
    20: "as code 19",
    21: "as code 2; above 1 kbar Halbach & Chatterjee water, whose V is the integrand of its ln f",
    22: "as code 18, with CORK CO2 (R' = 8.314)",
    23: "as code 0",
}
# Where each code is sampled: compositions (and setups) with an answer.
VOLUME_SAMPLES = {"X(CO2)": [0.0, 0.3, 0.7, 1.0], "X(H2)": [0.0, 0.3, 0.7], "X(O)": [0.2, 0.4, 0.6], "": [None]}
VOLUME_SETUPS = {19: {"xs": 0.5}, 20: {"xc": 0.05}}


def volume_consistency(table, ref):
    """Per code: the largest |Σ y vbar/V − 1| over the reference grid's P and
    T at a few compositions, and where; and the largest inside the code's
    recommended ranges (None where it has none or no point there answers ok).
    [(code, worst, (p, t in C, x), worst in range)]."""
    grid = ref[ref.species == "H2O"][["p_bar", "t_celsius"]]
    out = []
    for code, m in table.iterrows():
        if not m.has_model or "z" not in m.derivatives:
            continue
        fluid = fluidsuite.Fluid(code, **VOLUME_SETUPS.get(code, {}))
        boxes = list(m.recommended.values())
        worst, where, in_range = 0.0, None, None
        for x in VOLUME_SAMPLES[m.composition]:
            r = quiet_evaluate(fluid, grid.p_bar.to_numpy(float), grid.t_celsius.to_numpy() + KELVIN,
                               1.0 if x is None else x, derivatives=True)
            ok = r[r.status == "ok"]
            total = sum(ok["y_" + sp].fillna(0).to_numpy() * np.nan_to_num(ok["vbar_" + sp].to_numpy())
                        for sp in fluidsuite.SPECIES)
            e = np.abs(total / ok.v_cm3_per_mol.to_numpy() - 1)
            if not len(e):
                continue
            k = int(np.nanargmax(e))
            if e[k] > worst:
                worst, where = float(e[k]), (ok.p_bar.iloc[k], ok.t_kelvin.iloc[k] - KELVIN, x)
            if boxes:
                p, t = ok.p_bar.to_numpy(), ok.t_kelvin.to_numpy()
                inside = np.zeros(len(ok), dtype=bool)
                for pmin, pmax, tmin, tmax in boxes:
                    inside |= (p >= pmin) & (p <= pmax) & (t >= tmin) & (t <= tmax)
                if inside.any():
                    in_range = max(in_range or 0.0, float(np.nanmax(e[inside])))
        out.append((code, worst, where, in_range))
    return out


def write_ranges(path, ranges):
    lines = ["// Generated by validation/atlas.py (make atlas); do not edit.",
             "// {code, {species, p_min_bar, p_max_bar, t_min_kelvin, t_max_kelvin}}"]
    for (code, species), r in sorted(ranges.items()):
        if r is not None:
            lines.append("{%d, {%s, %r, %r, %r, %r}}," % (code, species, float(r[0]), float(r[1]),
                                                        r[2] + KELVIN, r[3] + KELVIN))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"), help="folder of accuracy.md and atlas/")
    ap.add_argument("--ranges", default=os.path.join(ROOT, "fluidsuite", "table", "recommended_ranges.inc"))
    ap.add_argument("--subset", action="store_true", help="codes %s only; no ranges file" % (SUBSET,))
    args = ap.parse_args(argv)
    warnings.simplefilter("ignore", fluidsuite.FluidWarning)

    ref = pd.read_csv(REFERENCE)
    table = fluidsuite.models()
    if args.subset:
        table = table.loc[list(SUBSET)]
    members, unreachable = end_members(table)
    runs = unphysical_runs(ref)
    points = evaluate(ref, members, runs)
    atlas = os.path.join(args.out, "atlas")
    os.makedirs(atlas, exist_ok=True)
    columns = ["code", "species", "x", "p_bar", "t_celsius", "status", "ln_phi", "d_ln_phi", "v", "dv_rel",
               "h", "dh", "s", "ds", "cp", "dcp", "validated", "compared", "notices"]
    points[columns].to_csv(os.path.join(atlas, "deviations.csv"), index=False, float_format="%.10g")

    ranges = {(c, s): recommended_range(d) for (c, s), d in points.groupby(["code", "species"])}
    groups = same_results(points)
    scans = {(c, s): isotherm_scan(c, s, x, setup) for c, s, x, setup in members}
    pictures = maps(points, groups, ranges, atlas)
    caloric_groups = same_caloric(points)
    caloric_panel(points, caloric_groups, atlas)
    consistency = volume_consistency(table, ref)
    iso = isochores(points, members, table)
    iso[["code", "species", "p_bar", "t_celsius", "iso_status", "p_model", "dp_rel", "validated", "iso_compared"]].to_csv(
        os.path.join(atlas, "isochores.csv"), index=False, float_format="%.10g")
    isochore_picture(iso, atlas)

    md = ["# Accuracy atlas", "",
          "Every EoS code whose fluid can be pure H2O or pure CO2, against the reference equations of state:",
          "IAPWS-95 for H2O, Span & Wagner (1996) for CO2 (`validation/reference/`, its README says how",
          "the table was made). Produced by `make atlas` from the code of this tree; do not edit.", "",
          "Δ ln φ is ln φ(model) − ln φ(reference), φ = f/P with f in bar; ΔV/V is V(model)/V(reference) − 1.",
          "A cell gives the value of largest magnitude over the reference points in it (bands of P and T),",
          "Δ ln φ / ΔV/V in %; `*` marks cells where the reference is extrapolated (H2O above 10 kbar or",
          "1000 °C, CO2 above 8 kbar or 826.85 °C), `—` cells with no point compared. Below the critical",
          "temperature of water a point counts only when the model is on the reference's branch (volumes",
          "within a factor 1.5); the reference is water's stable phase, and a model on the other branch (a",
          "metastable vapour or liquid) is listed under Oddities, its result carrying a notice. Codes 7 and 8",
          "are pure CO2 only where they assume it (status \"pure CO2 assumed\"); their CO2 is compared there.", "",
          "The end members: " + "; ".join("code %d %s at %s" % (c, s, composition_text(x, setup))
                                         for c, s, x, setup in members) + ".",
          "No composition of codes %s is pure H2O or pure CO2 (code 14 has no model)."
          % ", ".join(str(c) for c in unreachable), "",
          "![Δ ln φ against P, all models](atlas/panel.png)", "",
          "## Ranking", "",
          "Largest |Δ ln φ| over the points of each regime (codes that give the same numbers are named together):", ""]
    md += ranking(points, groups)
    md += ["", "## Recommended ranges", "",
           "The widest P-T rectangle of validated reference points where |Δ ln φ| ≤ %g everywhere; the library's" % RANGE_LNPHI,
           "model table carries it, and a result outside it carries a notice when its fluid is at least a",
           "quarter made of that end member (mole fraction 0.25 or more).", ""]
    rows, slivers = [], []
    for (code, species), r in sorted(ranges.items()):
        n = range_points(points[(points.code == code) & (points.species == species)], r) if r is not None else 0
        rows.append(["%d" % code, species, fmt_range(r) if r is not None else "none", "%d" % n])
        if r is not None and n < FEW_POINTS:
            slivers.append("code %d %s (%s, %d reference points)" % (code, species, fmt_range(r), n))
    md.append(md_table(["code", "species", "recommended range", "reference points in it"], rows))
    md += ["", "Every ln f and φ of the library is on a standard state of 1 bar (code 6's Haar water, whose own",
           "ln f refers to 1 atm, is converted)."]
    if slivers:
        md += ["", "No useful range, a sliver of fewer than %d reference points: %s." % (FEW_POINTS, "; ".join(slivers))]
    md += ["", "## Pressure along isochores", "",
           "A fluid inclusion keeps its molar volume; its trapping pressure is the model's pressure at that",
           "volume and the trapping temperature. So, at each reference point, the model's pressure at the",
           "reference's V and T (`Fluid.isochore`) against the reference's P: ΔP/P = P(model)/P(reference) − 1,",
           "in %. A cell gives the value of largest magnitude over the points of its pressure band at the",
           "temperatures where the reference is validated (`*`: a band beyond the validated pressures, all",
           "temperatures), counting the points compared above at which the model reaches that volume. A dense",
           "fluid is stiff: a small ΔV/V there makes a large ΔP/P. The last column counts the points compared",
           "above at which the model gives the reference's volume at no pressure (status \"no root\": beyond",
           "the volumes it reaches at that temperature, or in a jump of its volume, as Delany's water at 10",
           "kbar). Codes without an isochore (the speciation models) are not listed; codes that give the same",
           "pressures share a row; `atlas/isochores.csv` holds every point.", "",
           "![ΔP/P along isochores, all models](atlas/isochores.png)", ""]
    md.append(md_table(["code", "species"] + ["%s kbar" % label for _, _, label in P_BANDS] + ["no root"],
                       isochore_rows(iso)))
    md += ["", "## Caloric properties", "",
           "ΔH, ΔS and ΔCp are the model's departures from the ideal gas at the same T and P (H_res, S_res, Cp_res;",
           "J/mol and J/(mol K)) minus the reference's, at the points where Δ ln φ is compared. The model's come from",
           "its exact derivatives (`evaluate(..., derivatives=True)`, C++ `Request::derivatives`), the reference's",
           "from the derivatives of its Helmholtz energy (R its own: 8.314371 and 8.31451 J/(mol K) against the",
           "suite's %.8g, a difference of 1e-5 of the departures)." % fluidsuite.GAS_CONSTANT, "",
           "![ΔH and ΔCp against P, all models](atlas/caloric.png)", "",
           "Largest |ΔH| over the points of each regime, with the largest |ΔS| and |ΔCp| there:", ""]
    md += caloric_ranking(points, caloric_groups)
    md += ["", "What it means:", ""]
    md += caloric_meaning(points, caloric_groups)
    md += ["", "## Volume and fugacity", "",
           "Where a model's volume is the derivative of its own ln f, the partial volumes V̄ᵢ = R T ∂ln fᵢ/∂P add up to",
           "it, Σ yᵢ V̄ᵢ = V (R = %.8g J/(mol K)). The largest relative difference of Σ yᵢ V̄ᵢ from V of each code over" % fluidsuite.GAS_CONSTANT,
           "the reference's P-T grid at a few compositions, where, and why (the library's tests pin the list):", ""]
    rows = []
    for code, worst, where, in_range in consistency:
        at = "—" if where is None else "%g bar, %g °C, %s" % (where[0], where[1], composition_text(where[2], {}))
        rows.append(["%d" % code, "%.1e" % worst, at, "—" if in_range is None else "%.1e" % in_range,
                     VOLUME_CAUSES.get(code, "")])
    md.append(md_table(["code", "largest Σ y V̄/V − 1 (magnitude)", "where", "largest in its recommended ranges",
                        "why"], rows))
    md += ["", "## Oddities", ""]
    md += oddities(points, table, members, scans, runs)
    md += [""] + mixtures(table)
    md += buffers(table)
    md += ["", "## By model", ""]
    for code in sorted({c for c, _, _, _ in members}):
        m = table.loc[code]
        md += ["### Code %d: %s" % (code, m["name"]), "", m.citation, ""]
        for c, species, x, setup in members:
            if c != code:
                continue
            d = points[(points.code == code) & (points.species == species)]
            md.append("%s (%s):" % (species, composition_text(x, setup)))
            md.append("")
            md.append(band_table(d, cell_text))
            md += ["", "![code %d %s](atlas/%s)" % (code, species, pictures[(code, species)]), ""]
            md += ["ΔH / ΔS / ΔCp of %s, J/mol / J/(mol K) / J/(mol K):" % species, ""]
            md.append(band_table(d, caloric_cell))
            md.append("")
    with open(os.path.join(args.out, "accuracy.md"), "w") as f:
        f.write("\n".join(md) + "\n")
    if not args.subset:
        missing = [k for k, r in ranges.items() if r is None]
        if missing:
            sys.exit("no recommended range for %s" % missing)
        write_ranges(args.ranges, ranges)
    return 0


if __name__ == "__main__":
    sys.exit(main())
