#!/usr/bin/env python3
"""Runs a check of product code (check_product_statics.py, or the one named)
on a fixture folder and compares what it reports as FILE:LINE: with the
lines the fixture marks with "// FOUND".

A fixture without marks must pass (exit 0, nothing listed); one with marks
must fail with exit 1 and list exactly the marked lines. A check that skips
(exit 77, its tool is missing) skips the fixture too.

usage: check_statics_fixture.py FIXTURE_FOLDER [CHECK [ARGUMENT...]]
  runs CHECK FIXTURE_FOLDER ARGUMENT...
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "check_product_statics.py")
SKIPPED = 77


def marked_lines(folder):
    marked = set()
    for directory, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8") as handle:
                for number, line in enumerate(handle, 1):
                    if "// FOUND" in line:
                        marked.add("%s:%d" % (os.path.relpath(path, folder), number))
    return marked


def main(argv):
    folder = argv[1]
    check = argv[2] if len(argv) > 2 else CHECK
    run = subprocess.run([sys.executable, check, folder, *argv[3:]], capture_output=True, text=True)
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    if run.returncode == SKIPPED:
        return SKIPPED
    reported = set(re.findall(r"^(\S+:\d+): ", run.stdout, re.MULTILINE))
    expected = marked_lines(folder)
    wanted_code = 1 if expected else 0
    ok = True
    if run.returncode != wanted_code:
        print("FAIL: exit code %d, expected %d" % (run.returncode, wanted_code))
        ok = False
    for missed in sorted(expected - reported):
        print("FAIL: not reported: %s" % missed)
        ok = False
    for extra in sorted(reported - expected):
        print("FAIL: reported but not marked: %s" % extra)
        ok = False
    print("fixture %s: %s" % (os.path.basename(folder.rstrip("/")), "as expected" if ok else "NOT as expected"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
