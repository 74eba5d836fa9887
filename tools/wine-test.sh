#!/usr/bin/env bash
# Runs one Win32 test exe under Wine for ctest (the cross build's emulator).
# Wine's background processes must never inherit ctest's pipes, or ctest waits
# for them: the exe's output goes to files that are replayed afterwards.
# A test with a session of its own (RILO_TEST_OWN_SESSION=1) gets one from
# tools/wine-session.sh: a copy of the prepared prefix, an X display with a
# window manager and a wineserver, all stopped when it ends, so such tests
# run side by side. Any other test runs in the run's session
# (RILO_SESSION_DISPLAY and RILO_SESSION_PREFIX, from tools/test-all.sh), or
# without one in the prepared prefix with no display.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"

limit=${RILO_TEST_TIMEOUT:-120}
prepared=$WINEPREFIX
work=$(mktemp -d)
session=
child=
stop_session() {
  [ -n "$session" ] && "$here/wine-session.sh" stop "$session"
  session=
}
cleanup() {
  # timeout hands the signal on to the test.
  [ -n "$child" ] && kill "$child" 2>/dev/null
  wait
  stop_session
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

started=0
run_once() {
  local try=$1 rc
  shift
  if [ "${RILO_TEST_OWN_SESSION:-0}" = 1 ]; then
    session=$work/session$try
    if ! display=$(WINEPREFIX=$prepared "$here/wine-session.sh" start "$session"); then
      echo "wine-test: no Wine session could be started" >&2
      exit 1
    fi
    export DISPLAY=$display WINEPREFIX=$session/prefix
  elif [ -n "${RILO_SESSION_DISPLAY:-}" ]; then
    export DISPLAY=$RILO_SESSION_DISPLAY WINEPREFIX=$RILO_SESSION_PREFIX
  else
    unset DISPLAY
  fi
  started=$SECONDS
  timeout -k 5 "$limit" wine "$@" >"$work/out" 2>"$work/err" </dev/null &
  child=$!
  wait "$child"
  rc=$?
  child=
  if [ $rc -ge 124 ] && [ $rc -le 137 ]; then
    echo "wine-test: $1 did not stop within ${limit}s; ending the prefix's wineserver" >>"$work/err"
    wineserver -k >/dev/null 2>&1 </dev/null
  fi
  stop_session
  return $rc
}

# Under this Wine a GUI process now and then dies of an X protocol error
# (BadWindow on X_UnmapWindow) within its first seconds; such a start is made
# once more. Any other failure stands.
run_once 1 "$@"
rc=$?
if [ $rc -ne 0 ] && [ "${RILO_TEST_GUI:-0}" = 1 ] && [ $((SECONDS - started)) -lt 10 ] && grep -q '^X Error of failed request' "$work/out" "$work/err"; then
  echo "wine-test: $1 died of an X error at start-up; running it again" >&2
  cat "$work/err" >&2
  run_once 2 "$@"
  rc=$?
fi
tr -d '\r' <"$work/out"
cat "$work/err" >&2
exit $rc
