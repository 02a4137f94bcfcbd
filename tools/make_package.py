#!/usr/bin/env python3
"""Makes the package Morvik.cab: a Microsoft cabinet file (written by gcab,
MSZIP-compressed) holding the install description _setup.xml, made from its
readable source in resources/, and the files the description names.

On the stand-in a program or library file is a short image file that names
the program or library linked into the host binary (platform/kernel/Image.h);
--program and --library write such files, --file copies a built file.

A file named with --without is left out of the package together with what
refers to it (its Extract entry and the shortcuts to it), and the counts of the
description follow; the script says so, so that a package made before the
settings program exists holds what the build has.

usage: make_package.py --source XML --version TEXT --work DIR --out CAB
                       [--program NAME=PROGRAM]... [--library NAME=LIBRARY]...
                       [--file NAME=HOSTPATH]... [--without NAME]... [--gcab PATH]
"""

import argparse
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

IMAGE_MAGIC = "MORVIK-SIM-IMAGE 1"
DESCRIPTION = "_setup.xml"


def characteristic(element, kind):
    return element.tag == "characteristic" and element.get("type") == kind


def parms(element):
    return {parm.get("name"): parm for parm in element if parm.tag == "parm"}


def remove_with_comment(parent, child):
    """Removes child and the comment standing right before it, which describes it."""
    children = list(parent)
    index = children.index(child)
    if index > 0 and children[index - 1].tag is ET.Comment:
        parent.remove(children[index - 1])
    parent.remove(child)


def leave_out(root, name):
    """Removes the files named name and the shortcuts to them; returns how many."""
    removed = 0
    for operation in root:
        if not characteristic(operation, "FileOperation"):
            continue
        for folder in list(operation):
            if folder.tag != "characteristic":
                continue
            for entry in list(folder):
                for what in entry:
                    source = parms(what).get("Source")
                    value = source.get("value") if source is not None else ""
                    extract = characteristic(what, "Extract") and value.lower() == name.lower()
                    shortcut = characteristic(what, "Shortcut") and value.lower().endswith("\\" + name.lower())
                    if extract or shortcut:
                        remove_with_comment(folder, entry)
                        removed += 1
                        break
            if not [entry for entry in folder if entry.tag == "characteristic"]:
                remove_with_comment(operation, folder)
    return removed


def recount(root):
    """Sets the counts of the Install part to what the description holds."""
    counts = {"NumDirs": 0, "NumFiles": 0, "NumRegKeys": 0, "NumRegVals": 0, "NumShortcuts": 0}
    for part in root:
        if characteristic(part, "FileOperation"):
            for folder in part:
                for entry in folder:
                    if characteristic(entry, "MakeDir"):
                        counts["NumDirs"] += 1
                    for what in entry:
                        if characteristic(what, "Extract"):
                            counts["NumFiles"] += 1
                        elif characteristic(what, "Shortcut"):
                            counts["NumShortcuts"] += 1
        elif characteristic(part, "Registry"):
            for key in part:
                if key.tag == "characteristic":
                    counts["NumRegKeys"] += 1
                    counts["NumRegVals"] += len([value for value in key if value.tag == "parm"])
    for part in root:
        if characteristic(part, "Install"):
            for name, parm in parms(part).items():
                if name in counts:
                    parm.set("value", str(counts[name]))


def sources(root):
    """The cabinet names the description asks for: extracted files and the setup library."""
    wanted = []
    for part in root:
        if characteristic(part, "SetupDLL"):
            wanted.append(parms(part)["Source"].get("value"))
        elif characteristic(part, "FileOperation"):
            for folder in part:
                for entry in folder:
                    for what in entry:
                        if characteristic(what, "Extract"):
                            wanted.append(parms(what)["Source"].get("value"))
    return wanted


def pairs(items, option):
    result = {}
    for item in items:
        name, equals, value = item.partition("=")
        if not equals or not name or not value:
            sys.exit("make_package: %s expects NAME=VALUE, not %r" % (option, item))
        result[name] = value
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--program", action="append", default=[])
    parser.add_argument("--library", action="append", default=[])
    parser.add_argument("--file", action="append", default=[])
    parser.add_argument("--without", action="append", default=[])
    parser.add_argument("--gcab", default="gcab")
    args = parser.parse_args()

    with open(args.source, encoding="utf-8") as handle:
        text = handle.read().replace("@VERSION@", args.version)
    root = ET.fromstring(text, parser=ET.XMLParser(target=ET.TreeBuilder(insert_comments=True)))
    for name in args.without:
        if leave_out(root, name):
            print("make_package: %s without %s (the build does not make it)" % (os.path.basename(args.out), name))
    recount(root)

    contents = {}
    for name, program in pairs(args.program, "--program").items():
        contents[name] = ("%s\nprogram = %s\n" % (IMAGE_MAGIC, program)).encode("ascii")
    for name, library in pairs(args.library, "--library").items():
        contents[name] = ("%s\nlibrary = %s\n" % (IMAGE_MAGIC, library)).encode("ascii")
    copies = pairs(args.file, "--file")
    for name in sources(root):
        if name not in contents and name not in copies:
            sys.exit("make_package: the description names %s, which nothing given makes" % name)

    if os.path.isdir(args.work):
        shutil.rmtree(args.work)
    os.makedirs(args.work)
    with open(os.path.join(args.work, DESCRIPTION), "w", encoding="utf-8") as handle:
        handle.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- Made by the build from %s. -->\n'
                     % os.path.basename(args.source))
        handle.write(ET.tostring(root, encoding="unicode") + "\n")
    names = [DESCRIPTION]
    for name in sources(root):
        target = os.path.join(args.work, name)
        if name in contents:
            with open(target, "wb") as handle:
                handle.write(contents[name])
        else:
            shutil.copyfile(copies[name], target)
        names.append(name)

    if os.path.exists(args.out):
        os.remove(args.out)
    run = subprocess.run([args.gcab, "--create", "--zip", "--nopath", os.path.abspath(args.out)] + names,
                         cwd=args.work, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("make_package: gcab failed: %s" % (run.stderr.strip() or run.returncode))
    return 0


if __name__ == "__main__":
    sys.exit(main())
