#!/usr/bin/env bash
# Builds everything and plays the client against the local stand-ins: the
# server stand-in with three robots and the hall stand-in, which starts the
# client under Wine. On the user's display the client stays until it is
# closed; without a display it runs on a private one, the start button is
# pressed and a screenshot of the dealt table is written (its path printed).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RILO_BUILD:-$root/build}
export RILO_BUILD=$build
"$root/tools/build.sh" native win32
"$root/tools/wine-prefix.sh"
. "$root/tools/wine-env.sh"
session=$build/run-session
prepared=$WINEPREFIX
"$root/tools/wine-session.sh" stop "$session" >/dev/null 2>&1 || true
if [ -n "${DISPLAY:-}" ] && [ -z "${RILO_RUN_HEADLESS:-}" ]; then
  mkdir -p "$session"
  rm -rf "$session/prefix"
  copy_prefix "$prepared" "$session/prefix"
  trap 'WINEPREFIX=$session/prefix wineserver -k >/dev/null 2>&1; rm -rf "$session"' EXIT
  export WINEPREFIX=$session/prefix
  python3 "$root/tools/run-client.py" --build "$build"
else
  display=$(WINEPREFIX=$prepared "$root/tools/wine-session.sh" start "$session")
  trap 'WINEPREFIX=$prepared "$root/tools/wine-session.sh" stop "$session"' EXIT
  mkdir -p "$build/win32/test-output"
  WINEPREFIX=$session/prefix DISPLAY=$display \
    python3 "$root/tools/run-client.py" --build "$build" --shot "$build/win32/test-output/run-dealt-table.png"
fi
