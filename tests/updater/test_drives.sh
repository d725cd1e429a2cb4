#!/usr/bin/env bash
# Two drives of the test prefix, each a small tmpfs linked as a drive letter
# (as root: mounting needs it, and a root process's own rights would not stop
# it from writing to a read-only folder):
#   R: refuses every write, as a folder the player's account may not change
#      does: remounted read-only, with an install folder and a file in it,
#      and the client (CLIENT, when given) as "Client.exe";
#   F: holds FULL_MB MiB, so that a test can fill it and see writes fail
#      for want of space.
#   test_drives.sh setup|cleanup ROOT WINEPREFIX [CLIENT]
set -euo pipefail
action=$1 root=$2 prefix=$3 client=${4:-}
readonly_dir=$root/readonly-drive full_dir=$root/full-drive
FULL_MB=4

unmount() { if mountpoint -q "$1"; then umount "$1"; fi; }

case $action in
setup)
  # The prefix first: making it later would drop the links.
  WINEPREFIX=$prefix "$(dirname "$0")/../../tools/wine-prefix.sh"
  for dir in "$readonly_dir" "$full_dir"; do
    unmount "$dir"
    mkdir -p "$dir"
  done
  mount -t tmpfs -o size=1m tmpfs "$readonly_dir"
  mkdir -p "$readonly_dir/Orvoesports"
  printf 'Welcome to Orvo.' >"$readonly_dir/Orvoesports/readme.txt"
  if [ -n "$client" ]; then cp "$client" "$readonly_dir/Orvoesports/Client.exe"; fi
  mount -o remount,ro "$readonly_dir"
  mount -t tmpfs -o "size=${FULL_MB}m" tmpfs "$full_dir"
  ln -sfn "$readonly_dir" "$prefix/dosdevices/r:"
  ln -sfn "$full_dir" "$prefix/dosdevices/f:"
  ;;
cleanup)
  rm -f "$prefix/dosdevices/r:" "$prefix/dosdevices/f:"
  for dir in "$readonly_dir" "$full_dir"; do
    unmount "$dir"
    rmdir "$dir" 2>/dev/null || true
  done
  ;;
esac
