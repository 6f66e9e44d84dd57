#!/usr/bin/python3
"""The isochore benchmarks as a table: per code, inversions per second and
evaluations per second at the same points, and their ratio (evaluations an
inversion costs).

    build-bench/bin/fluidsuite_bench --benchmark_filter='^isochore' \\
        --benchmark_format=json | /usr/bin/python3 bench/isochore_table.py
"""

import json
import sys


def main():
    doc = json.load(sys.stdin)
    rates = {}
    for b in doc["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue  # with --benchmark_repetitions, the medians
        kind, code = b["name"].split("/")[:2]
        rates.setdefault(int(code[4:].split("_")[0]), {})[kind] = b["items_per_second"]
    ctx = doc.get("context", {})
    print("isochores, one core (%s, %s CPUs, load average %s):" % (
        ctx.get("host_name", "?"), ctx.get("num_cpus", "?"),
        " ".join("%.1f" % v for v in ctx.get("load_avg", [])) or "?"))
    print()
    print("| code | inversions/s | evaluate/s | cost of an inversion in evaluations |")
    print("|---:|---:|---:|---:|")
    for code in sorted(rates):
        r = rates[code]
        inv, ev = r.get("isochore", float("nan")), r.get("isochore_evaluate", float("nan"))
        print("| %d | %s | %s | %.1f |" % (code, "{:,.0f}".format(inv).replace(",", " "),
                                          "{:,.0f}".format(ev).replace(",", " "), ev / inv))
    return 0


if __name__ == "__main__":
    sys.exit(main())
