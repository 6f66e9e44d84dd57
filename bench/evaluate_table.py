#!/usr/bin/python3
"""The cost of Fluid::evaluate against the model call it wraps, as a table:
per code and conditions, the model call through the dispatcher (node/), the
public call with its whole Result (evaluate/) and their ratio; and code 0's
evaluate against its floor (floor/: the volume root of the cubic and the
two logarithms of ln f), all from one run of one binary.

    taskset -c 0,1 build-bench/bin/fluidsuite_bench \\
        --benchmark_filter='^(node|evaluate|floor)/' --benchmark_repetitions=3 \\
        --benchmark_format=json | /usr/bin/python3 bench/evaluate_table.py
"""

import json
import sys


def main():
    doc = json.load(sys.stdin)
    ns = {}
    for b in doc["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        assert b["time_unit"] == "ns", b["name"]
        # The least of the repetitions: the run other work disturbed least.
        ns[b["name"]] = min(ns.get(b["name"], float("inf")), b["real_time"])
    ctx = doc.get("context", {})
    print("evaluate against the model call, ns, least of the repetitions (%s CPUs, load average %s):" % (
        ctx.get("num_cpus", "?"), " ".join("%.1f" % v for v in ctx.get("load_avg", [])) or "?"))
    print()
    print("| code | conditions | model call | evaluate | ratio |")
    print("|---:|---|---:|---:|---:|")
    for name in ns:
        kind, rest = name.split("/", 1)
        if kind != "evaluate" or "node/" + rest not in ns:
            continue
        code, where = rest.split("/", 1)
        node, ev = ns["node/" + rest], ns[name]
        print("| %s | %s | %.0f | %.0f | %.2f |" % (code[4:], where, node, ev, ev / node))
    print()
    for name in ns:
        if name.startswith("floor/code0/") and "evaluate/code0/" + name[12:] in ns:
            where = name[12:]
            ev = ns["evaluate/code0/" + where]
            print("code 0 at %s: floor %.1f ns, evaluate %.1f ns, %.2f x the floor" % (where, ns[name], ev, ev / ns[name]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
