#!/usr/bin/env python3
"""Usage: check_format_test.py [CLANG_FORMAT]

The format check tried on planted trees: it must fail on a file the
formatter would change, pass on one it leaves as it is, and say which."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_format.py")
STYLE = os.path.join(HERE, "..", "..", ".clang-format")

CASES = [
    # (file below the planted tree, its text, exit code expected)
    ("framework/base/Good.h", "int Twice(int x)\n{\n    return 2 * x;\n}\n", 0),
    ("setup/Bad.cpp", "int Twice(int x) {\n  return 2*x;\n}\n", 1),
    ("tests/updater/Tabs.h", "int Twice(int x)\n{\n\treturn 2 * x;\n}\n", 1),
    ("shared/syshelpers/Long.h", "int F(int aaaaaaaaaa, int bbbbbbbbbb, int cccccccccc, int dddddddddd, "
     "int eeeeeeeeee, int ffffffffff, int gggggggggg, int hhhhhhhhhh, int iiiiiiiiii);\n", 1),
]


def run(root):
    tool = sys.argv[1] if len(sys.argv) > 1 else "clang-format"
    return subprocess.run([sys.executable, CHECK, root, tool], capture_output=True, text=True)


def main():
    failures = 0
    for path, text, expected in CASES:
        root = tempfile.mkdtemp(prefix="orvo_format_")
        try:
            shutil.copy(STYLE, os.path.join(root, ".clang-format"))
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full))
            with open(full, "w", newline="\n") as out:
                out.write(text)
            result = run(root)
            named = os.path.basename(path) in result.stdout
            if result.returncode != expected or (expected == 1 and not named):
                print("FAIL %s: exit %d (expected %d)\n%s" % (path, result.returncode, expected, result.stdout))
                failures += 1
        finally:
            shutil.rmtree(root)
    empty = tempfile.mkdtemp(prefix="orvo_format_")
    try:
        if run(empty).returncode == 0:
            print("FAIL: a tree without C++ files passed")
            failures += 1
    finally:
        shutil.rmtree(empty)
    print("%d of %d cases failed" % (failures, len(CASES) + 1))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
