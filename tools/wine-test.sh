#!/usr/bin/env bash
# Runs one Win32 test exe under Wine for ctest (the cross build's emulator).
# Wine's background processes must never inherit ctest's pipes, or ctest waits
# for them: the exe's output goes to files that are replayed afterwards.
# Every test runs on the run's session display (tools/wine-session.sh), where
# Wine's desktop process lives: a process on another X display can be handed
# the X window of a window that lives on the session display and die of
# BadWindow. Without a session, a GUI test (RILO_TEST_GUI=1) gets an Xvfb
# display and a window manager of its own (without one, hiding a window
# stalls for 2 s); both are stopped by pid.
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

run_once() {
  local try=$1
  shift
  if [ -n "${RILO_SESSION_DISPLAY:-}" ]; then
    export DISPLAY=$RILO_SESSION_DISPLAY
  elif [ "${RILO_TEST_GUI:-0}" = 1 ]; then
    mkdir -p "$work/x$try"
    if ! display=$("$here/xvfb-start.sh" "$work/x$try"); then
      echo "wine-test: no X display could be started" >&2
      exit 1
    fi
    pids+=($(cat "$work/x$try/xvfb.pid") $(cat "$work/x$try/wm.pid"))
    export DISPLAY=$display
  else
    unset DISPLAY
  fi
  timeout -k 5 "$limit" wine "$@" >"$work/out" 2>"$work/err" </dev/null
}

# Under this Wine a GUI process now and then dies of an X protocol error
# (BadWindow on X_UnmapWindow) within its first seconds; such a start is made
# once more. Any other failure stands.
started=$SECONDS
run_once 1 "$@"
rc=$?
if [ $rc -ne 0 ] && [ "${RILO_TEST_GUI:-0}" = 1 ] && [ $((SECONDS - started)) -lt 10 ] && grep -q '^X Error of failed request' "$work/out" "$work/err"; then
  echo "wine-test: $1 died of an X error at start-up; running it again" >&2
  cat "$work/err" >&2
  run_once 2 "$@"
  rc=$?
fi
if [ $rc -ge 124 ] && [ $rc -le 137 ]; then
  echo "wine-test: $1 did not stop within ${limit}s; ending the prefix's wineserver" >>"$work/err"
  wineserver -k >/dev/null 2>&1 </dev/null
fi
tr -d '\r' <"$work/out"
cat "$work/err" >&2
exit $rc
