#!/usr/bin/env python3
"""Compiles every product source file as the device would: with a Windows
cross compiler (32-bit pointers, 16-bit wchar_t, the desktop Windows headers
plus our declarations of what only the device's SDK has), as C++03 without
exceptions or RTTI, with the product's warnings as errors. The host build
cannot see what only such a compiler sees: a WCHAR constant that does not fit
16 bits, a UINT passed where the device takes a DWORD, a callback without its
calling convention, a call whose device signature differs from our stand-in's.

Each error is reported as FILE:LINE: message (FILE relative to SRC), followed
by the compiler's own output for the file, indented.

usage: check_device_build.py SRC OUT [FLAG...]
  SRC   the folder holding the product folders (config/, service/, settings/, setup/)
  OUT   where the objects go
  FLAG  the product's compiler flags (the build passes its own)
exit 0: all compile, 1: some do not, 2: usage or no product source, 77: no compiler (skipped)
"""

import concurrent.futures
import os
import re
import subprocess
import sys

import device_compiler

PRODUCT_FOLDERS = ("config", "service", "settings", "setup")
DIAGNOSTIC = re.compile(r"^(?P<file>[^:\s]+):(?P<line>\d+):(?:\d+:)? (?:fatal )?error: (?P<text>.*)$", re.MULTILINE)


def product_sources(source):
    found = []
    for folder in PRODUCT_FOLDERS:
        for directory, _, files in os.walk(os.path.join(source, folder)):
            found.extend(os.path.relpath(os.path.join(directory, name), source) for name in files if name.endswith(".cpp"))
    return sorted(found)


def compile_one(compiler, source, out, flags, path):
    target = os.path.join(out, path + ".o")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    command = [compiler, *flags, "-O2", "-I", ".", "-I", device_compiler.PLATFORM_INCLUDE, "-c", path, "-o", target]
    run = subprocess.run(command, cwd=source, capture_output=True, text=True)
    return path, run.returncode, run.stderr


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    source, out, flags = os.path.abspath(argv[1]), os.path.abspath(argv[2]), argv[3:]
    compiler = device_compiler.find_or_skip("device build check")
    sources = product_sources(source)
    if not sources:
        print("device build check: no product source under %s" % source)
        return 2
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda path: compile_one(compiler, source, out, flags, path), sources))
    failed = [(path, output) for path, code, output in results if code != 0]
    for path, output in failed:
        errors = DIAGNOSTIC.findall(output)
        for file, line, text in errors:
            print("%s:%s: %s" % (os.path.relpath(os.path.join(source, file), source), line, text))
        if not errors:
            print("%s: does not compile for the device" % path)
        sys.stdout.write("".join("    " + line for line in output.splitlines(True)))
    if failed:
        print("device build check: %d of %d product files do not compile for the device" % (len(failed), len(sources)))
        return 1
    print("device build check: every product file compiles for the device (%d files)" % len(sources))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
