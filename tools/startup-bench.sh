#!/usr/bin/env bash
# The clients' start-up under Wine (bench/wine/StartupBench.cpp), from an
# optimised Win32 build, on a Wine session of its own: prints the p50 and
# the maximum of 10 warm runs beside the start and end of an empty Win32
# program and of one that only starts Wine's display driver.
# It is not part of the test command; `make bench` runs it last.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RILO_BUILD:-$root/build}
export RILO_BUILD=$build
cmake -S "$root" -B "$build/win32-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" >/dev/null
cmake --build "$build/win32-bench" --target startup_bench >/dev/null
"$root/tools/wine-prefix.sh"
session=$build/wine-session-startup-bench
trap '"$root/tools/wine-session.sh" stop "$session"' EXIT
display=$("$root/tools/wine-session.sh" start "$session")
echo "== startup_bench (Wine)"
(. "$root/tools/wine-env.sh" && DISPLAY=$display timeout 600 wine "$build/win32-bench/bench/wine/startup_bench.exe" \
  </dev/null | tr -d '\r')
