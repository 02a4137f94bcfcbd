#!/usr/bin/env python3
"""Compares the numbers of the device's API as the host build declares them
(platform/include/hostwin/) with the same names in the device check (the
desktop Windows headers of a Windows cross compiler plus our declarations of
what only the device's SDK has, platform/include/wince/).

Product code compiles against both, so a name that means one number in one
and another number in the other is a fault in one of them: a wrong value in
the stand-in's declarations, or a desktop value that the device check must
replace with the device's. Values are compared as the 32 bits the device
sees, so a handle constant or a negative code compares by its bits; names
that are no number (texts, types, calls) are left out.

A few names have a desktop value that is not the device's and that the
product does not use, so the device check has no reason to declare them;
they are listed below and fail only once the product uses them.

usage: check_device_constants.py HOST_CXX OUT
exit 0: the same everywhere, 1: differences (listed), 77: no cross compiler (skipped)
"""

import glob
import os
import re
import subprocess
import sys

import device_compiler

HOSTWIN = os.path.join(device_compiler.PLATFORM_INCLUDE, "hostwin")
SOURCE_ROOT = os.path.normpath(os.path.join(device_compiler.PLATFORM_INCLUDE, "..", ".."))
PRODUCT_FOLDERS = ("config", "service", "settings", "setup")

DESKTOP_ONLY_VALUES = {
    "WM_MOUSELAST": "the desktop counts its later mouse messages in",
    "WS_OVERLAPPEDWINDOW": "the desktop adds its minimize and maximize boxes",
}

DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)(?!\()\s+\S")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")


def host_names():
    names = set()
    for path in glob.glob(os.path.join(HOSTWIN, "*.h")):
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                match = DEFINE.match(line)
                if match:
                    names.add(match.group(1))
    return names


def product_identifiers():
    used = set()
    for folder in PRODUCT_FOLDERS:
        for directory, _, files in os.walk(os.path.join(SOURCE_ROOT, folder)):
            for name in files:
                with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as handle:
                    used.update(IDENTIFIER.findall(handle.read()))
    return used


def defined_macros(compiler):
    run = subprocess.run([compiler, "-std=c++03", "-dM", "-E", "-x", "c++", "-I", device_compiler.PLATFORM_INCLUDE, "-"],
                         input='#include "MorvikPlatform.h"\n', capture_output=True, text=True, check=True)
    return set(re.findall(r"^#define (\w+)", run.stdout, re.MULTILINE))


LABEL = re.compile(r"^_?morvik_value_(\w+):")
DIRECTIVE = re.compile(r"^\s*\.(long|zero|space)\s+(\S+)")


def folded_values(assembly):
    """The values the compiler wrote as constants. A name whose value is no
    constant (the address of a call) is set at start-up, in .bss, and left out."""
    found = {}
    section, pending = "", None
    for line in assembly.splitlines():
        stripped = line.strip()
        if stripped.startswith((".bss", ".data", ".text", ".section")):
            section = stripped
        label = LABEL.match(line)
        if label:
            pending = label.group(1)
            continue
        directive = DIRECTIVE.match(line)
        if pending is not None and directive:
            kind, value = directive.groups()
            if "bss" not in section:
                if kind != "long":
                    found[pending] = 0
                elif re.match(r"^-?\d+$", value):
                    found[pending] = int(value) & 0xFFFFFFFF
            pending = None
    return found


HEADER_LINES = 2


def values(compiler, names, out, label):
    """The 32-bit value of each name that is a number, as the compiler folds it."""
    names = list(names)
    source = os.path.join(out, "constants-%s.cpp" % label)
    while True:
        with open(source, "w", encoding="utf-8") as handle:
            handle.write('#include "MorvikPlatform.h"\nextern "C" {\n')
            for name in names:
                handle.write("extern const unsigned int morvik_value_%s = (unsigned int)(unsigned long long)(%s);\n"
                             % (name, name))
            handle.write("}\n")
        run = subprocess.run([compiler, "-std=c++03", "-w", "-fpermissive", "-S", "-o", "-", "-I",
                              device_compiler.PLATFORM_INCLUDE, source], capture_output=True, text=True)
        lines = re.findall(r"constants-%s\.cpp:(\d+):\d+: (?:error|note: in expansion)" % label, run.stderr)
        rejected = {int(line) - HEADER_LINES - 1 for line in lines}
        if run.returncode == 0:
            break
        if not rejected:
            raise SystemExit("device constants check: %s cannot compile the platform header:\n%s" % (compiler, run.stderr))
        names = [name for index, name in enumerate(names) if index not in rejected]
    return folded_values(run.stdout)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    host_compiler, out = argv[1], os.path.abspath(argv[2])
    device = device_compiler.find_or_skip("device constants check")
    os.makedirs(out, exist_ok=True)
    names = sorted(host_names() & defined_macros(host_compiler) & defined_macros(device))
    host = values(host_compiler, names, out, "host")
    device_values = values(device, names, out, "device")
    used = product_identifiers()
    differences = []
    for name in names:
        if name not in host or name not in device_values or host[name] == device_values[name]:
            continue
        if name in DESKTOP_ONLY_VALUES and name not in used:
            continue
        differences.append("%s: 0x%X on the host, 0x%X in the device check" % (name, host[name], device_values[name]))
    for line in differences:
        print(line)
    if differences:
        print("device constants check: %d names differ between the host's declarations and the device check"
              % len(differences))
        return 1
    print("device constants check: the host and the device check agree on every number (%d names)" % len(host))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
