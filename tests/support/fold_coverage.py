#!/usr/bin/env python3
"""Checks that the test areas folded into one executable select each of its tests exactly once.

Usage: fold_coverage.py <executable> <filter>...   (one GoogleTest filter per area)
"""
import fnmatch
import subprocess
import sys


def listed_tests(executable):
    out = subprocess.run([executable, "--gtest_list_tests"], check=True, capture_output=True,
                         text=True).stdout
    names, suite = [], None
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


def main():
    executable, filters = sys.argv[1], sys.argv[2:]
    areas = [f.split(":") for f in filters]
    tests = listed_tests(executable)
    faults = []
    for name in tests:
        hits = [i for i, patterns in enumerate(areas)
                if any(fnmatch.fnmatchcase(name, p) for p in patterns)]
        if len(hits) != 1:
            faults.append(f"{name}: selected by {len(hits)} areas")
    for i, patterns in enumerate(areas):
        if not any(fnmatch.fnmatchcase(t, p) for t in tests for p in patterns):
            faults.append(f"area filter {filters[i][:60]}...: selects no test")
    for fault in faults:
        print(fault)
    print(f"{len(tests)} tests in {len(areas)} areas, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
