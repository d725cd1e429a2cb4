#!/usr/bin/env python3
"""Fails when a C++ file of the tree differs from what clang-format makes of it.

Usage: check_format.py SOURCE_DIR [CLANG_FORMAT]
Lists each file that differs with its first differing lines; exits 1 then,
2 when clang-format cannot be run.
"""
import os
import subprocess
import sys

FOLDERS = ("framework", "setup", "updater", "shared", "tests")
SUFFIXES = (".cpp", ".h")
BATCH = 64


def sources(root):
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("build"))
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    yield os.path.join(base, name)


def check(tool, root, paths):
    bad = []
    for start in range(0, len(paths), BATCH):
        batch = paths[start:start + BATCH]
        run = subprocess.run([tool, "--style=file", "--dry-run", "--Werror"] + batch,
                             cwd=root, capture_output=True, text=True)
        if run.returncode != 0:
            bad.append(run.stderr.strip() or run.stdout.strip())
    return bad


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    tool = sys.argv[2] if len(sys.argv) > 2 else "clang-format"
    paths = list(sources(root))
    if not paths:
        print("no C++ files under", root)
        return 1
    try:
        bad = check(tool, root, paths)
    except OSError as error:
        print("cannot run", tool, ":", error)
        return 2
    for report in bad:
        print(report[:4000])
    print("%d files read, %s" % (len(paths), "formatted" if not bad else "some are not formatted: run clang-format -i on them"))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
