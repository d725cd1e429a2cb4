#!/usr/bin/env python3
"""Makes the folders with links that the shared helpers' tests read.
  make_shared_fixtures.py OUT_DIR"""
import os, shutil, sys

out = sys.argv[1]
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)

# A folder left with a link in it, which "clean.bat" must not be run on.
write(os.path.join(out, "clean-link-outside", "precious.txt"), b"keep me")
write(os.path.join(out, "clean-link", "OrvoUninstall.exe"), b"x")
os.makedirs(os.path.join(out, "clean-link", "sub"))
os.symlink(os.path.join("..", "..", "clean-link-outside"), os.path.join(out, "clean-link", "sub", "link"))

# Links that name a folder other than they spell: the host's root (a drive
# root to the prefix) and an ordinary folder.
os.symlink("/", os.path.join(out, "link-to-root"))
