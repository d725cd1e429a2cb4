#!/usr/bin/env python3
"""Makes the folders with links that the shared helpers' tests read.
  make_shared_fixtures.py OUT_DIR"""
import os, shutil, socket, sys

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

# Install folders whose rights are reset: an earlier install with a folder of
# its own and a link to a folder holding an entry the system cannot open (a
# Unix socket); and one holding such an entry in a folder of its own.
def unix_socket(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Bound by its name alone, as a socket's full path may hold 107 bytes at most.
    cwd = os.getcwd()
    os.chdir(os.path.dirname(path))
    try:
        with socket.socket(socket.AF_UNIX) as s:
            s.bind(os.path.basename(path))
    finally:
        os.chdir(cwd)

unix_socket(os.path.join(out, "rights-outside", "unopenable"))
write(os.path.join(out, "rights-earlier", "OrvoMain.exe"), b"MZ")
write(os.path.join(out, "rights-earlier", "data", "maps", "a.bin"), b"map")
os.symlink(os.path.join("..", "..", "rights-outside"), os.path.join(out, "rights-earlier", "data", "link"))
write(os.path.join(out, "rights-unopenable", "OrvoMain.exe"), b"MZ")
unix_socket(os.path.join(out, "rights-unopenable", "data", "unopenable"))
