#!/usr/bin/env bash
# The real client's soak: ROUNDS rounds in a row (default 100) in automatic
# play against the server stand-in's robots, in a Wine session of its own on
# a 1024 x 768 screen; it fails when the client's windows, threads or handles
# grew or the stand-in refused a request. Not part of the test command, which
# plays three rounds of the same case (client_soak_test).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RILO_BUILD:-$root/build}
rounds=${1:-100}
"$root/tools/build.sh" win32 >/dev/null
"$root/tools/wine-prefix.sh"
# About 20 s a round, with room for a loaded machine.
RILO_SOAK_ROUNDS=$rounds RILO_TEST_TIMEOUT=$((120 + rounds * 40)) RILO_TEST_GUI=1 RILO_TEST_OWN_SESSION=1 \
  RILO_SCREEN=1024x768x24 "$root/tools/wine-test.sh" "$build/win32/tests/client/client_soak_test.exe" \
  '--test-case=Rounds in a row*'
