#!/usr/bin/env bash
# A drive of the test prefix that refuses every write, as a folder the
# player's account may not change does: a small tmpfs holding an install
# folder, remounted read-only and linked as a drive letter (as root: its
# own rights do not stop a root process from writing).
#   readonly_drive.sh setup|cleanup MOUNT_DIR WINEPREFIX LETTER
set -euo pipefail
action=$1 dir=$2 prefix=$3 letter=$4
link=$prefix/dosdevices/$letter:
case $action in
setup)
  # The prefix first: making it later would drop the link.
  WINEPREFIX=$prefix "$(dirname "$0")/../../tools/wine-prefix.sh"
  mountpoint -q "$dir" && umount "$dir"
  mkdir -p "$dir"
  mount -t tmpfs -o size=1m tmpfs "$dir"
  mkdir -p "$dir/Orvoesports"
  printf 'Welcome to Orvo.' >"$dir/Orvoesports/readme.txt"
  mount -o remount,ro "$dir"
  ln -sfn "$dir" "$link"
  ;;
cleanup)
  rm -f "$link"
  if mountpoint -q "$dir"; then umount "$dir"; fi
  rmdir "$dir" 2>/dev/null || true
  ;;
esac
