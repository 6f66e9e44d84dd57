"""The accuracy atlas: the facts it states, pinned against the reference
data; its tables, ranking and recommended ranges recomputed by another path
(fluidcalc's command line, ln phi from ln f and the standard state) and held
to the digits shown; and the tool itself run on a few models."""

import csv
import io
import math
import os
import pathlib
import re
import subprocess
import sys
import warnings
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pandas as pd
import pytest

import fluidsuite

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
REFERENCE = pd.read_csv(HERE / "reference" / "h2o_co2_reference.csv")
ATLAS = ROOT / "docs" / "accuracy.md"
KELVIN = 273.15


def model_ln_phi(code, species, x, p, t_celsius):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        r = fluidsuite.Fluid(code).evaluate(p, np.asarray(t_celsius) + KELVIN, x)
    assert (r.status == "ok").all()
    return np.log(r["phi_" + species].to_numpy())


# What the atlas says about these models; a change to a model that moves its
# accuracy past these fails here. (code, species, x, pressures, temperatures
# in C, the check on Delta ln phi, what it says)
FACTS = [
    (6, "H2O", 0.0, (500, 2000), (600, 1000), lambda d: np.abs(d).max() <= 0.02, "Haar water within 0.02"),
    (5, "CO2", 1.0, (20000, 30000), (300, 1400), lambda d: np.abs(d).max() <= 0.15, "CORK CO2 within 0.15"),
    (0, "CO2", 1.0, (30000, 30000), (300, 1400), lambda d: np.abs(d).max() > 1.0, "MRK CO2 worse than 1.0"),
    (3, "H2O", 0.0, (1, 4000), (450, 1400), lambda d: np.abs(d).max() > 0.5, "Saxena & Fei water off below 5 kbar"),
]


@pytest.mark.parametrize("code,species,x,p,t,check,says", FACTS, ids=[f[-1] for f in FACTS])
def test_fact(code, species, x, p, t, check, says):
    r = REFERENCE[(REFERENCE.species == species) & REFERENCE.p_bar.between(*p) & REFERENCE.t_celsius.between(*t)]
    assert len(r) > 0
    d = model_ln_phi(code, species, x, r.p_bar.to_numpy(float), r.t_celsius.to_numpy(float)) - r.ln_phi.to_numpy()
    assert check(d), "%s: largest |d ln phi| %.3f" % (says, np.abs(d).max())


def test_delany_water_volume_jumps_at_10_kbar_with_ln_f_continuous():
    for code in (18, 22):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", fluidsuite.FluidWarning)
            r = fluidsuite.Fluid(code).evaluate(np.array([9999.999, 10000.001]), 1073.15, 0.0)
        v, lnf = r.v_cm3_per_mol.to_numpy(), r.lnf_H2O.to_numpy()
        assert v[1] / v[0] - 1 < -0.03
        assert abs(lnf[1] - lnf[0]) < 1e-5


# The atlas as committed, read back.

def atlas_text():
    if not ATLAS.exists():
        pytest.skip("no docs/accuracy.md")
    return ATLAS.read_text()


def parse_members_and_tables(text):
    """{(code, species): (x, setup, rows)}, rows: [(band label, [cell texts])]."""
    out, code, current = {}, None, None
    for line in text.splitlines():
        m = re.match(r"### Code (\d+):", line)
        if m:
            code = int(m.group(1))
            continue
        m = re.match(r"(H2O|CO2) \((.*)\):$", line)
        if m and code is not None:
            parts = m.group(2).split(", ")
            x = None
            if parts[0].startswith("x = "):
                num, _, den = parts[0][4:].partition("/")
                x = float(num) / float(den) if den else float(num)
            setup = {k: float(v) for k, v in (q.split(" = ") for q in parts[1:])}
            current = []
            out[(code, m.group(1))] = (x, setup, current)
            continue
        if current is not None and line.startswith("| ") and not line.startswith("| P (kbar)"):
            cells = [c.strip() for c in line.strip("| ").split(" | ")]
            current.append((cells[0], cells[1:]))
        elif not line.startswith("|"):
            current = None if line.startswith("!") or line.startswith("#") else current
    return out


P_BANDS = {"≤ 0.5": (0, 500), "0.5–2": (500, 2000), "2–5": (2000, 5000), "5–8": (5000, 8000),
           "8–10": (8000, 10000), "10–20": (10000, 20000), "20–30": (20000, 30000)}
T_BANDS = [(300, 400), (450, 600), (650, 800), (850, 1000), (1050, 1200), (1250, 1400)]


def cli_points(fluidcalc, code, species, x, setup, workdir):
    """ln phi and V of an end member at every reference point, through the
    command line: ln phi = ln f + ln(standard state) - ln P."""
    p0 = fluidsuite.models().loc[code, "standard_state_bar"][species]

    def run(p):
        cmd = [fluidcalc, "--code", str(code), "--p", "%r:%r:1" % (p, p), "--t", "573.15:1674:50",
               "--format", "csv", "--jobs", "1", "--quiet"]
        if x is not None:
            cmd += ["--x", repr(x)]
        for k, v in setup.items():
            cmd += ["--" + k.replace("_", "-"), repr(v)]
        done = subprocess.run(cmd, capture_output=True, text=True, cwd=workdir)
        assert done.returncode == 0, done.stderr
        return list(csv.DictReader(io.StringIO(done.stdout)))

    rows = []
    with ThreadPoolExecutor(8) as pool:
        for part in pool.map(run, sorted(REFERENCE.p_bar.unique().tolist())):
            rows += part
    out = {}
    for r in rows:
        p, tc = float(r["p_bar"]), round(float(r["t_kelvin"]) - KELVIN, 6)
        lnf, y, v = float(r["lnf_" + species]), float(r["y_" + species]), float(r["v_cm3_per_mol"])
        ok = r["status"] == "ok" and y >= 1 - 1e-9 and math.isfinite(lnf) and math.isfinite(v)
        out[(p, tc)] = (lnf + math.log(p0) - math.log(p), v) if ok else None
    return out


def left_out_reference(species):
    """Reference points an isotherm reaches only through two unexplained
    steps of ln phi: ln phi(P2) - ln phi(P1) against the trapezoid of
    (Z - 1)/P."""
    bad = set()
    ref = REFERENCE[REFERENCE.species == species]
    for tc in ref.t_celsius.unique():
        d = ref[ref.t_celsius == tc].sort_values("p_bar")
        p, lnphi, v = d.p_bar.tolist(), d.ln_phi.tolist(), d.v_cm3_per_mol.tolist()
        g = [(pp * vv / (83.14462618 * (tc + KELVIN)) - 1) / pp for pp, vv in zip(p, v)]
        steps = [k for k in range(len(p) - 1)
                 if abs(lnphi[k + 1] - lnphi[k] - 0.5 * (g[k] + g[k + 1]) * (p[k + 1] - p[k])) > 1.0]
        for a, b in zip(steps, steps[1:]):
            bad |= {(p[k], tc) for k in range(a + 1, b + 1)}
    return bad


def deviations(model, species):
    """{(p, t): (d ln phi, dV/V, validated)} of the points compared."""
    bad = left_out_reference(species)
    out = {}
    for r in REFERENCE[REFERENCE.species == species].itertuples():
        m = model.get((float(r.p_bar), float(r.t_celsius)))
        if m is None or (r.p_bar, r.t_celsius) in bad:
            continue
        critical = 647.096 if species == "H2O" else 304.1282
        if r.t_celsius + KELVIN < critical and abs(math.log(m[1] / r.v_cm3_per_mol)) > math.log(1.5):
            continue  # another branch
        out[(float(r.p_bar), float(r.t_celsius))] = (m[0] - r.ln_phi, m[1] / r.v_cm3_per_mol - 1,
                                                     r.within_validated_range == "yes")
    return out


def largest(values):
    return max(values, key=abs)


def close_to_shown(shown, value):
    """value rounds to the text shown: within half a unit of its last digit."""
    decimals = len(shown.split(".")[1]) if "." in shown else 0
    return abs(float(shown) - value) <= 0.5 * 10 ** -decimals + 1e-12


@pytest.fixture(scope="module")
def recomputed(fluidcalc, tmp_path_factory):
    members = parse_members_and_tables(atlas_text())
    work = tmp_path_factory.mktemp("cli")
    return {key: (members[key], deviations(cli_points(fluidcalc, key[0], key[1], x, setup, work), key[1]))
            for key, (x, setup, _) in members.items()}


def test_atlas_names_every_code_that_reaches_an_end_member():
    members = parse_members_and_tables(atlas_text())
    codes = {c for c, _ in members}
    # X(CO2) 0 and 1 of every code with an X(CO2) composition variable
    for code, m in fluidsuite.models().iterrows():
        if m.composition == "X(CO2)":
            assert (code, "H2O") in members and (code, "CO2") in members, code
    assert {4, 13, 15, 16} <= codes


def test_tables_agree_with_the_command_line(recomputed):
    checked = 0
    for (code, species), ((x, setup, rows), dev) in recomputed.items():
        for label, cells in rows:
            lo, hi = P_BANDS[label]
            for (tlo, thi), cell in zip(T_BANDS, cells):
                inside = [v for (p, t), v in dev.items() if lo < p <= hi and tlo <= t <= thi]
                where = "code %d %s %s kbar %d-%d C" % (code, species, label, tlo, thi)
                if cell == "—":
                    assert not inside, where
                    continue
                assert inside, where
                dlnphi, dv = cell.rstrip("*").split(" / ")
                assert close_to_shown(dlnphi, largest([d[0] for d in inside])), where
                assert close_to_shown(dv, 100 * largest([d[1] for d in inside])), where
                assert cell.endswith("*") == (not all(d[2] for d in inside)), where
                checked += 1
    assert checked > 0


def test_ranking_agrees_with_the_command_line(recomputed):
    regimes = {"below 2 kbar": lambda p, valid: valid and p <= 2000,
               "from 2 kbar to the validated limit": lambda p, valid: valid and p > 2000,
               "10 to 30 kbar (reference extrapolated)": lambda p, valid: p > 10000}
    lines = [l for l in atlas_text().splitlines() if re.match(r"- (H2O|CO2), .*: ", l)]
    assert len(lines) == 6
    for line in lines:
        species, rest = line[2:].split(", ", 1)
        label, entries = rest.split(": ", 1)
        for entry in entries.split("; "):
            m = re.match(r"codes? ([\d, ]+) (\d+\.\d+)", entry)
            for code in (int(c) for c in m.group(1).split(", ")):
                dev = recomputed[(code, species)][1]
                worst = max(abs(d[0]) for (p, _), d in dev.items() if regimes[label](p, d[2]))
                assert close_to_shown(m.group(2), worst), line


def test_recommended_ranges_are_the_widest_rectangles_within_the_limit(recomputed):
    table = fluidsuite.models()
    text = atlas_text()
    rows = re.findall(r"^\| (\d+) \| (H2O|CO2) \| ([\d.]+)–([\d.]+) bar, ([\d.]+)–([\d.]+) °C \|", text, re.M)
    assert len(rows) == len(recomputed)
    for code, species, pmin, pmax, tmin, tmax in rows:
        code, box = int(code), tuple(float(v) for v in (pmin, pmax, tmin, tmax))
        # The library carries the same range, in K.
        lib = table.loc[code, "recommended"][species]
        assert lib == pytest.approx((box[0], box[1], box[2] + KELVIN, box[3] + KELVIN), abs=1e-9)
        dev = recomputed[(code, species)][1]
        ref = REFERENCE[(REFERENCE.species == species) & (REFERENCE.within_validated_range == "yes")]
        ps, ts = sorted(ref.p_bar.unique().tolist()), sorted(ref.t_celsius.unique().tolist())

        passes = np.array([[(p, t) in dev and abs(dev[(p, t)][0]) <= 0.05 for t in ts] for p in ps])
        i0, i1, j0, j1 = ps.index(box[0]), ps.index(box[1]), ts.index(box[2]), ts.index(box[3])
        assert passes[i0:i1 + 1, j0:j1 + 1].all(), (code, species)
        area = (i1 - i0 + 1) * (j1 - j0 + 1)
        # No rectangle of the validated grid with more points passes.
        for a in range(len(ps)):
            for b in range(a, len(ps)):
                for c in range(len(ts)):
                    for d in range(c, len(ts)):
                        if (b - a + 1) * (d - c + 1) > area:
                            assert not passes[a:b + 1, c:d + 1].all(), (code, species, ps[a], ps[b], ts[c], ts[d])


def test_the_tool_on_a_few_models(tmp_path):
    env = dict(os.environ)
    done = subprocess.run([sys.executable, str(HERE / "atlas.py"), "--subset", "--out", str(tmp_path)],
                          capture_output=True, text=True, env=env, timeout=600)
    assert done.returncode == 0, done.stderr
    text = (tmp_path / "accuracy.md").read_text()
    for code in (0, 5, 6):
        assert "### Code %d:" % code in text
    for name in ("code00_H2O.png", "code05_CO2.png", "code06_H2O.png", "panel.png", "deviations.csv"):
        assert (tmp_path / "atlas" / name).stat().st_size > 0
    points = pd.read_csv(tmp_path / "atlas" / "deviations.csv")
    assert set(points.code) == {0, 5, 6}
    assert "code 6: ln f refers to 1 atm for H2O" in text


def cli_isochore(fluidcalc, code, species, x, workdir):
    """The pressure of an end member at the reference's V and T of every
    point, through fluidcalc --isochore: {(p, t): p_model or None}."""
    ref = REFERENCE[REFERENCE.species == species]

    def run(r):
        t = r.t_celsius + KELVIN
        cmd = [fluidcalc, "--code", str(code), "--isochore", repr(float(r.v_cm3_per_mol)), "--t", "%r:%r:1" % (t, t),
               "--format", "csv", "--jobs", "1"]
        if x is not None:
            cmd += ["--x", repr(x)]
        done = subprocess.run(cmd, capture_output=True, text=True, cwd=workdir)
        assert done.returncode == 0, done.stderr
        row = next(csv.DictReader(io.StringIO(done.stdout)))
        return (float(r.p_bar), float(r.t_celsius)), float(row["p_bar"]) if row["status"] == "ok" else None

    with ThreadPoolExecutor(8) as pool:
        return dict(pool.map(run, [r for _, r in ref.iterrows()]))


def test_isochore_table_agrees_with_the_command_line(fluidcalc, recomputed, tmp_path):
    text = atlas_text()
    rows = re.findall(r"^\| ([\d, ]+) \| (H2O|CO2) \| ((?:[^|]+\|){7}) (\d+) \|$", text, re.M)
    assert rows, "no isochore table"
    labels = list(P_BANDS)
    checked = 0
    for codes, species, cells, missing in rows:
        code = int(codes.split(",")[0])
        if code not in (5, 6):
            continue
        (x, _, _), dev = recomputed[(code, species)]
        got = cli_isochore(fluidcalc, code, species, x, tmp_path)
        compared = {k: v for k, v in dev.items()}
        cells = [c.strip() for c in cells.split("|") if c.strip()]
        for label, cell in zip(labels, cells):
            lo, hi = P_BANDS[label]
            band = [(p, t) for (p, t) in compared if lo < p <= hi and got[(p, t)] is not None]
            valid = [k for k in band if compared[k][2]]
            use = valid or band
            where = "code %d %s %s kbar" % (code, species, label)
            if cell == "—":
                assert not use, where
                continue
            worst = largest([100 * (got[k] / k[0] - 1) for k in use])
            assert close_to_shown(cell.rstrip("*"), worst), (where, cell, worst)
            assert cell.endswith("*") == (not valid), where
            checked += 1
        assert int(missing) == sum(1 for k in compared if got[k] is None), (code, species)
    assert checked >= 14
