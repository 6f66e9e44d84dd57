"""Memory of the Python package: peak resident memory of one evaluation, each
in a process of its own (ru_maxrss), less what the process held before it
(the interpreter, numpy, pandas and the inputs).

1. evaluate of N code-0 points in one call, as bytes a point: points inside
   the model's recommended ranges (no notices) and scattered ones (most
   carry a notice).
2. evaluate_chunks of 10^8 code-0 points (a 10^4 x 10^4 broadcast grid of
   pressures and temperatures, no input materialised) in chunks of 10^6,
   each reduced to the sum of ln f(H2O) and dropped: the peak must not grow
   with the number of points.

    /usr/bin/python3 bench/python_memory.py [--build build] [--points 1e8] [--threads 8]
"""

import argparse
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]

ONE_CALL = """
import resource, sys, warnings
import numpy as np
import fluidsuite
n, scattered, threads = int(sys.argv[1]), sys.argv[2] == "scattered", int(sys.argv[3])
rng = np.random.default_rng(1)
if scattered:
    p, t = np.exp(rng.uniform(np.log(100), np.log(30000), n)), rng.uniform(500, 1400, n)
else:
    p, t = np.linspace(1000, 2000, n), np.full(n, 900.0)
x = rng.uniform(0, 1, n)
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    frame = fluidsuite.Fluid(0).evaluate(p, t, x, threads=threads)
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(peak * 1024, before * 1024, int((frame["notices"].map(len) > 0).sum()))
"""

CHUNKS = """
import resource, sys, time, warnings
import numpy as np
import fluidsuite
n, chunk, threads = int(float(sys.argv[1])), int(float(sys.argv[2])), int(sys.argv[3])
side = int(round(n ** 0.5))
p = np.geomspace(100, 30000, side)[:, None]
t = np.linspace(500, 1400, side)[None, :]
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
start = time.perf_counter()
total, rows = 0.0, 0
with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    for frame in fluidsuite.Fluid(0).evaluate_chunks(p, t, 0.3, chunk=chunk, threads=threads):
        total += frame["lnf_H2O"].sum()
        rows += len(frame)
        del frame  # else the loop's variable holds it while the next is made
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(peak * 1024, before * 1024, rows, time.perf_counter() - start)
"""


def run(script, build, *args):
    env = dict(os.environ, PYTHONPATH=str(build / "python"), PYTHONDONTWRITEBYTECODE="1")
    out = subprocess.run([sys.executable, "-c", script, *map(str, args)], env=env, check=True,
                         capture_output=True, text=True).stdout.split()
    return [float(v) for v in out]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--points", type=float, default=1e8)
    parser.add_argument("--chunk", type=float, default=1e6)
    parser.add_argument("--threads", type=int, default=8)
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    for n in (10**6, 10**7):
        for kind in ("in range", "scattered"):
            peak, before, noticed = run(ONE_CALL, build, n, kind.split()[0], args.threads)
            print("evaluate, %.0e code-0 points %-9s (%8d with notices): peak %5.0f MB, %3.0f bytes a point" % (
                n, kind, noticed, peak / 1e6, (peak - before) / n))
    for n in (args.points / 100, args.points / 10, args.points):
        peak, before, rows, seconds = run(CHUNKS, build, n, args.chunk, args.threads)
        print("evaluate_chunks, %.0e code-0 points in chunks of %.0e: peak %5.0f MB (%4.0f MB before), %.0f s" % (
            rows, args.chunk, peak / 1e6, before / 1e6, seconds))


if __name__ == "__main__":
    main()
