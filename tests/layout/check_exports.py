#!/usr/bin/env python3
"""Every function of the public C++ API is exported by the shared library.

libfluidsuite.so is compiled with hidden visibility: a public function whose
declaration lacks FLUIDSUITE_API links against the static library but not
against the shared one. This finds, in the public headers (fluidsuite/*.hpp),

- a function declared (not defined) at namespace scope without FLUIDSUITE_API;
- a class or struct that declares a member function it does not define in the
  header, without FLUIDSUITE_API in `class FLUIDSUITE_API Name`.

Run from anywhere: python3 tests/layout/check_exports.py
"""
import glob
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NOT_FUNCTIONS = ("inline ", "constexpr ", "template", "using ", "static_assert", "typedef ", "enum ", "#",
                 "namespace ", "}", "FLUIDSUITE_API ", "extern ")
CLASS = re.compile(r"^(class|struct)\s+(FLUIDSUITE_API\s+)?(\w+)[^;]*\{\s*$")
# A member declared without a body: `Result evaluate(double p, ...);`, `~Fluid();`,
# but not `= default;`, `= delete;` or a data member.
MEMBER = re.compile(r"^\s+(?!//)(?!using )(?!friend )[^=;{}]*\)\s*(const)?\s*(noexcept)?\s*(override)?\s*;\s*$")


def statements(lines, start):
    """The statement that begins at lines[start], joined without its comments,
    and the index after it."""
    text = re.sub(r"//.*", "", lines[start]).rstrip()
    k = start
    while text.strip() and not re.search(r"[;{}]$", text) and k + 1 < len(lines):
        k += 1
        text += " " + re.sub(r"//.*", "", lines[k]).strip()
    return text, k + 1


def check(path):
    faults = []
    lines = open(path, encoding="utf-8").read().split("\n")
    k = 0
    while k < len(lines):
        line = lines[k]
        m = CLASS.match(line)
        if m:
            # The members of this class up to its closing brace at column 0,
            # leaving out the bodies of those defined in it.
            end = next(j for j in range(k + 1, len(lines)) if lines[j].startswith("}"))
            depth, j = 0, k + 1
            while j < end:
                code, after = statements(lines, j)
                if depth == 0 and MEMBER.match(code) and not m.group(2):
                    faults.append("%s:%d: %s %s declares %s without FLUIDSUITE_API on the %s" % (
                        os.path.relpath(path, ROOT), j + 1, m.group(1), m.group(3), code.strip(), m.group(1)))
                    break
                depth += code.count("{") - code.count("}")
                j = after
            k = end + 1
            continue
        if line and not line[0].isspace() and not line.startswith(NOT_FUNCTIONS) and "(" in line:
            text, after = statements(lines, k)
            if text.rstrip().endswith(";"):
                faults.append("%s:%d: %s is declared without FLUIDSUITE_API" % (os.path.relpath(path, ROOT), k + 1,
                                                                                 text.strip()))
            k = after
            continue
        k += 1
    return faults


def main():
    headers = sorted(glob.glob(os.path.join(ROOT, "fluidsuite", "*.hpp")))
    faults = [f for h in headers if not h.endswith("_test.hpp") for f in check(h)]
    for f in faults:
        print(f)
    print("%d public headers, %d functions or classes not exported" % (len(headers), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
