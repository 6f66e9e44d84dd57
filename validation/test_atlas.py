"""The accuracy atlas: the facts it states, pinned against the reference
data; its tables, ranking and recommended ranges recomputed by another path
(fluidcalc's command line, ln phi from ln f and the standard state) and held
to the digits shown; and the tool itself run on a few models."""

import csv
import io
import json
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
# The statuses whose values are a pure end member: codes 7 and 8 are pure CO2
# only where they assume it.
COUNTED = ("ok", "pure CO2 assumed")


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
    # The corrected reference: liquid water at 300 and 350 C (ln phi about -119 before, a spurious root).
    (6, "H2O", 0.0, (200, 10000), (300, 350), lambda d: np.abs(d).max() <= 0.02, "Haar water within 0.02 of the liquid"),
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
    """ln phi, V and the departures H, S, Cp of an end member at every
    reference point, through the command line: ln phi = ln f + ln(standard
    state) - ln P."""
    p0 = fluidsuite.models().loc[code, "standard_state_bar"][species]

    def run(p):
        cmd = [fluidcalc, "--code", str(code), "--p", "%r:%r:1" % (p, p), "--t", "573.15:1674:50",
               "--format", "csv", "--jobs", "1", "--quiet", "--derivatives"]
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
        ok = r["status"] in COUNTED and y >= 1 - 1e-9 and math.isfinite(lnf) and math.isfinite(v)
        caloric = tuple(float(r[k]) for k in ("h_res_j_per_mol", "s_res_j_per_mol_k", "cp_res_j_per_mol_k"))
        out[(p, tc)] = (lnf + math.log(p0) - math.log(p), v) + caloric if ok else None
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
    """{(p, t): (d ln phi, dV/V, validated, dH, dS, dCp)} of the points compared."""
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
                                                     r.within_validated_range == "yes",
                                                     m[2] - r.h_res_j_per_mol, m[3] - r.s_res_j_per_mol_k,
                                                     m[4] - r.cp_res_j_per_mol_k)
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


def parse_caloric_tables(text):
    """{(code, species): rows} of the tables "ΔH / ΔS / ΔCp of SPECIES"."""
    out, code, current = {}, None, None
    for line in text.splitlines():
        m = re.match(r"### Code (\d+):", line)
        if m:
            code = int(m.group(1))
            continue
        m = re.match(r"ΔH / ΔS / ΔCp of (H2O|CO2)", line)
        if m and code is not None:
            current = []
            out[(code, m.group(1))] = current
            continue
        if current is not None and line.startswith("| ") and not line.startswith("| P (kbar)"):
            cells = [c.strip() for c in line.strip("| ").split(" | ")]
            current.append((cells[0], cells[1:]))
        elif current is not None and not line.startswith("|") and line.strip():
            current = None
    return out


def test_caloric_tables_agree_with_the_command_line(recomputed):
    tables = parse_caloric_tables(atlas_text())
    assert set(tables) == set(recomputed)
    checked = 0
    for key, rows in tables.items():
        dev = recomputed[key][1]
        for label, cells in rows:
            lo, hi = P_BANDS[label]
            for (tlo, thi), cell in zip(T_BANDS, cells):
                inside = [v for (p, t), v in dev.items() if lo < p <= hi and tlo <= t <= thi and math.isfinite(v[3])]
                where = "code %d %s %s kbar %d-%d C" % (key[0], key[1], label, tlo, thi)
                if cell == "—":
                    assert not inside, where
                    continue
                dh, ds, dcp = cell.rstrip("*").split(" / ")
                for k, shown in ((3, dh), (4, ds), (5, dcp)):
                    assert close_to_shown(shown, largest([d[k] for d in inside])), where
                checked += 1
    assert checked > 0


def test_caloric_ranking_agrees_with_the_command_line(recomputed):
    regimes = {"below 2 kbar": lambda p, valid: valid and p <= 2000,
               "from 2 kbar to the validated limit": lambda p, valid: valid and p > 2000,
               "10 to 30 kbar (reference extrapolated)": lambda p, valid: p > 10000}
    lines = [l for l in atlas_text().splitlines() if l.startswith("- ΔH, ")]
    assert len(lines) == 6
    for line in lines:
        species, rest = line[len("- ΔH, "):].split(", ", 1)
        label, entries = rest.split(": ", 1)
        for entry in entries.split("; "):
            m = re.match(r"codes? ([\d, ]+) (\d+) J/mol \(\|ΔS\| ([\d.]+), \|ΔCp\| ([\d.]+)\)", entry)
            for code in (int(c) for c in m.group(1).split(", ")):
                dev = [d for (p, _), d in recomputed[(code, species)][1].items() if regimes[label](p, d[2])]
                for k, shown in ((3, m.group(2)), (4, m.group(3)), (5, m.group(4))):
                    assert close_to_shown(shown, max(abs(d[k]) for d in dev)), line


def test_volume_list_holds_at_the_points_it_names(fluidcalc, tmp_path):
    # Each code's worst point, through the command line: sum y vbar against V.
    rows = re.findall(r"^\| (\d+) \| ([\d.e+-]+) \| ([\d.]+) bar, ([\d.]+) °C, (x = [\d/.]+|its only composition) \| "
                      r"([\d.e+-]+|—) \|", atlas_text(), re.M)
    assert {int(r[0]) for r in rows} >= {0, 1, 3, 4, 6, 7, 16, 20, 23}
    setups = {19: ["--xs", "0.5"], 20: ["--xc", "0.05"]}
    for code, shown, p, t, x, in_range in rows:
        if in_range != "—":
            assert float(in_range) <= 1.05 * float(shown), code
        code = int(code)
        cmd = [fluidcalc, "--code", str(code), "--p", "%s:%s:1" % (p, p), "--t", "%r:%r:1" % (float(t) + KELVIN,
               float(t) + KELVIN), "--format", "csv", "--derivatives", "--jobs", "1"] + setups.get(code, [])
        if x.startswith("x = "):
            num, _, den = x[4:].partition("/")
            cmd += ["--x", repr(float(num) / float(den) if den else float(num))]
        done = subprocess.run(cmd, capture_output=True, text=True, cwd=tmp_path)
        assert done.returncode == 0, done.stderr
        r = next(csv.DictReader(io.StringIO(done.stdout)))
        total = sum(float(r["y_" + s]) * float(r["vbar_" + s]) for s in fluidsuite.SPECIES
                    if float(r["y_" + s]) > 0)
        e = abs(total / float(r["v_cm3_per_mol"]) - 1)
        assert abs(e - float(shown)) <= 0.051 * float(shown), (code, e, shown)
        # Saxena & Fei's volume is its ln f's derivative; MRK's with its own gas constant.
        if code == 3:
            assert e < 1e-12
        elif code in (0, 23):
            assert e < 4e-7
        else:
            assert e > 1e-6, code


def test_the_tool_on_a_few_models(tmp_path):
    env = dict(os.environ)
    done = subprocess.run([sys.executable, str(HERE / "atlas.py"), "--subset", "--out", str(tmp_path)],
                          capture_output=True, text=True, env=env, timeout=600)
    assert done.returncode == 0, done.stderr
    text = (tmp_path / "accuracy.md").read_text()
    for code in (0, 5, 6):
        assert "### Code %d:" % code in text
    for name in ("code00_H2O.png", "code05_CO2.png", "code06_H2O.png", "panel.png", "caloric.png", "deviations.csv"):
        assert (tmp_path / "atlas" / name).stat().st_size > 0
    points = pd.read_csv(tmp_path / "atlas" / "deviations.csv")
    assert set(points.code) == {0, 5, 6}
    # Code 6's water is a vapour at 100 bar and 300 C, where water is a liquid.
    assert ("code 6, H2O: on another branch than the reference at 100 bar 300 °C: V 290.7 cm³/mol against 25.2, "
            "a vapour where water is a liquid; the result says so (a notice)") in text
    assert "## Mixtures" in text and "## Buffers" not in text  # the subset has no code 8
    assert "ΔH / ΔS / ΔCp of H2O" in text and "## Volume and fugacity" in text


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



def run_csv(fluidcalc, args, workdir):
    done = subprocess.run([fluidcalc, *args, "--format", "csv", "--jobs", "1", "--quiet"], capture_output=True,
                          text=True, cwd=workdir)
    assert done.returncode == 0, done.stderr
    return list(csv.DictReader(io.StringIO(done.stdout)))


def test_other_branches_carry_the_librarys_notice(fluidcalc, tmp_path):
    # Each end member the atlas finds on another branch than water's stable
    # phase says so in its result, through the command line too; none of the
    # points the atlas compares does.
    text = atlas_text()
    found = re.findall(r"^- codes? ([\d, ]+), H2O: on another branch than the reference at (\d+) bar (\d+) °C: "
                       r"V [\d.]+ cm³/mol against [\d.]+, (a vapour where water is a liquid|a liquid where water is a "
                       r"vapour); the result says so", text, re.M)
    assert ("6", "100", "300", "a vapour where water is a liquid") in found
    for codes, p, tc, kind in found:
        for code in codes.split(", "):
            x = "1/3" if code == "16" else "0"
            row = run_csv(fluidcalc, ["--code", code, "--x", "0.3333333333333333" if x == "1/3" else x,
                                      "--p", "%s:%s:1" % (p, p), "--t", "%r:%r:1" % (int(tc) + KELVIN, int(tc) + KELVIN)],
                          tmp_path)[0]
            texts = json.loads(row["notices"]) if row["notices"] else []  # the CSV field: a JSON array
            assert any(t.startswith(kind + ": code %s gives V" % code) for t in texts), (code, p, tc, texts)
    points = pd.read_csv(ROOT / "docs" / "atlas" / "deviations.csv", keep_default_na=False)
    compared = points[(points.species == "H2O") & (points.compared.astype(str) == "True")]
    assert not compared.notices.str.contains("where water is a").any()


def atlas_tables(text, heading):
    """{title line: rows} of the tables under a section of the atlas."""
    section = text.split("## " + heading + "\n", 1)[1].split("\n## ", 1)[0]
    out, title = {}, None
    for line in section.splitlines():
        if line.endswith(":") and not line.startswith("|"):
            title = line[:-1]
        elif line.startswith("| ") and title and not line.startswith("| code") and not line.startswith("| T (") \
                and not line.startswith("|  |"):
            out.setdefault(title, []).append([c.strip() for c in line.strip("| ").split(" | ")])
    return out


def shown(text):
    return float(text.replace("−", "-"))


def test_mixtures_agree_with_the_command_line(fluidcalc, tmp_path):
    # gamma = phi(mixture)/phi(pure), recomputed from the CSV's ln f of the
    # mixture and of the pure fluids.
    tables = atlas_tables(atlas_text(), "Mixtures")
    temps = (600, 700, 800, 900, 1000)
    checked = 0
    for title, rows in tables.items():
        m = re.match(r"X\(CO2\) ([\d.]+), (\d+) kbar", title)
        if not m:
            continue
        x, p = float(m.group(1)), int(m.group(2)) * 1000
        for row in rows:
            code = row[0].split(", ")[0]
            got = {}
            for xx in (x, 0.0, 1.0):
                for r in run_csv(fluidcalc, ["--code", code, "--x", repr(xx), "--p", "%d:%d:1" % (p, p),
                                             "--t", "873.15:1273.15:100"], tmp_path):
                    got[(xx, round(float(r["t_kelvin"]) - KELVIN))] = (float(r["lnf_H2O"]), float(r["lnf_CO2"]))
            for tc, cell in zip(temps, row[1:]):
                gw, gc = cell.split(" / ")
                w = math.exp(got[(x, tc)][0] - math.log(1 - x) - got[(0.0, tc)][0])
                c = math.exp(got[(x, tc)][1] - math.log(x) - got[(1.0, tc)][1])
                assert close_to_shown(gw.replace("−", "-"), w) and close_to_shown(gc.replace("−", "-"), c), \
                    (title, code, tc, cell, w, c)
                checked += 1
    assert checked >= 3 * 2 * 5 * 4
    # What the issue was about: the hybrids mix as MRK does, below 1 at 5 kbar, 800 C, X(CO2) 0.3, where
    # Kerrick & Jacobs and CORK are above 1.
    row = {r[0]: r[3] for r in tables["X(CO2) 0.3, 5 kbar"]}
    hybrids = next(k for k in row if "2" in k.split(", ") and "6" in k.split(", "))
    assert all(shown(v) < 1 for v in row[hybrids].split(" / "))
    assert all(shown(v) > 1 for v in row["1"].split(" / ") + row["5"].split(" / "))


FMQ_FROST_1991 = {"alpha": (-26455.3, 10.344, 0.092), "beta": (-25096.3, 8.735, 0.110)}


def test_buffers_agree_with_the_command_line(fluidcalc, tmp_path):
    # log10 f(O2) of buffers 1, 2, code 9 and code 10 at X(O) = 1/3 from the
    # CSV's ln_fo2, against FMQ (Frost 1991, alpha quartz below 573 C).
    tables = atlas_tables(atlas_text(), "Buffers")
    assert set(tables) == {"2 kbar", "5 kbar", "10 kbar"}
    ln10 = math.log(10)
    for title, rows in tables.items():
        p = int(title.split()[0]) * 1000

        def values(*args):
            out = {}
            for r in run_csv(fluidcalc, [*args, "--p", "%d:%d:1" % (p, p), "--t", "573.15:1273.15:100"], tmp_path):
                v = float(r["ln_fo2"]) / ln10 if r["status"] in COUNTED else float("nan")
                out[round(float(r["t_kelvin"]) - KELVIN)] = (v, r["status"])
            return out

        b1, b2 = values("--code", "8", "--buffer", "1"), values("--code", "8", "--buffer", "2")
        m9, m10 = values("--code", "9"), values("--code", "10", "--x", repr(1 / 3))
        for row in rows:
            tc = int(row[0])
            a, b, c = FMQ_FROST_1991["alpha" if tc < 573 else "beta"]
            q = a / (tc + KELVIN) + b + c * (p - 1) / (tc + KELVIN)
            assert close_to_shown(row[1].replace("−", "-"), q), (title, row)
            for cell, want in zip(row[2:7], (b1[tc][0] - q, b2[tc][0] - q, m9[tc][0] - q, m10[tc][0] - q,
                                             b2[tc][0] - m9[tc][0])):
                if cell == "—":
                    assert not math.isfinite(want), (title, row)
                else:
                    assert close_to_shown(cell.replace("−", "-"), want), (title, row, cell, want)
            assert row[7] == b2[tc][1], (title, row)
    # Buffer 2 lies above the suite's own maximum-H2O fluid, further with temperature.
    above = [shown(r[6]) for r in tables["2 kbar"]]
    assert above[0] == pytest.approx(0.45, abs=0.01) and above[-1] == pytest.approx(4.9, abs=0.05)
    assert all(b > a for a, b in zip(above, above[1:]))
