#!/usr/bin/env bash
# Runs every benchmark of the optimised tree and prints its figures.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RILO_BUILD:-$root/build}
for b in "$build"/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done

# The round trip under Wine against the stand-in, from an optimised Win32 build;
# the table's repaints; the real client to its dealt table (on a 1024 x 768
# screen, as the end-to-end tests); a robot's play to the real client's
# screen; then the start-up benchmark, which has a command of its own.
export RILO_BUILD=$build
cmake -S "$root" -B "$build/win32-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" >/dev/null
cmake --build "$build/win32-bench" --target net_roundtrip_bench table_paint_bench table_start_bench cards_played_bench >/dev/null
"$root/tools/wine-prefix.sh"
session=$build/wine-session-bench
trap '"$root/tools/wine-session.sh" stop "$session"' EXIT
display=$(RILO_SCREEN=1024x768x24 "$root/tools/wine-session.sh" start "$session")
echo "== net_roundtrip_bench (Wine)"
(. "$root/tools/wine-env.sh" && DISPLAY=$display wine "$build/win32-bench/bench/wine/net_roundtrip_bench.exe" </dev/null | tr -d '\r')
echo "== table_paint_bench (Wine)"
(. "$root/tools/wine-env.sh" && DISPLAY=$display wine "$build/win32-bench/bench/wine/table_paint_bench.exe" </dev/null | tr -d '\r')
echo "== table_start_bench (Wine)"
(. "$root/tools/wine-env.sh" && DISPLAY=$display timeout 600 wine "$build/win32-bench/bench/wine/table_start_bench.exe" \
  </dev/null | tr -d '\r')
"$root/tools/wine-session.sh" stop "$session"
trap - EXIT
# A robot's play from the stand-in to the real client's screen, in a session
# of its own on the client's 1024 x 768 screen.
echo "== cards_played_bench (Wine, the real client)"
RILO_TEST_OWN_SESSION=1 RILO_TEST_GUI=1 RILO_SCREEN=1024x768x24 RILO_TEST_TIMEOUT=600 \
  "$root/tools/wine-test.sh" "$build/win32-bench/bench/wine/cards_played_bench.exe" | grep -v '^\[doctest\]'
"$root/tools/startup-bench.sh"
