import io
import json
import math
import os
import pathlib
import re
import resource
import struct
import subprocess
import sys
import threading
import time
import tracemalloc
import warnings

import numpy as np
import pandas as pd
import pytest

import fluidsuite

# Every code with choices that reach its main paths, and a composition.
CODES = [
    (0, {}, 0.3), (1, {}, 0.3), (2, {}, 0.3), (3, {}, 0.3), (4, {}, 1.0), (5, {}, 0.3), (6, {}, 0.3),
    (7, {}, 1.0), (8, {"buffer": 1, "offset": -2}, 1.0), (9, {}, 1.0), (10, {"graphite_activity": 0.5}, 1 / 3),
    (11, {"dependent": True}, 0.4), (12, {"sulphur_buffer": 3, "log_fs2": -2}, 0.4), (13, {}, 0.3), (15, {}, 0.3),
    (16, {}, 0.6), (17, {"sulphur_buffer": 2, "fe_s": 0.9}, 0.3), (18, {}, 0.3), (19, {"xs": 0.3}, 0.4),
    (20, {"xc": 0.05}, 0.3), (21, {}, 0.3), (22, {}, 0.3), (23, {}, 0.3),
]

FLAG = {"buffer": "--buffer", "fo2": "--fo2", "offset": "--offset", "graphite_activity": "--graphite-activity",
        "sulphur_buffer": "--sulphur-buffer", "fe_s": "--fe-s", "log_fs2": "--log-fs2", "xs": "--xs", "xc": "--xc"}


def flags(code, setup, x):
    args = ["--code", str(code), "--x", repr(x)]
    for k, v in setup.items():
        if k == "dependent":
            args += ["--dependent", "h2,o2" if v else "h2o,co2"]
        else:
            args += [FLAG[k], repr(v)]
    return args


def bits(a):
    return np.asarray(a, dtype=np.float64).view(np.uint64)


def same(a, b):
    a, b = np.asarray(a, dtype=np.float64), np.asarray(b, dtype=np.float64)
    return np.array_equal(np.isnan(a), np.isnan(b)) and np.array_equal(bits(np.where(np.isnan(a), 0, a)),
                                                                         bits(np.where(np.isnan(b), 0, b)))


def quiet(fn, *args, **kwargs):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        return fn(*args, **kwargs)


@pytest.mark.parametrize("code,setup,x", CODES, ids=[str(c[0]) for c in CODES])
def test_values_are_the_librarys_bit_for_bit(code, setup, x, fluidcalc, tmp_path):
    # fluidcalc --format csv writes the library's results in exact text.
    slow = code in (4, 19, 20, 21)
    p, t = ("1000:6000:5000", "900:1100:200") if slow else ("500:20500:5000", "400:1300:300")
    subprocess.run([fluidcalc, *flags(code, setup, x), "--p", p, "--t", t, "--format", "csv", "-o", "out.csv",
                    "--jobs", "1"], cwd=tmp_path, check=True, capture_output=True)
    want = pd.read_csv(tmp_path / "out.csv", keep_default_na=False, na_values=["NaN"], float_precision="round_trip")
    got = quiet(fluidsuite.Fluid(code, **setup).evaluate, want["p_bar"].to_numpy(), want["t_kelvin"].to_numpy(), x)
    assert list(got.columns) == list(want.columns)
    for column in fluidsuite.COLUMNS:
        if column in ("status", "notices"):
            continue
        assert same(got[column], want[column]), column
    assert list(got["status"].astype(str)) == list(want["status"])
    # The CSV field: a JSON array of a node's notices, or nothing.
    for w, g in zip(want["notices"], got["notices"]):
        texts = json.loads(w) if w else []
        assert ["".join(t.split()) for t in texts] == ["".join(t.split()) for t in g]


@pytest.mark.parametrize("code,setup,x", CODES, ids=[str(c[0]) for c in CODES])
def test_derivatives_are_the_librarys_bit_for_bit(code, setup, x, fluidcalc, tmp_path):
    # fluidcalc --derivatives writes them in exact text too; asking changes no other column.
    p, t = ("1000:6000:5000", "900:1100:200") if code in (4, 19, 20, 21) else ("500:20500:10000", "400:1300:450")
    subprocess.run([fluidcalc, *flags(code, setup, x), "--p", p, "--t", t, "--format", "csv", "-o", "out.csv",
                    "--jobs", "1", "--derivatives"], cwd=tmp_path, check=True, capture_output=True)
    want = pd.read_csv(tmp_path / "out.csv", keep_default_na=False, na_values=["NaN"], float_precision="round_trip")
    fluid = fluidsuite.Fluid(code, **setup)
    got = quiet(fluid.evaluate, want["p_bar"].to_numpy(), want["t_kelvin"].to_numpy(), x, derivatives=True)
    plain = quiet(fluidsuite.Fluid(code, **setup).evaluate, want["p_bar"].to_numpy(), want["t_kelvin"].to_numpy(), x)
    assert list(got.columns) == list(want.columns)
    assert list(got.columns) == list(fluidsuite.COLUMNS[:-1] + fluidsuite.DERIVATIVE_COLUMNS + ("notices",))
    for column in fluidsuite.DERIVATIVE_COLUMNS:
        assert same(got[column], want[column]), column
    for column in fluidsuite.COLUMNS:
        if column not in ("status", "notices"):
            assert same(got[column], plain[column]), column
    given = fluidsuite.models().loc[code, "derivatives"]
    ok = got.status == "ok"
    assert ok.any()
    for name in ("z", "h_res_j_per_mol", "cp_res_j_per_mol_k"):
        assert np.isfinite(got[name][ok]).all() == (name in given), name


def test_derivatives_on_threads_and_in_a_grid():
    p, t, x = random_points(20_000, 5)
    for code, setup in ((6, {}), (8, {"buffer": 1, "offset": -2})):
        one = quiet(fluidsuite.Fluid(code, **setup).evaluate, p, t, x, derivatives=True)
        eight = quiet(fluidsuite.Fluid(code, **setup).evaluate, p, t, x, threads=8, derivatives=True)
        assert_same_frames(one, eight)
    g = quiet(fluidsuite.grid, 5, (1000, 9000, 2000), (700, 1300, 100), 0.3, jobs=4, derivatives=True)
    e = quiet(fluidsuite.Fluid(5).evaluate, g.p_bar.to_numpy(), g.t_kelvin.to_numpy(), 0.3, derivatives=True)
    for column in fluidsuite.DERIVATIVE_COLUMNS:
        assert same(g[column], e[column]), column


def test_derivatives_in_chunks_and_on_isochores():
    p, t, x = random_points(3000, 9)
    whole = quiet(fluidsuite.Fluid(1).evaluate, p, t, x, derivatives=True)
    parts = pd.concat(quiet(lambda: list(fluidsuite.Fluid(1).evaluate_chunks(p, t, x, chunk=700, derivatives=True))))
    assert_same_frames(whole, parts)
    # An isochore's derivatives are evaluate's at the pressure found; none where none is found.
    fluid = fluidsuite.Fluid(22)
    iso = quiet(fluid.isochore, np.linspace(500, 1300, 40), 0.3, density_g_cm3=[[0.6], [1.1], [-1]], threads=3,
                derivatives=True)
    ok = iso.status == "ok"
    assert ok.sum() >= 60 and (iso.status[~ok] != "ok").all()
    at = quiet(fluidsuite.Fluid(22).evaluate, iso.p_bar[ok].to_numpy(), iso.t_kelvin[ok].to_numpy(), 0.3,
               derivatives=True)
    for column in fluidsuite.DERIVATIVE_COLUMNS:
        assert same(iso[column][ok], at[column]), column
        assert iso[column][~ok].isna().all(), column
    assert list(iso.columns) == list(fluidsuite.COLUMNS[:-1] + fluidsuite.DERIVATIVE_COLUMNS + ("notices",))


def test_frame_shape_broadcasting_and_warnings():
    cork = fluidsuite.Fluid(5)
    frame = cork.evaluate([[1000], [2000]], [800, 900, 1000], 0.3)
    assert frame.shape == (6, len(fluidsuite.COLUMNS))
    assert list(frame.columns) == list(fluidsuite.COLUMNS)
    assert list(frame["p_bar"]) == [1000, 1000, 1000, 2000, 2000, 2000]
    assert list(frame["t_kelvin"]) == [800, 900, 1000] * 2
    assert list(frame["status"].cat.categories) == ["ok", "not converged", "no composition", "outside the model",
                                                    "stopped", "no root", "pure CO2 assumed"]
    assert (frame["status"] == "ok").all()
    assert frame["notices"].map(lambda n: n == ()).all()
    assert (frame["y_H2O"] == 0.7).all() and frame["lnf_CO"].isna().all()
    assert np.allclose(frame["lnf_H2O"], np.log(frame["phi_H2O"] * frame["y_H2O"] * frame["p_bar"]))
    scalar = cork.evaluate(10000, 1000, 0.3)
    assert len(scalar) == 1
    # Each distinct notice once: Saxena & Fei below 5 kbar at every point, and
    # outside its recommended range for water (from 4 kbar) at all but the last.
    with pytest.warns(fluidsuite.FluidWarning) as caught:
        sf = fluidsuite.Fluid(3).evaluate(np.linspace(1000, 4000, 7), 1000, 0.0)
    assert [str(w.message) for w in caught] == [
        "this version of saxfei is invalid at pressures less than 5000 bars.",
        "outside the recommended range of code 3 for H2O: 4000 to 10000 bar, 723.15 to 1273.15 K "
        "(ln phi within 0.05 of IAPWS-95)"]
    assert sf["notices"].map(len).tolist() == [2] * 6 + [1]


def test_failed_points_are_rows_not_exceptions():
    frame = quiet(fluidsuite.Fluid(4).evaluate, [100, 2000, -5], [290, 800, 800])
    assert list(frame["status"].astype(str)) == ["stopped", "ok", "outside the model"]
    assert frame.loc[0, ["y_CO2", "lnf_CO2", "v_cm3_per_mol"]].isna().all()
    assert "too many iterations in brvol" in frame.loc[0, "notices"][-1]
    assert frame.loc[1, "lnf_CO2"] == pytest.approx(8.188, abs=5e-4)
    # A NaN fraction is never ok.
    many = quiet(fluidsuite.Fluid(15).evaluate, 2000, np.linspace(400, 1400, 41), 0.3)
    assert not (many["y_H2O"].isna() & (many["status"] == "ok")).any()


def test_setups_as_keyword_arguments():
    with pytest.raises(TypeError, match="unknown setup choice bufer"):
        fluidsuite.Fluid(8, bufer=1)
    with pytest.raises(ValueError, match="takes X.CO2.: give x"):
        fluidsuite.Fluid(5).evaluate(1000, 800)
    a = fluidsuite.Fluid(8, buffer=3, fo2=-20, dependent="h2,o2").evaluate(2000, 900)
    b = fluidsuite.Fluid(8, buffer=3, fo2=-20, dependent=True).evaluate(2000, 900)
    assert same(a["ln_fo2"], b["ln_fo2"]) and a.loc[0, "ln_fo2"] == -20 * 2.3025851249694824
    assert fluidsuite.Fluid(5.0).code == 5 and fluidsuite.Fluid(np.int64(8), buffer=np.int32(1)).code == 8
    table = fluidsuite.models()
    assert list(table.index) == list(range(24))
    assert table.loc[12, "choices"] == ["sulphur_buffer", "fe_s", "log_fs2", "dependent", "graphite_activity"]
    assert "Holland" in table.loc[5, "citation"] and not table.loc[14, "has_model"]
    assert table.loc[9, "fit_range"] == (500, 30000, 523.15, 1273.15) and table.loc[5, "fit_range"] is None


NAN = float("nan")
# (code, setup, exception, message): every choice checked for its type, its
# domain and NaN, the message naming the choice, the value and what it takes.
BAD_SETUPS = [
    (5.7, {}, ValueError, "EoS code 5.7 is not a whole number: the codes are 0 to 23"),
    (24, {}, ValueError, "EoS code 24 is not one of 0 to 23"),
    (-1, {}, ValueError, "EoS code -1 is not one of 0 to 23"),
    (14, {}, ValueError, r"EoS code 14 \(EoS Birch & Feeblebop \(1993\)\) has no model"),
    ("5", {}, TypeError, "code takes a whole number 0 to 23, not str '5'"),
    (8, {"buffer": "2"}, TypeError, "buffer takes a whole number 1 to 5, not str '2'"),
    (8, {"buffer": 2.5}, ValueError, "buffer takes a whole number 1 to 5, not 2.5"),
    (8, {"buffer": 6}, ValueError, r"buffer takes 1 to 5 \(1 aQFM, 2 maximum H2O, .*\), not 6"),
    (7, {"offset": NAN}, ValueError, "offset takes a finite number of log10 units, not NaN"),
    (7, {"offset": "1"}, TypeError, "offset takes a number of log10 units, not str '1'"),
    (8, {"buffer": 3, "fo2": float("inf")}, ValueError, "fo2 takes log10 f.O2., a finite number, not Infinity"),
    (8, {"buffer": 5, "buffer_equation": [1, 2]}, ValueError, r"buffer_equation takes five numbers a, b, c, d, e, not \[1, 2\]"),
    (8, {"buffer": 5, "buffer_equation": [1, NAN, 3, 4, 5]}, ValueError,
     "buffer_equation takes five finite numbers a, b, c, d, e, not 1, NaN, 3, 4, 5"),
    (8, {"buffer": 5, "buffer_equation": "12345"}, TypeError, "buffer_equation takes five numbers"),
    (8, {"dependent": 1}, TypeError, "dependent takes True or False"),
    (8, {"dependent": "yes"}, ValueError, "dependent takes"),
    (10, {"graphite_activity": 2}, ValueError,
     r"graphite_activity takes the activity of graphite, above 0 and at most 1 \(1 pure graphite\), not 2"),
    (10, {"graphite_activity": 0}, ValueError, "graphite_activity takes the activity of graphite"),
    (10, {"graphite_activity": NAN}, ValueError, "graphite_activity takes .*, not NaN"),
    (12, {"sulphur_buffer": 4}, ValueError, r"sulphur_buffer takes 1 to 3 \(.*\), not 4"),
    (17, {"sulphur_buffer": 2, "fe_s": 1.2}, ValueError,
     "fe_s takes the atomic Fe/S of pyrrhotite, above 0 and at most 1.0038, not 1.2"),
    (12, {"sulphur_buffer": 3, "log_fs2": NAN}, ValueError, "log_fs2 takes log10 f.S2., a finite number, not NaN"),
    (19, {"xs": 1.5}, ValueError, r"xs takes X\(S\) = n\(S\)/\(n\(S\) \+ n\(C\)\), a number from 0 to 1, not 1.5"),
    (19, {"xs": NAN}, ValueError, "xs takes .*, not NaN"),
    (20, {"xc": -1}, ValueError, r"xc takes X\(C\) = n\(C\)/N, a number from 0 to 1, not -1"),
    (20, {"xc": None}, ValueError, "EoS code 20 needs xc"),
    (0, {"buffer": 3}, ValueError, "buffer is not a choice of EoS code 0"),
]


@pytest.mark.parametrize("code,setup,error,message", BAD_SETUPS, ids=[m[:40] for _, _, _, m in BAD_SETUPS])
def test_bad_setups_are_refused_when_made(code, setup, error, message):
    with pytest.raises(error, match="^" + message):
        fluidsuite.Fluid(code, **setup)


def test_bad_calls_say_what_the_command_line_says():
    cork = fluidsuite.Fluid(5)
    for threads, error, message in ((0, ValueError, "threads takes a whole number 1 or more, not 0"),
                                    (-2, ValueError, "threads takes a whole number 1 or more, not -2"),
                                    (2.0, TypeError, "threads takes a whole number 1 or more, not float 2.0")):
        with pytest.raises(error, match="^" + message + "$"):
            cork.evaluate(1000, 1000, 0.3, threads=threads)
    cases = [
        (dict(p=(1000, 5000), t=(600, 1000, 100)), ValueError, r"p takes \(MIN, MAX, STEP\), three numbers in bar, not \(1000, 5000\)"),
        (dict(p=1000, t=(600, 1000, 100)), TypeError, r"p takes \(MIN, MAX, STEP\), three numbers in bar, not int 1000"),
        (dict(p=(1000, 5000, 1000), t=(600, "1000", 100)), TypeError, r"t takes \(MIN, MAX, STEP\), three numbers in K, not str '1000'"),
        (dict(p=(1000, 5000, 0), t=(600, 1000, 100)), ValueError, "p has no nodes: the step must be positive and MAX not below MIN"),
        (dict(p=(1000, 5000, -10), t=(600, 1000, 100)), ValueError, "p has no nodes: the step must be positive and MAX not below MIN"),
        (dict(p=(1000, 5000, 1000), t=(1000, 600, 100)), ValueError, "t has no nodes: the step must be positive and MAX not below MIN"),
        (dict(p=(1000, 5000, 1000), t=(0, 1000, 100)), ValueError, "t has no nodes: temperatures must be above 0"),
        (dict(p=(-1000, 5000, 1000), t=(600, 1000, 100)), ValueError, "p has no nodes: pressures must be above 0"),
        (dict(p=(1, 1e300, 1e-300), t=(600, 1000, 100)), ValueError, "p has too many nodes: at most 2147483647"),
        (dict(p=(1000, 5000, 1000), t=(600, 1000, 100), x=30), ValueError,
         "x takes a number from 0 to 1, the code's composition variable, not 30.0"),
        (dict(p=(1000, 5000, 1000), t=(600, 1000, 100), jobs=0), ValueError, "jobs takes a whole number 1 or more, not 0"),
    ]
    for kwargs, error, message in cases:
        with pytest.raises(error, match="^" + message + "$"):
            fluidsuite.grid(5, **{"x": 0.3, **kwargs})


def test_statuses_that_are_not_the_models_answer():
    assert fluidsuite.STATUSES == ("ok", "not converged", "no composition", "outside the model", "stopped",
                                   "no root", "pure CO2 assumed")
    # A composition outside 0 to 1 is never clamped into one.
    r = quiet(fluidsuite.Fluid(5).evaluate, 2000, 1000, [30, -0.2, 0.3])
    assert list(r["status"].astype(str)) == ["outside the model"] * 2 + ["ok"]
    assert list(r.loc[0, "notices"]) == ["the composition x = 30 is outside 0 to 1 (X(CO2) of code 5)"]
    assert r.loc[0, ["y_CO2", "lnf_CO2"]].isna().all() and r.loc[0, "x"] == 30
    # Code 9 below its fits' range, as its menu names it.
    low = quiet(fluidsuite.Fluid(9).evaluate, [1, 100, 2000], 1073.15)
    assert list(low["status"].astype(str)) == ["outside the model"] * 2 + ["ok"]
    assert list(low.loc[0, "notices"]) == ["outside the range of code 9's fits: 500 to 30000 bar, 523.15 to 1273.15 K "
                                           "(250 to 1000 C)"]
    assert np.isnan(low.loc[0, "lnf_H2O"]) and abs(low.loc[2, "lnf_H2O"]) < 20
    # Codes 7 and 8 where the buffer is beyond graphite saturation.
    co2 = quiet(fluidsuite.Fluid(8).evaluate, 2000, [700, 1073.15])
    assert list(co2["status"].astype(str)) == ["ok", "pure CO2 assumed"]
    assert co2.loc[1, "y_CO2"] == 1 and np.isfinite(co2.loc[1, "lnf_CO2"])
    # Every ln f on 1 bar, code 6's Haar water too.
    haar = fluidsuite.Fluid(6).evaluate([1, 2000], 1000, 0)
    assert np.allclose(haar["lnf_H2O"], np.log(haar["phi_H2O"] * haar["p_bar"]), rtol=0, atol=1e-12)
    assert (fluidsuite.models()["standard_state"] == "1 bar").all()


def test_one_fluid_shared_by_threads():
    # Crashed the interpreter: the threads' calls now take turns on the fluid.
    p, t, x = random_points(20_000, 4)
    for code, setup in ((5, {}), (16, {}), (12, {"sulphur_buffer": 3, "log_fs2": -2})):
        n = 20_000 if code != 12 else 2_000
        want = quiet(fluidsuite.Fluid(code, **setup).evaluate, p[:n], t[:n], x[:n])
        shared = fluidsuite.Fluid(code, **setup)
        got = [None] * 6

        def work(k):
            got[k] = quiet(shared.evaluate, p[:n], t[:n], x[:n], threads=1 + k % 2 * 3)

        threads = [threading.Thread(target=work, args=(k,)) for k in range(6)]
        for th in threads:
            th.start()
        for th in threads:
            th.join()
        for frame in got:
            assert_same_frames(frame, want)


INTERRUPTED_CALL = r"""
import json, os, signal, sys, threading, time, warnings
import numpy as np
import fluidsuite

warnings.simplefilter("ignore", fluidsuite.FluidWarning)
how, workers = sys.argv[1], int(sys.argv[2])
code, setup = (21, {}) if how == "isochore" else (20, {"xc": 0.05})
fluid = fluidsuite.Fluid(code, **setup)
n = 20000 if how != "isochore" else 100000  # minutes of work
rng = np.random.default_rng(7)
p, t = rng.uniform(2000, 20000, n), rng.uniform(800, 1300, n)
source = open(fluidsuite.__file__).read().splitlines()
callee = {"evaluate": "self._fluid.evaluate_into(", "isochore": "self._fluid.isochore_into(", "grid": "_fs.grid("}[how]
call = [k + 1 for k, line in enumerate(source) if callee in line]
main = threading.main_thread().ident
tasks = lambda: len(os.listdir("/proc/self/task"))
before = tasks()
sent = []

def in_the_call():
    frame = sys._current_frames().get(main)
    return frame is not None and frame.f_code.co_filename == fluidsuite.__file__ and frame.f_lineno in call

def interrupt():
    # Ctrl-C once the main thread is seen inside the model's call three times running.
    seen = 0
    while seen < 3:
        seen = seen + 1 if in_the_call() else 0
        time.sleep(0.02)
    sent.append(time.monotonic())
    os.kill(os.getpid(), signal.SIGINT)

sender = threading.Thread(target=interrupt)
sender.start()
interrupted = False
try:
    if how == "evaluate":
        fluid.evaluate(p, t, 0.3, threads=workers)
    elif how == "isochore":
        fluid.isochore(t, 0.3, v_cm3_per_mol=22.0, threads=workers)
    else:
        fluidsuite.grid(20, p=(2000, 20000, 180), t=(800, 1300, 5), x=0.3, jobs=workers, **setup)
except KeyboardInterrupt:
    interrupted = True
late = time.monotonic() - sent[0]
sender.join()
again = fluid.evaluate(p[:3], t[:3], 0.3)
fresh = fluidsuite.Fluid(code, **setup).evaluate(p[:3], t[:3], 0.3)
print(json.dumps({"interrupted": interrupted, "late": late, "threads_before": before, "threads_after": tasks(),
                  "usable": bool(again.drop(columns="notices").equals(fresh.drop(columns="notices")))}))
"""


@pytest.mark.parametrize("how,workers", [("evaluate", 1), ("evaluate", 4), ("isochore", 1), ("isochore", 4),
                                         ("grid", 1), ("grid", 4)])
def test_ctrl_c_stops_a_call(how, workers, tmp_path):
    # Minutes of work, interrupted as soon as it runs: a KeyboardInterrupt from
    # inside the call, no thread left over, the fluid as good as a fresh one.
    # (Ignored before until the call ended: the timeout.)
    script = tmp_path / "interrupted.py"
    script.write_text(INTERRUPTED_CALL)
    done = subprocess.run([sys.executable, str(script), how, str(workers)], capture_output=True, text=True,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    out = json.loads(done.stdout)
    assert out["interrupted"]
    assert out["threads_after"] == out["threads_before"]
    assert out["usable"]


def random_points(n, seed):
    rng = np.random.default_rng(seed)
    return np.exp(rng.uniform(np.log(100), np.log(30000), n)), rng.uniform(500, 1400, n), rng.uniform(0, 1, n)


def assert_same_frames(a, b):
    assert list(a.columns) == list(b.columns)
    for column in a.columns:
        if column == "status":
            assert list(a[column]) == list(b[column])
        elif column == "notices":
            assert list(a[column]) == list(b[column])
        else:
            assert same(a[column], b[column]), column


def test_threads_give_the_results_of_one_thread():
    p, t, x = random_points(100_000, 1)
    for code, setup, n in ((0, {}, 100_000), (5, {}, 100_000), (16, {}, 100_000),
                           (8, {"buffer": 1, "offset": -2}, 25_000)):
        one = quiet(fluidsuite.Fluid(code, **setup).evaluate, p[:n], t[:n], x[:n])
        eight = quiet(fluidsuite.Fluid(code, **setup).evaluate, p[:n], t[:n], x[:n], threads=8)
        assert_same_frames(one, eight)


def test_threads_of_a_model_that_remembers_the_point_before():
    # Code 4 reports its composition reset once in a fluid's life: on threads
    # at one composition as on a grid, in order on one thread otherwise.
    p, t, _ = random_points(5_000, 3)
    for xs in (np.full(5_000, 0.5), np.full(5_000, 1.0), np.where(np.arange(5_000) % 7 == 0, 1.0, 0.3)):
        one, eight = fluidsuite.Fluid(4), fluidsuite.Fluid(4)
        for part in (slice(0, 3_000), slice(3_000, 4_000)):
            assert_same_frames(quiet(one.evaluate, p[part], t[part], xs[part]),
                               quiet(eight.evaluate, p[part], t[part], xs[part], threads=8))
        # What the fluid remembers after the calls.
        assert_same_frames(quiet(one.evaluate, p[4_000:], t[4_000:], 0.5),
                           quiet(eight.evaluate, p[4_000:], t[4_000:], 0.5, threads=8))


def test_the_gil_is_released_while_computing():
    p, t, x = random_points(200_000, 2)
    done = threading.Event()
    ticks = 0

    def work():
        quiet(fluidsuite.Fluid(6).evaluate, p, t, x)
        done.set()

    worker = threading.Thread(target=work)
    worker.start()
    while not done.is_set():
        ticks += 1
        time.sleep(0.001)
    worker.join()
    assert ticks > 20  # this thread ran while the other computed


def test_grid_equals_zizeriza_out_to_every_printed_digit(fluidcalc, tmp_path):
    code, setup, x = 12, {"sulphur_buffer": 3, "log_fs2": -2}, 0.4
    subprocess.run([fluidcalc, *flags(code, setup, x), "--p", "1000:9000:2000", "--t", "700:1300:100", "--quiet"],
                   cwd=tmp_path, check=True, capture_output=True)
    got = quiet(fluidsuite.grid, code, p=(1000, 9000, 2000), t=(700, 1300, 100), x=x, **setup)
    read = fluidsuite.read_result(tmp_path / "zizeriza.out")
    assert got.attrs["grid"] == {**read.attrs["grid"], "dt": 100.0, "dp": 2000.0}
    file_columns = [c for c in read.columns if c not in fluidsuite.COLUMNS]
    assert file_columns == ["p(bar)", "T(C)", "ln(fO2)", "X(O)", "y(H2O)", "y(CO2)", "y(CO)", "y(CH4)", "y(H2)",
                            "y(H2S)", "y(O2)", "y(SO2)", "y(COS)"]
    assert list(got.columns) == list(read.columns)
    for column in file_columns:
        printed = [float("%.6g" % v) if math.isfinite(v) else v for v in got[column]]
        assert same(printed, read[column]), column
    assert same(got["p_bar"], read["p_bar"]) and same(got["t_kelvin"], read["t_kelvin"])
    # The grid's own values: those of a fluid evaluated node by node.
    again = quiet(fluidsuite.Fluid(code, **setup).evaluate, got["p_bar"], got["t_kelvin"], x)
    assert_same_frames(got[list(fluidsuite.COLUMNS)], again)


def test_read_result_of_a_stopped_run_with_a_torn_row(tmp_path):
    rows = [" 1000.00      326.850      0.00000     0.481481      0.00000      0.00000      0.00000     ",
            " 2000.00      326.850      0.00000     0.100000-119  NaN          ******       0.00000     "]
    text = ("           3\n    100.000000000000        1000.00000000000        600.000000000000     \n"
            "    1000.00000000000     \n            2           2\n" + "\n".join(rows) + "\n 3000.00      32")
    path = tmp_path / "zizeriza.out"
    path.write_text(text)
    frame = fluidsuite.read_result(path)
    assert len(frame) == 2 and frame.attrs["grid"]["np"] == 2
    assert list(frame["p_bar"]) == [1000.0, 2000.0] and list(frame["t_kelvin"]) == [600.0, 600.0]
    assert frame.loc[1, "X(O)"] == 1e-120 and frame["x_o"].tolist()[1] == 1e-120
    assert frame["y_H2O"].isna().all() and frame["status"].isna().all()


def _result_file(fluidcalc, tmp_path):
    # A code-0 grid of 2 temperatures x 3 pressures, as fluidcalc writes it.
    subprocess.run([fluidcalc, "--code", "0", "--x", "0.3", "--p", "1000:3000:1000", "--t", "600:700:100", "--quiet"],
                   cwd=tmp_path, check=True, capture_output=True)
    return (tmp_path / "zizeriza.out").read_bytes()


def test_read_result_keeps_a_whole_last_row_and_skips_a_byte_order_mark(fluidcalc, tmp_path):
    text = _result_file(fluidcalc, tmp_path)
    whole = fluidsuite.read_result(tmp_path / "zizeriza.out")
    assert len(whole) == 6 and list(whole["p_bar"]) == [1000.0, 2000.0, 3000.0] * 2
    for name, data in (("unterminated.out", text[:-1]), ("marked.out", b"\xef\xbb\xbf" + text),
                       ("crlf.out", text.replace(b"\n", b"\r\n"))):
        (tmp_path / name).write_bytes(data)
        frame = fluidsuite.read_result(tmp_path / name)
        assert len(frame) == 6, name
        assert same(frame["X(O)"], whole["X(O)"]) and same(frame["t_kelvin"], whole["t_kelvin"]), name
    # Cut inside its last field: torn, left out.
    (tmp_path / "torn.out").write_bytes(text[:-8])
    assert len(fluidsuite.read_result(tmp_path / "torn.out")) == 5


def test_read_result_refuses_a_header_that_does_not_describe_its_rows(fluidcalc, tmp_path):
    lines = _result_file(fluidcalc, tmp_path).decode().split("\n")  # header on lines 1-4, rows on 5-10

    def read(edit):
        edited = list(lines)
        edit(edited)
        (tmp_path / "edited.out").write_text("\n".join(edited))
        return fluidsuite.read_result(tmp_path / "edited.out")

    cases = [
        # Fewer pressures in the header than the rows hold: the rows of the
        # second temperature come early.
        (lambda e: e.__setitem__(3, "            2           2"),
         r"line 7: p = 3000.00 bar, T = 326.850 C, but the header puts row 3 at p = 1000 bar, T = 426.85 C"),
        (lambda e: e.__setitem__(3, "            1           3"), r"line 8: more rows than the header's grid of 1"),
        (lambda e: e.__setitem__(2, "    2000.00000000000     "), r"line 5: p = 1000.00 bar, T = 326.850 C, but the "
                                                                   r"header puts row 1 at p = 2000 bar"),
        (lambda e: e.__setitem__(6, e[6][:52]), r"line 7: 4 fields; a row of this file holds 7"),
        (lambda e: e.__setitem__(5, e[5].replace("0.481481", "0.48x481")), r"line 6: not a number"),
        (lambda e: e.__setitem__(0, "           5"), r"line 1: a column count of 5"),
        (lambda e: e.__setitem__(3, "            2          -3"), r"line 4: negative node counts"),
        (lambda e: e.__setitem__(3, "            2         x3"), r"line 4: 'x3' is not a whole number"),
    ]
    for edit, message in cases:
        with pytest.raises(ValueError, match=message):
            read(edit)


def test_read_result_sizes_nothing_by_the_header(fluidcalc, tmp_path):
    # A few rows under a header that announces 4e8 pressures: read as the
    # stopped run it is, without tables of the header's size.
    lines = _result_file(fluidcalc, tmp_path).decode().split("\n")[:7]
    lines[3] = "            1   400000000"
    (tmp_path / "big.out").write_text("\n".join(lines) + "\n")
    tracemalloc.start()
    frame = fluidsuite.read_result(tmp_path / "big.out")
    peak = tracemalloc.get_traced_memory()[1]
    tracemalloc.stop()
    assert list(frame["p_bar"]) == [1000.0, 2000.0, 3000.0] and frame.attrs["grid"]["np"] == 400000000
    assert peak < 20 << 20, peak


def _without_threads(code):
    """The lines `code` prints in a Python where no thread can be made: under
    a stack limit of 200 GB each would reserve that much."""
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    ran = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                         preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_STACK, (200 << 30, resource.RLIM_INFINITY)))
    assert ran.returncode == 0, ran.stderr
    return ran.stdout.splitlines()


def test_threads_that_cannot_be_made_raise_runtime_error():
    # The call says so instead of ending the interpreter.
    code = ("import fluidsuite, numpy as np\n"
            "try:\n"
            "    fluidsuite.Fluid(5).evaluate(np.full(100000, 2000.0), 900.0, 0.3, threads=64)\n"
            "except RuntimeError as e:\n"
            "    print(e)\n"
            "print(len(fluidsuite.grid(8, p=(1000, 30000, 1000), t=(800, 1090, 10), jobs=8)))\n")  # past the probe
    lines = _without_threads(code)
    assert lines[0].startswith("threads=64: a thread cannot be started (") and lines[0].endswith("); use fewer threads")
    assert lines[1] == "900"  # the grid goes on without threads


def test_isochore_threads_that_cannot_be_made_raise_runtime_error():
    # As evaluate says it; the fluid is free for the next call.
    code = ("import fluidsuite, numpy as np\n"
            "cork = fluidsuite.Fluid(5)\n"
            "try:\n"
            "    cork.isochore(900.0, 0.3, v_cm3_per_mol=np.full(100000, 30.0), threads=64)\n"
            "except RuntimeError as e:\n"
            "    print(e)\n"
            "print(list(cork.isochore(900.0, 0.3, v_cm3_per_mol=[30.0, 40.0]).status))\n")
    lines = _without_threads(code)
    assert lines[0].startswith("threads=64: a thread cannot be started (") and lines[0].endswith("); use fewer threads")
    assert lines[1] == "['ok', 'ok']"


def test_the_module_refuses_arrays_it_cannot_write_in_place():
    # The calls write their arrays as C-ordered blocks: a view of other
    # strides (a reversed one would be written past its end) is refused, as
    # the module refuses an array of another type, and left as it was.
    fluid = fluidsuite.Fluid(5)._fluid
    n = 4
    values = np.zeros((len(fluidsuite._FLOAT_COLUMNS), n))
    values[:3] = [[2000.0], [900.0], [0.3]]
    status, q = np.full(2 * n, 99, dtype=np.int8), np.full(2 * n, 30.0)
    calls = [
        lambda: fluid.evaluate_into(values, status[::2], 1, None),
        lambda: fluid.evaluate_into(values, status[n:][::-1], 1, None),
        lambda: fluid.evaluate_into(values, status[:n].astype(np.int32), 1, None),
        lambda: fluid.evaluate_into(np.asfortranarray(values), status[:n], 1, None),
        lambda: fluid.isochore_into(values, status[::2], q[:n], False, 1, None),
        lambda: fluid.isochore_into(values, status[:n], q[::2], False, 1, None),
    ]
    for k, call in enumerate(calls):
        with pytest.raises(TypeError, match="incompatible function arguments"):
            call()
        assert (status == 99).all(), k
    fluid.evaluate_into(values, status[:n], 1, None)
    assert list(status) == [0] * n + [99] * n


def test_grid_bounds():
    with pytest.raises(ValueError, match="grid has too many nodes: at most 1000000000000 in all"):
        fluidsuite.grid(0, p=(1, 2147483647, 1), t=(1, 2147483647, 1), x=0.3)
    # A first node formed at 0 bar: no nodes, said as for a minimum of 0.
    with pytest.raises(ValueError, match="p has no nodes: pressures must be above 0"):
        fluidsuite.grid(0, p=(1e-300, 100, 1), t=(600, 800, 100), x=0.3)


def test_dask_on_a_local_cluster_gives_the_serial_results():
    distributed = pytest.importorskip("distributed")
    import dask.dataframe as dd
    import fluidsuite.dask

    p, t, x = random_points(100_000, 3)
    points = pd.DataFrame({"p_bar": p, "t_kelvin": t, "x": x})
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        for code, setup in ((0, {}), (5, {}), (16, {}), (8, {"buffer": 1, "offset": -2})):
            rows = points if code != 8 else points.iloc[:20_000]
            got = fluidsuite.dask.evaluate(code, dd.from_pandas(rows, npartitions=8), **setup).compute()
            want = quiet(fluidsuite.Fluid(code, **setup).evaluate, rows["p_bar"], rows["t_kelvin"], rows["x"])
            assert_same_frames(got.reset_index(drop=True), want)


def test_chunks_are_the_one_call_bit_for_bit():
    # Any chunk size, the last chunk short; code 4 goes through the points in
    # order (it says once that it resets X(CO2), in the first chunk only).
    p, t, x = random_points(1000, 4)
    for code, n in ((5, 1000), (4, 150), (12, 300)):
        whole = quiet(fluidsuite.Fluid(code).evaluate, p[:n], t[:n], x[:n])
        for chunk, threads in ((n, 1), (97, 1), (64, 3)):
            parts = list(quiet(fluidsuite.Fluid(code).evaluate_chunks, p[:n], t[:n], x[:n], chunk=chunk,
                               threads=threads))
            assert [len(f) for f in parts[:-1]] == [chunk] * (len(parts) - 1) and 0 < len(parts[-1]) <= chunk
            assert all(f.attrs["shape"] == (n,) for f in parts)
            joined = pd.concat(parts)
            assert list(joined.index) == list(range(n))
            assert_same_frames(joined.reset_index(drop=True), whole)
    with pytest.raises(ValueError, match="takes X.CO2.: give x"):
        fluidsuite.Fluid(5).evaluate_chunks(1000, 800)  # at once, not at the first chunk
    with pytest.raises(ValueError, match="chunk must be at least 1"):
        fluidsuite.Fluid(5).evaluate_chunks(1000, 800, 0.3, chunk=0)
    assert list(fluidsuite.Fluid(5).evaluate_chunks([], 800, 0.3)) == []


def test_the_inputs_shape_and_index_are_kept():
    cork = fluidsuite.Fluid(5)
    p = np.array([[1000.0], [2000.0], [5000.0]])
    t = np.array([800.0, 900.0])
    frame = cork.evaluate(p, t, 0.3)
    assert frame.attrs["shape"] == (3, 2)
    lnf = fluidsuite.to_array(frame, "lnf_H2O")
    assert lnf.shape == (3, 2)
    for i in range(3):
        for j in range(2):
            assert same(lnf[i, j], cork.evaluate(p[i, 0], t[j], 0.3)["lnf_H2O"][0])
    assert fluidsuite.to_array(frame, "status").shape == (3, 2)
    scalar = cork.evaluate(1000, 800, 0.3)
    assert scalar.attrs["shape"] == () and fluidsuite.to_array(scalar, "p_bar").shape == ()
    parts = list(cork.evaluate_chunks(p, t, 0.3, chunk=4))
    assert [list(f.index) for f in parts] == [[0, 1, 2, 3], [4, 5]]
    with pytest.raises(ValueError, match="concatenate"):
        fluidsuite.to_array(parts[0], "lnf_H2O")
    assert same(fluidsuite.to_array(pd.concat(parts), "lnf_H2O", shape=(3, 2)), lnf)
    # A Series lends its index to the points that are its own.
    points = pd.Series([1000.0, 2000.0, 5000.0], index=pd.Index(["a", "b", "c"], name="sample"))
    named = cork.evaluate(points, 800, 0.3)
    assert list(named.index) == ["a", "b", "c"] and named.index.name == "sample"
    assert list(named["p_bar"]) == [1000.0, 2000.0, 5000.0]
    both = cork.evaluate(points, pd.Series([800.0, 900.0, 1000.0], index=points.index), 0.3)
    assert list(both.index) == ["a", "b", "c"]
    assert [list(f.index) for f in cork.evaluate_chunks(points, 800, 0.3, chunk=2)] == [["a", "b"], ["c"]]
    assert list(cork.evaluate(points.to_numpy()[:, None], points, 0.3).index) == list(range(9))  # 3 x 3
    with pytest.raises(ValueError, match="different indexes"):
        cork.evaluate(points, pd.Series([800.0, 900.0, 1000.0]), 0.3)


def test_version_is_the_projects():
    import pathlib
    import re

    cmake = (pathlib.Path(__file__).resolve().parents[2] / "CMakeLists.txt").read_text()
    assert fluidsuite.__version__ == re.search(r"project\(fluidsuite VERSION ([0-9.]+)", cmake).group(1)


ISOCHORE_CODES = [0, 1, 2, 3, 4, 5, 6, 13, 15, 18, 21, 22, 23]


def test_isochore_is_evaluate_at_the_pressure_found():
    table = fluidsuite.models()
    assert [c for c in table.index if table.loc[c, "isochore"]] == ISOCHORE_CODES
    rng = np.random.default_rng(3)
    for code in ISOCHORE_CODES:
        n = 20 if code in (4, 21) else 200
        p, t = np.exp(rng.uniform(np.log(200), np.log(30000), n)), rng.uniform(700, 1300, n)
        x = None if code == 4 else rng.uniform(0, 1, n)
        fluid = fluidsuite.Fluid(code)
        fwd = quiet(fluid.evaluate, p, t, x)
        fwd = fwd[fwd.status == "ok"]
        xs = None if code == 4 else fwd["x"]
        by_v = quiet(fluid.isochore, fwd["t_kelvin"], xs, v_cm3_per_mol=fwd["v_cm3_per_mol"])
        by_rho = quiet(fluid.isochore, fwd["t_kelvin"], xs, density_g_cm3=fwd["density_g_cm3"])
        for found in (by_v, by_rho):
            assert list(found.columns) == list(fluidsuite.COLUMNS)
            ok = (found.status == "ok").to_numpy()
            assert ok.mean() > 0.97, code
            back = quiet(fluid.evaluate, found["p_bar"][ok], found["t_kelvin"][ok], None if code == 4 else found["x"][ok])
            for column in fluidsuite.COLUMNS:
                if column not in ("status", "notices"):
                    assert same(found[column][ok], back[column]), (code, column)
            assert np.all(np.abs(back["v_cm3_per_mol"].to_numpy() / fwd["v_cm3_per_mol"][ok].to_numpy() - 1) <= 2e-10)
            assert (found["p_bar"][~ok].isna()).all() and (found.status[~ok] == "no root").all()


def test_isochore_arguments_broadcasting_and_bad_input():
    cork = fluidsuite.Fluid(5)
    with pytest.raises(TypeError, match="exactly one of v_cm3_per_mol and density_g_cm3"):
        cork.isochore(900, 0.3)
    with pytest.raises(TypeError, match="exactly one of v_cm3_per_mol and density_g_cm3"):
        cork.isochore(900, 0.3, v_cm3_per_mol=40, density_g_cm3=0.8)
    with pytest.raises(ValueError, match="takes X.CO2.: give x"):
        cork.isochore(900, v_cm3_per_mol=40)
    frame = quiet(cork.isochore, [[600], [900]], [0.1, 0.5, 0.9], density_g_cm3=0.8)
    assert frame.shape == (6, len(fluidsuite.COLUMNS))
    assert list(frame["t_kelvin"]) == [600] * 3 + [900] * 3 and list(frame["x"]) == [0.1, 0.5, 0.9] * 2
    assert np.allclose(frame["density_g_cm3"], 0.8, rtol=1e-9, atol=0)
    assert (frame["status"] == "ok").all() and (frame["p_bar"][3:].to_numpy() > frame["p_bar"][:3].to_numpy()).all()
    bad = quiet(cork.isochore, [900, 900, 900, 0, 900, 900], [0.3, 0.3, 0.3, 0.3, 1.5, 0.3],
                v_cm3_per_mol=[0, -1, np.nan, 40, 40, 3])
    assert list(bad["status"].astype(str)) == ["outside the model"] * 5 + ["no root"]
    assert bad["p_bar"].isna().all() and bad["v_cm3_per_mol"].isna().all()
    assert all(len(n) == 1 for n in bad["notices"])
    assert "composition must be between 0 and 1" in bad.loc[4, "notices"][0]
    assert bad.loc[5, "notices"][0].startswith("no root: ")
    none = quiet(fluidsuite.Fluid(7).isochore, 900, 1, v_cm3_per_mol=40)
    assert none.loc[0, "status"] == "outside the model" and "no isochore" in none.loc[0, "notices"][0]
    # Threads give the results of one thread.
    t, x = np.linspace(500, 1400, 2000), np.linspace(0, 1, 2000)
    one = quiet(cork.isochore, t, x, density_g_cm3=0.7)
    four = quiet(fluidsuite.Fluid(5).isochore, t, x, density_g_cm3=0.7, threads=4)
    assert_same_frames(one, four)


def test_the_inclusion_example_runs(tmp_path):
    script = pathlib.Path(__file__).resolve().parents[2] / "examples" / "python" / "inclusion_isochores.py"
    out = tmp_path / "isochores.png"
    done = subprocess.run([sys.executable, str(script), str(out)], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert out.stat().st_size > 10_000
    spread = [line for line in done.stdout.splitlines() if line.strip().startswith("spread")]
    assert len(spread) == 1 and re.match(r"\s*spread \d+ bar", spread[0])
    assert done.stdout.count("V ") == 9  # three CO2 isochores of three codes
