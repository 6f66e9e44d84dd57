#!/usr/bin/env python3
"""Picks a small regression corpus: a greedy set cover of the coverage edges
of the inputs, preferring cheap ones. A merge control file lists only the
edges an input adds to those before it, so each input gets a merge of its own
(fuzz/select_corpus.sh does all of it):

  build-fuzz/bin/fuzz_NAME -merge=1 -use_counters=0 \
      -merge_control_file=CTL/k /tmp/empty INPUT_k
  fuzz/select_corpus.py CTL [TIMES] > list

TIMES (optional) holds "milliseconds path" lines; an input costs its time
plus a fixed 5 ms (its bytes/100 + 5 when no time is known). Prints the
chosen paths.
"""
import os
import sys


def main():
    paths = []
    edges = {}
    for ctl in sorted(os.listdir(sys.argv[1])):
        lines = open(os.path.join(sys.argv[1], ctl)).read().split("\n")
        if len(lines) < 3 or lines[0] != "1":
            continue
        e = set()
        for line in lines[3:]:
            parts = line.split()
            if len(parts) >= 2 and parts[0] == "COV":
                e = set(int(x) for x in parts[2:])
        edges[len(paths)] = e
        paths.append(lines[2])
    n = len(paths)
    times = {}
    if len(sys.argv) > 2:
        for line in open(sys.argv[2]):
            ms, path = line.split(None, 1)
            times[os.path.basename(path.strip())] = float(ms)

    def cost(i):
        name = os.path.basename(paths[i])
        if name in times:
            return times[name] + 5.0
        return os.path.getsize(paths[i]) / 100.0 + 5.0

    # Inputs are added until they cover this share of all edges (SHARE in
    # the environment, default all of them).
    share = float(os.environ.get("SHARE", "1"))
    total = len(set().union(*edges.values())) if edges else 0
    covered = set()
    chosen = []
    while len(covered) < share * total:
        best, best_score = None, 0.0
        for i, e in edges.items():
            gain = len(e - covered)
            if gain and gain / cost(i) > best_score:
                best, best_score = i, gain / cost(i)
        if best is None:
            break
        chosen.append(best)
        covered |= edges[best]
    for i in chosen:
        print(paths[i])
    sys.stderr.write("%d of %d inputs cover %d of %d edges\n" % (len(chosen), n, len(covered), total))


if __name__ == "__main__":
    main()
