#!/usr/bin/env bash
# Builds everything and runs every test: the native build (ASan, UBSan), the
# Win32 build under Wine, and short fuzzing runs.
# RILO_TEST_FILTER, when set, is a ctest -R pattern for a partial run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RILO_BUILD:-$root/build}
export RILO_BUILD=$build
jobs=$(nproc)
filter=()
[ -n "${RILO_TEST_FILTER:-}" ] && filter=(-R "$RILO_TEST_FILTER")

"$root/tools/build.sh" native win32 || exit 1
"$root/tools/wine-prefix.sh" || { echo "test-all: the Wine prefix could not be made" >&2; exit 1; }

rc=0
echo "== native tests"
(cd "$build/native" && ctest --output-on-failure -j "$jobs" "${filter[@]}") || rc=1

echo "== Win32 tests under Wine"
session=$build/wine-session
trap '"$root/tools/wine-session.sh" stop "$session"' EXIT
if RILO_SESSION_DISPLAY=$("$root/tools/wine-session.sh" start "$session"); then
  export RILO_SESSION_DISPLAY
  (cd "$build/win32" && ctest --output-on-failure -j "$jobs" "${filter[@]}") || rc=1
else
  echo "test-all: the Wine session could not be started" >&2
  rc=1
fi
exit $rc
