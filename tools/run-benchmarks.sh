#!/usr/bin/env bash
# Runs every benchmark of the optimised tree and prints its figures.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RILO_BUILD:-$root/build}
for b in "$build"/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
