#!/usr/bin/env python3
"""Web servers that publishers run, each serving one small release for the launcher's tests.

  real_servers.py start DIR STAND_IN_EXE   lay out the release, start every server on a free
                                           port of 127.0.0.1, wait until each one answers
  real_servers.py stop DIR                 stop them

DIR/www is the document root of all of them: "release/" holds the client's
files (names with a blank and in Chinese, stored as UTF-8 as on every Linux
server) and the server files, its manifest in code page 936. Each server has
its own "updater.ini" (DIR/www/<server>.ini, or a CGI script for busybox,
whose body then ends with the connection) naming its base address: "/old"
where the server redirects that to "/release" through its stock means,
built from the request's Host header, else "/release".

nginx also answers "/moved/<path>" with "return 301 /release/<path>" (the
target decoded, blanks and all), and sends its ".txt" and ".ini" files in
chunks (server-side includes leave the length unknown).

DIR/servers.txt gets a line per server: "<name> <port> <update url>".
Each server's configuration, logs and pid file are in DIR/<name>; a server
that does not answer within its time fails the start (its log is printed).
A watchdog stops them all after WATCHDOG_SECONDS, should the stop never come.
"""
import hashlib
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

WATCHDOG_SECONDS = 3600
NAMES = ["nginx", "apache", "lighttpd", "busybox", "python"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)


def traversable_by_others(path):
    path = os.path.abspath(path)
    while True:
        if not os.stat(path).st_mode & 0o001:
            return False
        parent = os.path.dirname(path)
        if parent == path:
            return True
        path = parent


def make_docroot(top):
    """DIR/www, or a link to a folder others can reach when DIR is not (Apache
    serves as an unprivileged user): the folder the servers are given."""
    www = os.path.join(top, "www")
    if os.path.islink(www):
        shutil.rmtree(os.readlink(www), ignore_errors=True)
        os.remove(www)
    else:
        shutil.rmtree(www, ignore_errors=True)
    if traversable_by_others(top):
        os.makedirs(www)
    else:
        os.symlink(tempfile.mkdtemp(prefix="orvo-www-"), www)
    os.chmod(os.path.realpath(www), 0o755)
    return os.path.realpath(www)


def lay_out_release(www, stand_in):
    release = os.path.join(www, "release")
    maps = bytes((i * 31 + i // 977) & 0xFF for i in range(600000))
    with open(stand_in, "rb") as f:
        client = f.read()
    files = [
        ("Client.exe", client),
        ("data/maps.pak", maps),
        ("my docs/read me.txt", "A file whose name has blanks.\r\n"),
        ("中文.txt", "一个中文名字的文件。\r\n"),
        ("地图/长城 1.pak", maps[:70000]),
    ]
    manifest = ["data|0", "my docs|0", "地图|0", "old.txt|-"]
    for name, data in files:
        write(os.path.join(release, name), data)
        data = data.encode("utf-8") if isinstance(data, str) else data
        manifest.append("%s|%s" % (name, hashlib.md5(data).hexdigest()))
    write(os.path.join(release, "updater.txt"), ("\r\n".join(manifest) + "\r\n").encode("gbk"))
    write(os.path.join(release, "notice.txt"), "Season 4 opens on Friday.\r\n" * 40)
    write(os.path.join(release, "version.txt"), "Client.exe:2.4.0")


def nginx(d, www, port):
    conf = os.path.join(d, "nginx.conf")
    write(conf, """daemon off;
user root;
worker_processes 1;
pid {d}/nginx.pid;
error_log {d}/error.log;
events {{ worker_connections 64; }}
http {{
  access_log {d}/access.log;
  client_body_temp_path {d}/tmp; proxy_temp_path {d}/tmp; fastcgi_temp_path {d}/tmp;
  uwsgi_temp_path {d}/tmp; scgi_temp_path {d}/tmp;
  default_type application/octet-stream;
  server {{
    listen 127.0.0.1:{port};
    root {www};
    location ~ ^/old/(.*)$ {{ return 301 http://$http_host/release/$1; }}
    location ~ ^/moved/(.*)$ {{ return 301 /release/$1; }}
    location ~ \\.(txt|ini)$ {{ ssi on; ssi_types *; }}
  }}
}}
""".format(d=d, www=www, port=port))
    return ["nginx", "-p", d + "/", "-e", d + "/error.log", "-c", conf], "old"


def apache(d, www, port):
    conf = os.path.join(d, "apache.conf")
    modules = "/usr/lib/apache2/modules"
    write(conf, """ServerRoot {d}
ServerName 127.0.0.1
Listen 127.0.0.1:{port}
PidFile {d}/apache.pid
DefaultRuntimeDir {d}
Mutex file:{d} default
ErrorLog {d}/error.log
LoadModule mpm_event_module {m}/mod_mpm_event.so
LoadModule authz_core_module {m}/mod_authz_core.so
LoadModule alias_module {m}/mod_alias.so
CustomLog {d}/access.log common
User nobody
Group nogroup
DocumentRoot {www}
<Directory {www}>
  Require all granted
</Directory>
Redirect /old /release
""".format(d=d, www=www, port=port, m=modules))
    return ["/usr/sbin/apache2", "-f", conf, "-DFOREGROUND"], "old"


def lighttpd(d, www, port):
    conf = os.path.join(d, "lighttpd.conf")
    write(conf, """server.document-root = "{www}"
server.bind = "127.0.0.1"
server.port = {port}
server.pid-file = "{d}/lighttpd.pid"
server.errorlog = "{d}/error.log"
server.modules = ("mod_redirect", "mod_accesslog")
accesslog.filename = "{d}/access.log"
url.redirect = ("^/old/(.*)$" => "/release/$1")
""".format(d=d, www=www, port=port))
    return ["lighttpd", "-D", "-f", conf], "old"


def busybox(d, www, port):
    return ["busybox", "httpd", "-f", "-v", "-p", "127.0.0.1:%d" % port, "-h", www], "release"


def python(d, www, port):
    return [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", www, str(port)], "release"


def answers(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
            s.sendall(b"GET /release/version.txt HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n" % port)
            return s.recv(64).split(b" ")[1:2] == [b"200"]
    except OSError:
        return False


def group_alive(group):
    """True while a process of the group runs (one that ended but was not
    reaped yet does not count)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] not in "ZX":
            return True
    return False


def stop_groups(groups):
    """Ends the process groups of the servers this script started."""
    for group in groups:
        try:
            os.killpg(group, signal.SIGTERM)
        except OSError:
            pass
    deadline = time.time() + 5
    while time.time() < deadline and any(group_alive(g) for g in groups):
        time.sleep(0.05)
    for group in groups:
        if group_alive(group):
            os.killpg(group, signal.SIGKILL)


def stop(top):
    pids = os.path.join(top, "pids")
    if os.path.exists(pids):
        with open(pids) as f:
            groups = [int(p) for p in f.read().split()]
        stop_groups(groups)
        os.remove(pids)
    for name in ("servers.txt", "watchdog.pid"):
        if os.path.exists(os.path.join(top, name)):
            os.remove(os.path.join(top, name))
    www = os.path.join(top, "www")
    if os.path.islink(www):
        shutil.rmtree(os.readlink(www), ignore_errors=True)


def watchdog(top, groups):
    """Stops the servers should no stop come; ends as soon as one does."""
    pid = os.fork()
    if pid:
        return pid
    os.setsid()
    devnull = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(devnull, fd)
    end = time.time() + WATCHDOG_SECONDS
    while time.time() < end:
        time.sleep(5)
        if not os.path.exists(os.path.join(top, "servers.txt")):
            os._exit(0)
    stop_groups(groups)
    os._exit(0)


def start(top, stand_in):
    stop(top)
    os.umask(0o022)
    os.makedirs(top, exist_ok=True)
    www = make_docroot(top)
    lay_out_release(www, stand_in)
    started, lines = [], []
    makers = {"nginx": nginx, "apache": apache, "lighttpd": lighttpd, "busybox": busybox, "python": python}
    failed = None
    for name in NAMES:
        d = os.path.join(top, name)
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(os.path.join(d, "tmp"))
        up = False
        for attempt in range(3):  # a port taken between choosing and binding it
            port = free_port()
            command, base = makers[name](d, www, port)
            with open(os.path.join(d, "output.log"), "ab") as out:
                process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                           start_new_session=True)
            deadline = time.time() + 15
            while time.time() < deadline and process.poll() is None and not answers(port):
                time.sleep(0.1)
            up = process.poll() is None and answers(port)
            if up:
                started.append(process.pid)
                break
            stop_groups([process.pid])
        if not up:
            failed = name
            break
        write(os.path.join(www, name + ".ini"), "http://127.0.0.1:%d/%s\r\n" % (port, base))
        url = "http://127.0.0.1:%d/%s.ini" % (port, name)
        if name == "busybox":
            write(os.path.join(www, "cgi-bin", "updater.ini"),
                  "#!/bin/sh\nprintf 'Content-Type: text/plain\\r\\n\\r\\n'\nprintf 'http://127.0.0.1:%d/%s\\r\\n'\n"
                  % (port, base))
            os.chmod(os.path.join(www, "cgi-bin", "updater.ini"), 0o755)
            url = "http://127.0.0.1:%d/cgi-bin/updater.ini" % port
        lines.append("%s %d %s\n" % (name, port, url))
    with open(os.path.join(top, "pids"), "w") as f:
        f.write(" ".join(str(p) for p in started))
    if failed:
        d = os.path.join(top, failed)
        sys.stderr.write("real_servers: %s did not start\n" % failed)
        for log in ("output.log", "error.log"):
            if os.path.exists(os.path.join(d, log)):
                with open(os.path.join(d, log), errors="replace") as f:
                    sys.stderr.write("--- %s/%s\n%s\n" % (failed, log, f.read()[-4000:]))
        stop(top)
        return 1
    with open(os.path.join(top, "servers.txt"), "w") as f:
        f.writelines(lines)
    with open(os.path.join(top, "watchdog.pid"), "w") as f:
        f.write(str(watchdog(top, started)))
    for line in lines:
        sys.stdout.write(line)
    return 0


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "start":
        return start(os.path.abspath(sys.argv[2]), sys.argv[3])
    if len(sys.argv) >= 3 and sys.argv[1] == "stop":
        stop(os.path.abspath(sys.argv[2]))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
