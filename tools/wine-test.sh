#!/usr/bin/env bash
# Runs one Win32 test exe under Wine for ctest (the cross build's emulator).
# Wine's background processes must never inherit ctest's pipes, or ctest waits
# for them: the exe's output goes to files that are replayed afterwards.
# GUI tests (RILO_TEST_GUI=1) get an Xvfb display and a window manager of their
# own (without one, hiding a window stalls for 2 s); both are stopped by pid.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"

limit=${RILO_TEST_TIMEOUT:-120}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

if [ "${RILO_TEST_GUI:-0}" = 1 ]; then
  if ! display=$("$here/xvfb-start.sh" "$work"); then
    echo "wine-test: no X display could be started" >&2
    exit 1
  fi
  pids+=($(cat "$work/xvfb.pid") $(cat "$work/wm.pid"))
  export DISPLAY=$display
elif [ -n "${RILO_SESSION_DISPLAY:-}" ]; then
  export DISPLAY=$RILO_SESSION_DISPLAY
else
  unset DISPLAY
fi

timeout -k 5 "$limit" wine "$@" >"$work/out" 2>"$work/err" </dev/null
rc=$?
if [ $rc -ge 124 ] && [ $rc -le 137 ]; then
  echo "wine-test: $1 did not stop within ${limit}s; ending the prefix's wineserver" >>"$work/err"
  wineserver -k >/dev/null 2>&1 </dev/null
fi
tr -d '\r' <"$work/out"
cat "$work/err" >&2
exit $rc
