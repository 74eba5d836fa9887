#!/usr/bin/env bash
# Builds everything and runs every test: the native build (ASan, UBSan), the
# Win32 build under Wine, and short fuzzing runs.
# RILO_TEST_FILTER, when set, is a ctest -R pattern for a partial run.
# RILO_FUZZ_SECONDS (default 60 for a full run, 0 for a partial one; at most
# 60) is how long each fuzzer runs, in the background while the tests run.
# RILO_WINE_SESSIONS is how many GUI tests run at once under Wine.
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
fuzz_seconds=${RILO_FUZZ_SECONDS:-$([ ${#filter[@]} -eq 0 ] && echo 60 || echo 0)}
[ "$fuzz_seconds" -gt 60 ] && fuzz_seconds=60
fuzz_pid=
if [ "$fuzz_seconds" -gt 0 ]; then
  if "$root/tools/build.sh" fuzz; then
    echo "== fuzzers, ${fuzz_seconds}s each, in the background"
    "$root/tools/fuzz-all.sh" "$fuzz_seconds" &
    fuzz_pid=$!
  else
    echo "test-all: the fuzz tree did not build" >&2
    rc=1
  fi
fi

echo "== native tests"
(cd "$build/native" && ctest --output-on-failure -j "$jobs" "${filter[@]}") || rc=1

echo "== Win32 tests under Wine"
session=$build/wine-session
trap '"$root/tools/wine-session.sh" stop "$session"' EXIT
if RILO_SESSION_DISPLAY=$("$root/tools/wine-session.sh" start "$session"); then
  export RILO_SESSION_DISPLAY RILO_SESSION_PREFIX=$session/prefix
  # GUI tests run side by side, each in a session of its own, at most
  # RILO_WINE_SESSIONS at once (default a fifth of the processors, at least
  # 2): their timers and animations are measured, and a busy machine starves them.
  slots=${RILO_WINE_SESSIONS:-$((jobs / 5 > 2 ? jobs / 5 : 2))}
  spec=$session/resources.json
  echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"wine_sessions\": [{\"id\": \"0\", \"slots\": $slots}]}]}" >"$spec"
  (cd "$build/win32" && ctest --output-on-failure -j "$jobs" --resource-spec-file "$spec" "${filter[@]}") || rc=1
else
  echo "test-all: the Wine session could not be started" >&2
  rc=1
fi

if [ -n "$fuzz_pid" ]; then
  echo "== waiting for the fuzzers"
  wait "$fuzz_pid" || rc=1
fi
exit $rc
