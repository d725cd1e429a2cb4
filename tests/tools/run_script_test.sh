#!/usr/bin/env bash
# tools/run.sh into a new build folder: it must build OrvoSetup.exe,
# OrvoUninstall.exe and OrvoMain.exe, no test program, and capture the
# setup's running window. The source packages are copied from the build
# that runs this test, so nothing is fetched again.
# Usage: run_script_test.sh SOURCE_DIR BINARY_DIR FRESH_BUILD_DIR
set -euo pipefail
source=$1 binary=$2 fresh=$3
rm -rf "$fresh"
mkdir -p "$fresh/deps"
cp -a "$binary/deps/src" "$fresh/deps/src"
trap 'rm -rf "$fresh/wineprefix" "$fresh/deps"' EXIT
# Without a display run.sh makes its own and saves a screenshot; two build
# jobs leave the machine to the tests running beside this one.
status=0
env -u DISPLAY BUILD="$fresh" CMAKE_BUILD_PARALLEL_LEVEL=2 ORVO_SHOT_SECONDS=60 \
  "$source/tools/run.sh" >"$fresh/run.log" 2>&1 || status=$?
fail() { echo "run_script_test: $*" >&2; tail -n 20 "$fresh/run.log" >&2; exit 1; }
[ $status = 0 ] || fail "run.sh ended with $status"
for exe in setup/OrvoSetup.exe setup/OrvoUninstall.exe updater/OrvoMain.exe; do
  [ -s "$fresh/$exe" ] || fail "$exe was not built"
done
[ -s "$fresh/OrvoSetup.png" ] || fail "no screenshot of the setup's window"
built_tests=$(find "$fresh/tests" -name '*.exe' 2>/dev/null | head -n 5)
[ -z "$built_tests" ] || fail "test programs were built: $built_tests"
echo "run.sh built the three programs and no test; screenshot: $fresh/OrvoSetup.png"
