#!/usr/bin/env bash
# Configures and builds the named trees under build/: native (g++, ASan and
# UBSan), win32 (mingw-w64 i686), fuzz (clang, libFuzzer), bench (g++, optimised).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RILO_BUILD:-$root/build}
for tree in "$@"; do
  case $tree in
    native) args=(-DCMAKE_BUILD_TYPE=Debug) ;;
    win32) args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake") ;;
    fuzz) args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRILO_FUZZ=ON -DRILO_SANITIZE=OFF) ;;
    bench) args=(-DCMAKE_BUILD_TYPE=Release -DRILO_SANITIZE=OFF -DRILO_BENCH=ON) ;;
    *) echo "build: unknown tree $tree" >&2; exit 2 ;;
  esac
  cmake -S "$root" -B "$build/$tree" -G Ninja "${args[@]}" >/dev/null
  cmake --build "$build/$tree" -j "$(nproc)"
done
