#!/usr/bin/env bash
# A player without administrator rights, for the launcher's tests: Wine
# denies a file what its Unix mode denies, but never to root, so the test
# runs as an unprivileged Unix user (as root: making the user and running
# as it need it).
#   unprivileged_user.sh setup DIR LAUNCHER CLIENT SERVED CASE...
#     makes the user (once), a Wine prefix of its own in DIR/prefix (a copy
#     of the master prefix), the install folder DIR/protected/Orvoesports
#     owned by root and only readable by the user (the launcher LAUNCHER as
#     "OrvoMain.exe", the client CLIENT as "Client.exe", "readme.txt"), the
#     test's working folder DIR/work, owned by the user, with links to the
#     loopback server's folder SERVED ("srv") and port file, and the
#     server's case folders CASE... below SERVED, owned by the user;
#   unprivileged_user.sh run DIR PROGRAM [ARGS...]
#     runs the test program as the user in DIR/work, in its prefix, on this
#     display (the display's cookie is copied for it);
#   unprivileged_user.sh cleanup DIR
#     ends the user's Wine processes, removes its prefix and the user, when
#     setup made it.
set -euo pipefail
# useradd, userdel and runuser live in the system folders a caller's PATH may lack.
export PATH=/usr/sbin:/usr/bin:/sbin:/bin${PATH:+:$PATH}
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../tools" && pwd)
user=orvoplayer
action=$1 dir=$2

[ "$(id -u)" = 0 ] || { echo "unprivileged_user: must run as root" >&2; exit 1; }

case $action in
setup)
  launcher=$3 client=$4 served=$5
  shift 5
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    mkdir -p "$dir"
    touch "$dir/.made-user"
  fi
  mkdir -p "$dir"
  rm -rf "$dir/prefix" "$dir/protected" "$dir/work"
  WINEPREFIX=$dir/prefix "$tools/wine-prefix.sh"
  # The master's Wine server folder is root's: the user's server makes its own.
  rm -f "$dir/prefix/wineserver"
  chown -R "$user:" "$dir/prefix"
  install -d -m 755 "$dir/protected" "$dir/protected/Orvoesports"
  install -m 755 "$launcher" "$dir/protected/Orvoesports/OrvoMain.exe"
  install -m 755 "$client" "$dir/protected/Orvoesports/Client.exe"
  printf 'Welcome to Orvo.' >"$dir/protected/Orvoesports/readme.txt"
  chmod 644 "$dir/protected/Orvoesports/readme.txt"
  install -d -o "$user" -m 755 "$dir/work"
  ln -s "$served" "$dir/work/srv"
  ln -s "$(dirname "$served")/server.port" "$dir/work/server.port"
  for case in "$@"; do
    rm -rf "${served:?}/$case"
    install -d -o "$user" -m 755 "$served/$case"
  done
  ;;
run)
  program=$3
  shift 3
  cookie=
  if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
    cookie=$dir/Xauthority
    install -o "$user" -m 600 "$XAUTHORITY" "$cookie"
  fi
  cd "$dir/work"
  # Nothing of root's environment but the display and what the tests read.
  exec runuser -u "$user" -- env -i HOME="$dir/work" PATH=/usr/local/bin:/usr/bin:/bin \
    ${DISPLAY:+DISPLAY=$DISPLAY} ${cookie:+XAUTHORITY=$cookie} \
    ORVO_WINEPREFIX="$dir/prefix" ${ORVO_SOURCE_DIR:+ORVO_SOURCE_DIR=$ORVO_SOURCE_DIR} \
    ${ORVO_BINARY_DIR:+ORVO_BINARY_DIR=$ORVO_BINARY_DIR} ${GTEST_FILTER:+GTEST_FILTER=$GTEST_FILTER} \
    "$tools/wine-run.sh" "$program" "$@"
  ;;
cleanup)
  if [ -d "$dir/prefix" ]; then
    runuser -u "$user" -- env -i PATH=/usr/bin:/bin WINEPREFIX="$dir/prefix" wineserver -k 2>/dev/null || true
    # Debian's Wine server names its socket folder in /tmp in the prefix.
    server=$(cat "$dir/prefix/wineserver" 2>/dev/null || true)
    case $server in wine-?*) [ "${server#*/}" = "$server" ] && rm -rf "/tmp/$server" ;; esac
    rm -rf "$dir/prefix" "$dir/Xauthority"
  fi
  if [ -f "$dir/.made-user" ]; then
    userdel "$user" 2>/dev/null || true
    rm -f "$dir/.made-user"
  fi
  ;;
*)
  echo "usage: $0 setup|run|cleanup DIR ..." >&2
  exit 2
  ;;
esac
