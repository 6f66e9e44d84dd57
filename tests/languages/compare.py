"""The same random points of several codes through every language's path:
each probe program (C, Fortran, C++ against the static and the shared
library) and the Python package must give the same status, notice count,
values, density and derivatives, and the same isochores, bit for bit, and
the same facts of the models table.

    compare.py SCRATCH NAME=PROGRAM... [--python]

A probe reads a case on standard input (the code, its choices, the points,
then the isochore points by molar volume and by density, every number the
hex of its bits) and writes a line of what the table says of the code, one
line per point and one per isochore point; --python adds the package that
`import fluidsuite` finds.
"""

import struct
import subprocess
import sys
import warnings
from pathlib import Path

import numpy as np

SPECIES = ("H2O", "CO2", "CO", "CH4", "H2", "H2S", "O2", "SO2", "COS")

# (code, choices, points): cheap and dear models, notices inside and outside
# the recommended ranges, the models that carry something from point to point
# (4, 10, 11), choices of each kind, a code with a few derivatives only (9)
# and one whose volume jumps at 10 kbar (22).
CASES = [
    (0, {}, 2000),
    (3, {}, 400),
    (4, {}, 60),
    (5, {}, 2000),
    (6, {}, 400),
    (8, {"buffer": 1, "offset": -2.0}, 200),
    (8, {"buffer": 5, "buffer_equation": [9.0, -25000.0, 0.05, 0.0, 0.0]}, 100),
    (9, {}, 100),
    (10, {"graphite_activity": 0.5}, 200),
    (11, {"dependent": 1}, 150),
    (12, {"sulphur_buffer": 3, "log_fs2": -2.0}, 200),
    (16, {}, 400),
    (17, {"sulphur_buffer": 2, "fe_s": 0.9}, 150),
    (19, {"xs": 0.3}, 12),
    (21, {}, 100),
    (22, {}, 300),
]


# The codes with an isochore: their isochores get more points.
ISOCHORE_CODES = (0, 1, 2, 3, 4, 5, 6, 13, 15, 18, 21, 22, 23)


def hex_of(v):
    return "%016X" % struct.unpack("<Q", struct.pack("<d", v))[0]


def points(code, n):
    rng = np.random.default_rng(1000 + code + n)
    p = np.exp(rng.uniform(np.log(100), np.log(30000), n))
    t = rng.uniform(500, 1400, n)
    x = rng.uniform(0, 1, n)
    if n > 10:  # points no model takes
        p[3], x[7], t[9] = -5.0, np.nan, 0.0
    return p, t, x


def isochore_points(code, n, density):
    """n random volumes (cm3/mol) or densities (g/cm3) with temperatures and
    compositions, many of them no volume the model reaches at that T, and
    input that is no state."""
    rng = np.random.default_rng(2000 + code + n + density)
    q = np.exp(rng.uniform(np.log(0.05), np.log(1.3), n)) if density else np.exp(rng.uniform(np.log(14), np.log(1200), n))
    t = rng.uniform(500, 1400, n)
    x = rng.uniform(0, 1, n)
    if n > 10:
        q[2], q[4], q[5], t[6], x[8], x[9] = np.nan, -1.0, 0.0, 0.0, np.nan, 1.5
    return q, t, x


def points_text(a, b, c):
    return [str(len(a))] + ["%s %s %s" % (hex_of(u), hex_of(v), hex_of(w)) for u, v, w in zip(a, b, c)]


def case_text(code, choices, p, t, x, isochores):
    lines = ["%d %d" % (code, len(choices))]
    for name, v in choices.items():
        if isinstance(v, int):
            lines.append("%s i %d" % (name, v))
        elif isinstance(v, float):
            lines.append("%s r %s" % (name, hex_of(v)))
        else:
            lines.append("%s e %s" % (name, " ".join(hex_of(e) for e in v)))
    lines += points_text(p, t, x)
    for q, tq, xq in isochores:
        lines += points_text(q, tq, xq)
    return "\n".join(lines) + "\n"


def frame_lines(fluidsuite, frame, prefix=""):
    columns = ["y_" + s for s in SPECIES] + ["lnf_" + s for s in SPECIES] + ["phi_" + s for s in SPECIES]
    columns += ["v_cm3_per_mol", "ln_fo2", "x_o", "density_g_cm3"] + list(fluidsuite.DERIVATIVE_COLUMNS)
    bits = np.ascontiguousarray(frame[columns].to_numpy(dtype=np.float64)).view(np.uint64)
    pressures = np.ascontiguousarray(frame["p_bar"].to_numpy(dtype=np.float64)).view(np.uint64)
    status = frame["status"].cat.codes.to_numpy()
    counts = frame["notices"].map(len).to_numpy()
    return ["%s%d %d %s" % (prefix and prefix % pressures[k], status[k], counts[k],
                            " ".join("%016X" % b for b in bits[k])) for k in range(len(frame))]


def python_lines(code, choices, p, t, x, isochores):
    import fluidsuite

    setup = {k: (bool(v) if k == "dependent" else v) for k, v in choices.items()}
    table = fluidsuite.models().loc[code]
    lines = ["table %d %s %s" % (bool(table["isochore"]), ",".join(table["derivatives"]), "|".join(fluidsuite.STATUSES))]
    fluid = fluidsuite.Fluid(code, **setup)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        lines += frame_lines(fluidsuite, fluid.evaluate(p, t, x, threads=2, derivatives=True))
        for (q, tq, xq), keyword in zip(isochores, ("v_cm3_per_mol", "density_g_cm3")):
            frame = fluid.isochore(tq, xq, threads=2, derivatives=True, **{keyword: q})
            lines += frame_lines(fluidsuite, frame, "isochore %016X ")
    return lines


def main(argv):
    scratch = Path(argv[1])
    scratch.mkdir(parents=True, exist_ok=True)
    probes = [a.split("=", 1) for a in argv[2:] if a != "--python"]
    use_python = "--python" in argv[2:]
    failed = False
    for code, choices, n in CASES:
        p, t, x = points(code, n)
        m = min(n, 60) if code in ISOCHORE_CODES else 12
        isochores = [isochore_points(code, m, density) for density in (False, True)]
        text = case_text(code, choices, p, t, x, isochores)
        (scratch / ("case%d.txt" % code)).write_text(text)
        outputs = {}
        for name, program in probes:
            run = subprocess.run([program], input=text, capture_output=True, text=True)
            if run.returncode != 0:
                print("%s, code %d: exit status %d (2: its two calls differ) %s" % (name, code, run.returncode,
                                                                                   run.stderr.strip()))
                failed = True
                continue
            outputs[name] = run.stdout.splitlines()
        if use_python:
            outputs["python"] = python_lines(code, choices, p, t, x, isochores)
        names = list(outputs)
        for name in names[1:]:
            if outputs[name] != outputs[names[0]]:
                failed = True
                a, b = outputs[names[0]], outputs[name]
                k = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
                print("code %d %s: %s and %s differ at point %d:\n  %s\n  %s" % (
                    code, choices, names[0], name, k, a[k] if k < len(a) else "(none)", b[k] if k < len(b) else "(none)"))
        lines = outputs[names[0]] if names else []
        statuses = sorted({line.split()[0] for line in lines if not line.startswith(("table", "isochore"))})
        on_isochores = sorted({line.split()[2] for line in lines if line.startswith("isochore")})
        print("code %2d %-46s %5d points, statuses %s; %3d isochores, statuses %s: %s" % (
            code, choices, n, ",".join(statuses), 2 * m, ",".join(on_isochores),
            "same in " + ", ".join(names) if not failed else "see above"))
    if not probes and not use_python:
        print("no paths to compare")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
