"""Speed of the Python package against the library it wraps.

1. A million code-0 points (1 to 1000 bar by 1, 300 to 1299 K by 1, pressure
   inner, X(CO2) 0.3) through fluidsuite.Fluid(0).evaluate from numpy arrays,
   DataFrame included, against the same loop in C++ (the benchmark
   python_loop/code0_1000x1000 of fluidsuite_bench: Fluid::evaluate into one
   reused Result). Target: Python at most 1.3 x the C++ loop. Also against
   the C++ loop that keeps the numbers in an array new to each call, as the
   Python call does (python_loop/code0_1000x1000_kept): what the memory of a
   million results costs. And against what a user would otherwise write:
   code 0's MRK formulas in numpy, vectorised over the points (mrk_numpy.py
   beside this script, the two ln f and V). Target: evaluate no slower.
2. Code 12 (graphite-saturated C-O-H-S fluid, default setup) at 2000 and at
   20000 random points (1000 to 20000 bar, 800 to 1300 K, X(O) 0.4) with
   threads=15 against threads=1. Target: at least 8 x faster. Starting the
   threads and building the DataFrame cost about a millisecond each per call
   whatever the points, a good part of a 2000-point call on 15 threads.

The two sides of each ratio run in turn, A B A B ..., and each figure is the
minimum of its repeats: the machine may be shared, and the minimum is the run
that other work disturbed least. Needs a build with the benchmarks:

    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFLUIDSUITE_BENCH=ON
    cmake --build build-bench -j --target fluidsuite_bench _fluidsuite
    /usr/bin/python3 bench/python_bench.py [--build build-bench] [--repeat 15]
"""

import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import time
import warnings

ROOT = pathlib.Path(__file__).resolve().parents[1]


def cpp_loop_seconds(bench, name):
    """One run of a C++ loop, its wall time as Google Benchmark measures it."""
    out = subprocess.run([str(bench), "--benchmark_filter=^python_loop/%s/" % name,
                          "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    (run,) = [b for b in json.loads(out)["benchmarks"] if b["run_type"] == "iteration"]
    assert run["time_unit"] == "ms" and run["iterations"] == 1
    return run["real_time"] / 1000


def seconds(fn):
    """The time of fn(), not counting the release of what it returns."""
    start = time.perf_counter()
    result = fn()
    elapsed = time.perf_counter() - start
    del result
    return elapsed


def code0(fluidsuite, np, bench, repeat):
    p, t = np.meshgrid(np.arange(1.0, 1001.0), np.arange(300.0, 1300.0))
    p, t = p.ravel(), t.ravel()
    fluid = fluidsuite.Fluid(0)
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
    from mrk_numpy import check, mrk_numpy

    py, cpp, kept, numpy_side = [], [], [], []
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        frame = fluid.evaluate(p, t, 0.3)  # warm-up, and what the points give
        assert len(frame) == 10**6
        ok = (frame["status"] == "ok").mean()
        noticed = (frame["notices"].map(len) > 0).mean()
        del frame
        for _ in range(repeat):
            cpp.append(cpp_loop_seconds(bench, "code0_1000x1000"))
            py.append(seconds(lambda: fluid.evaluate(p, t, 0.3)))
            kept.append(cpp_loop_seconds(bench, "code0_1000x1000_kept"))
            numpy_side.append(seconds(lambda: mrk_numpy(p, t, 0.3)))
        worst = check(fluidsuite, p[::997], t[::997], 0.3)
    pairs = [a / b for a, b in zip(py, cpp)]
    kept_pairs = [a / b for a, b in zip(py, kept)]
    print("code 0, 10^6 points (ok: %.1f %%, with notices: %.1f %%)" % (100 * ok, 100 * noticed))
    print("  C++ loop          min %7.3f s   median %7.3f s" % (min(cpp), statistics.median(cpp)))
    print("  C++ loop, kept    min %7.3f s   median %7.3f s" % (min(kept), statistics.median(kept)))
    print("  Python evaluate   min %7.3f s   median %7.3f s" % (min(py), statistics.median(py)))
    print("  Python / C++      %.2f x (minima); paired runs min %.2f, median %.2f, max %.2f  [target <= 1.3]"
          % (min(py) / min(cpp), min(pairs), statistics.median(pairs), max(pairs)))
    print("  Python / C++ kept %.2f x (minima); paired runs min %.2f, median %.2f, max %.2f"
          % (min(py) / min(kept), min(kept_pairs), statistics.median(kept_pairs), max(kept_pairs)))
    numpy_pairs = [a / b for a, b in zip(py, numpy_side)]
    print("  numpy MRK formulas min %7.3f s   median %7.3f s (largest relative difference from evaluate %.1e)"
          % (min(numpy_side), statistics.median(numpy_side), worst))
    print("  Python / numpy    %.2f x (minima); paired runs min %.2f, median %.2f, max %.2f  [target <= 1]"
          % (min(py) / min(numpy_side), min(numpy_pairs), statistics.median(numpy_pairs), max(numpy_pairs)))


def code12(fluidsuite, np, repeat, threads, n):
    rng = np.random.default_rng(12)
    p = rng.uniform(1000, 20000, n)
    t = rng.uniform(800, 1300, n)
    one, many = [], []
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        fluid = fluidsuite.Fluid(12)
        serial = fluid.evaluate(p, t, 0.4)
        for _ in range(repeat):
            one.append(seconds(lambda: fluid.evaluate(p, t, 0.4, threads=1)))
            many.append(seconds(lambda: fluid.evaluate(p, t, 0.4, threads=threads)))
        threaded = fluid.evaluate(p, t, 0.4, threads=threads)
    same = serial.drop(columns="notices").equals(threaded.drop(columns="notices"))
    ok = (serial["status"] == "ok").mean()
    pairs = [a / b for a, b in zip(one, many)]
    print("code 12, %d points (ok: %.1f %%; threads=%d equal to threads=1: %s)" % (n, 100 * ok, threads, same))
    print("  threads=1         min %7.4f s   median %7.4f s" % (min(one), statistics.median(one)))
    print("  threads=%-2d        min %7.4f s   median %7.4f s" % (threads, min(many), statistics.median(many)))
    print("  speed-up          %.1f x (minima); paired runs min %.1f, median %.1f, max %.1f  [target >= 8]"
          % (min(one) / min(many), min(pairs), statistics.median(pairs), max(pairs)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=str(ROOT / "build-bench"),
                    help="build folder with python/ and bin/fluidsuite_bench (default build-bench)")
    ap.add_argument("--repeat", type=int, default=15, help="runs of each side (default 15)")
    ap.add_argument("--threads", type=int, default=15, help="threads of the code-12 run (default 15)")
    ap.add_argument("--points", type=int, nargs="+", default=[2000, 20000],
                    help="points of the code-12 runs (default 2000 20000)")
    args = ap.parse_args()
    build = pathlib.Path(args.build).resolve()
    bench = build / "bin" / "fluidsuite_bench"
    if not bench.exists():
        sys.exit("no %s: configure with -DFLUIDSUITE_BENCH=ON and build fluidsuite_bench" % bench)
    sys.path.insert(0, str(build / "python"))
    import numpy as np
    import fluidsuite

    print("%s; %d CPUs this process may use, load average %.1f" % (fluidsuite.__file__, len(os.sched_getaffinity(0)),
                                                                   os.getloadavg()[0]))
    code0(fluidsuite, np, bench, args.repeat)
    for n in args.points:
        code12(fluidsuite, np, args.repeat, args.threads, n)


if __name__ == "__main__":
    main()
