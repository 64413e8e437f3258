#!/usr/bin/env python3
"""Writes tests/suite-costs.txt, the cost table CTest packs test batches by
(cmake/GTestBatches.cmake), from a measured run of the suite.

    ctest --preset ci -j2 | tee run.log     # best on a two-core machine
    python3 scripts/test-costs.py build/ci run.log

A process of the sanitized build pays a fixed start (the sanitizer runtime,
the GL surface, the driver's first programs, which later tests of the
process reuse) before its first test; what an entry took beyond that start
is shared among its tests in proportion to their suites' costs in the table
the run was batched by (one second a test where the table has none). The
table lists seconds a test per suite of each program, rounded up to
hundredths: a light test costs a few hundredths once its process has
started, and a coarser table would fill batches with start-up it does not
repeat.
"""

import collections
import math
import pathlib
import re
import sys

PROCESS_START = 0.6  # seconds before the first test of a process that draws
FLOOR = 0.02         # no test is free
TABLE = pathlib.Path(__file__).resolve().parent.parent / "tests" / "suite-costs.txt"


def read_table(path):
    table = {}
    if path.exists():
        for line in path.read_text().splitlines():
            fields = line.split()
            if len(fields) == 3 and not line.startswith("#"):
                table[(fields[0], fields[1])] = float(fields[2])
    return table


def read_entries(build_dir):
    """Entry name -> (program, [Suite.Test, ...]) from the generated batch files."""
    entries = {}
    pattern = re.compile(r"add_test\(\[==\[(.*?)\]==\] \[==\[(.*?)\]==\] \[==\[--gtest_filter=(.*?)\]==\]\)")
    for batches in pathlib.Path(build_dir).rglob("*_tests.cmake"):
        for line in batches.read_text().splitlines():
            match = pattern.match(line)
            if match:
                program = match.group(2).rsplit("/", 1)[-1]
                entries[match.group(1)] = (program, match.group(3).split(":"))
    return entries


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: test-costs.py <build dir> <ctest log>")
    entries = read_entries(sys.argv[1])
    old = read_table(TABLE)
    timing = re.compile(r"Test +#\d+: (\S+) \.+.*?Passed +([\d.]+) sec")
    spent = collections.defaultdict(float)
    counted = collections.Counter()
    for line in pathlib.Path(sys.argv[2]).read_text(errors="replace").splitlines():
        match = timing.search(line)
        if not match or match.group(1) not in entries:
            continue
        program, tests = entries[match.group(1)]
        suites = [test.split(".", 1)[0] for test in tests]
        weights = [old.get((program, suite), 1.0) for suite in suites]
        work = max(float(match.group(2)) - PROCESS_START, FLOOR * len(tests))
        for suite, weight in zip(suites, weights):
            spent[(program, suite)] += work * weight / sum(weights)
            counted[(program, suite)] += 1
    lines = ["# Seconds a test, per suite of each test program, measured on two cores under",
             "# the full suite's load; written by scripts/test-costs.py. CTest packs each",
             "# program's tests into batches by these (cmake/GTestBatches.cmake).",
             "# <program> <suite> <seconds>"]
    for key in sorted(spent):
        cost = max(FLOOR, math.ceil(spent[key] / counted[key] * 100) / 100)
        lines.append(f"{key[0]} {key[1]} {cost:.2f}")
    TABLE.write_text("\n".join(lines) + "\n")
    print(f"{len(spent)} suites written to {TABLE}")


if __name__ == "__main__":
    main()
