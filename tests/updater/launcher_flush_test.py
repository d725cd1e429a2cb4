#!/usr/bin/env python3
"""The launcher writes the download of its own executable through to the disk
before it renames it into place, and no other download: a renamed file whose
data the system still held may come back zeroed after a power cut, and a
zeroed launcher could never repair itself.

  launcher_flush_test.py WINE_RUN LAUNCHER CLIENT SERVER_DIR WORKDIR

Runs the real launcher under strace in an install folder holding it and the
stand-in client, against the test server (SERVER_DIR holds its root "srv" and
its "server.port"), with a release that brings a new launcher and a data
file. Wine renames in its server process, which this run need not have
started, so the order is read from the flush itself: strace names the file
behind a descriptor as it is at that moment, and a download bears its
temporary name only until its rename.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


def flushed_names(trace):
    """Names of the files flushed (fsync, fdatasync) in an strace -y log."""
    names = []
    for line in open(trace, encoding="utf-8", errors="replace"):
        m = re.search(r"\b(?:fsync|fdatasync)\(\d+<([^>]*)>\) = 0", line)
        if m:
            names.append(os.path.basename(m.group(1)))
    return names


def run_case(args, port, launcher_name):
    """Updates a folder whose launcher runs as launcher_name; the failures."""
    case = "flush_" + launcher_name.split(".")[0].lower()
    release = os.path.join(args.server_dir, "srv", case)
    install = os.path.join(args.workdir, case)
    for folder in (release, install):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    old = open(args.launcher, "rb").read()
    new = old + b"\0" * 512  # the same program with a longer tail
    files = {launcher_name: new, "data.bin": bytes(range(256)) * 64}
    base = "http://127.0.0.1:%d/%s" % (port, case)
    texts = {"updater.ini": base, "notice.txt": "flush", "version.txt": "Client.exe:1.0",
             "updater.txt": "".join("%s|%s\r\n" % (n, hashlib.md5(b).hexdigest()) for n, b in files.items())}
    for name, text in texts.items():
        with open(os.path.join(release, name), "w", newline="") as f:
            f.write(text)
    for name, data in files.items():
        with open(os.path.join(release, name), "wb") as f:
            f.write(data)
    shutil.copy(args.launcher, os.path.join(install, launcher_name))
    shutil.copy(args.client, os.path.join(install, "Client.exe"))

    trace = os.path.join(args.workdir, case + ".strace")
    try:
        subprocess.run(["strace", "-f", "--seccomp-bpf", "-y", "-qq", "-e", "trace=fsync,fdatasync", "-o", trace,
                        args.wine_run, os.path.join(install, launcher_name), "--appPath", wine_path(install),
                        "--updateUrl", base + "/updater.ini"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    except subprocess.TimeoutExpired:
        return ["the launcher did not end within 300 s"]

    failures = []
    for name, data in files.items():
        path = os.path.join(install, name)
        if not os.path.exists(path) or open(path, "rb").read() != data:
            failures.append("%s is not the release's" % name)
    if not os.path.exists(os.path.join(install, "client_started.txt")):
        failures.append("the client was not started")
    download = re.compile(r"^(.*)_\d{14}\.orvobak$")
    flushed = [m.group(1) for m in map(download.match, flushed_names(trace)) if m]
    if launcher_name not in flushed:
        failures.append("the download of %s was not flushed under its temporary name" % launcher_name)
    others = sorted(set(flushed) - {launcher_name})
    if others:
        failures.append("other downloads were flushed too: %s" % ", ".join(others))
    return failures


def main():
    args = type("Args", (), {})()
    args.wine_run, args.launcher, args.client, args.server_dir, args.workdir = map(os.path.abspath, sys.argv[1:6])
    os.makedirs(args.workdir, exist_ok=True)
    port_file = os.path.join(args.server_dir, "server.port")
    deadline = time.time() + 30
    while not os.path.exists(port_file) and time.time() < deadline:
        time.sleep(0.1)
    port = int(open(port_file).read().split()[0])
    # The launcher as the release names it, and a launcher running under
    # another name that the release names so.
    passed = failed = 0
    for launcher_name in ("OrvoMain.exe", "Launcher.exe"):
        failures = run_case(args, port, launcher_name)
        for failure in failures:
            print("%s: %s" % (launcher_name, failure))
        if failures:
            failed += 1
        else:
            passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
