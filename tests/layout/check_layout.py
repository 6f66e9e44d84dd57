#!/usr/bin/env python3
"""The include rules of the source tree.

- Only the library (fluidsuite/) includes its internals (fluidsuite/<folder>/...);
  every client includes the public headers (fluidsuite/*.hpp, fluidsuite/*.h) alone.
- Nothing in fluidsuite/ includes a client's folder; common/ includes nothing but itself.
- The folders' include graph has no cycle (a folder of the library counts on its
  own; the library's public headers count as the folder "fluidsuite (public)").

Run from anywhere: python3 tests/layout/check_layout.py [--graph]
"""
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".cpp", ".hpp", ".h", ".inc", ".c")
CLIENTS = ("fluidcalc", "fluidplot", "python", "ubcconv", "transconv", "bench", "fuzz", "tests", "examples",
           "validation")


def tracked_files():
    out = subprocess.run(["git", "-C", ROOT, "ls-files"], capture_output=True, text=True, check=True).stdout
    return [f for f in out.splitlines() if f.endswith(SOURCES) and os.path.exists(os.path.join(ROOT, f))]


def folder_of(path):
    """The node of the folder graph a file or an include path belongs to."""
    parts = path.split("/")
    if parts[0] == "fluidsuite":
        if len(parts) == 2:
            return "fluidsuite (public)" if not path.endswith((".cpp", ".c")) else "fluidsuite"
        return "fluidsuite/" + parts[1]
    if parts[0] == "examples" and len(parts) > 2:
        return "examples/" + parts[1]
    return parts[0] if len(parts) > 1 else "."


def is_internal(include):
    parts = include.split("/")
    return parts[0] == "fluidsuite" and len(parts) > 2


def find_cycle(graph):
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                c = visit(m)
                if c:
                    return c
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            c = visit(n)
            if c:
                return c
    return None


def main():
    faults = []
    graph = {}
    for f in tracked_files():
        text = open(os.path.join(ROOT, f), encoding="utf-8", errors="replace").read()
        src = folder_of(f)
        for inc in INCLUDE.findall(text):
            if "/" not in inc:
                continue  # a header of the same folder, or a system header in quotes
            dst = folder_of(inc)
            in_library = f.startswith("fluidsuite/")
            if not in_library and is_internal(inc):
                faults.append(f"{f}: includes the library-internal header {inc}")
            if in_library and inc.split("/")[0] in CLIENTS + ("fluidcalc",):
                faults.append(f"{f}: the library includes the client header {inc}")
            if f.startswith("common/") and not inc.startswith("common/"):
                faults.append(f"{f}: common/ includes {inc}, outside itself")
            if f.startswith("fluidsuite/") and len(f.split("/")) == 2 and not f.endswith((".cpp", ".c")) \
                    and is_internal(inc):
                faults.append(f"{f}: a public header includes the internal header {inc}")
            if dst != src:
                graph.setdefault(src, set()).add(dst)
    cycle = find_cycle(graph)
    if cycle:
        faults.append("the folders include each other in a cycle: " + " -> ".join(cycle))
    if "--graph" in sys.argv:
        for src in sorted(graph):
            print(f"{src} -> {', '.join(sorted(graph[src]))}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
