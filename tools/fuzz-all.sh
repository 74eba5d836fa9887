#!/usr/bin/env bash
# Runs every fuzzer of the fuzz tree at once, each for the given number of
# seconds, at low priority. Corpora, findings and logs stay under the build
# root: fuzz-corpus/<name>/ (grows from run to run), fuzz-findings/<name>/,
# fuzz-logs/<name>.log. Seeds in tests/fuzz/seeds/<name>/ are read when present.
# Fails when any fuzzer finds something or does not finish.
# Usage: fuzz-all.sh SECONDS
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RILO_BUILD:-$root/build}
seconds=${1:?seconds}
fuzzers=("$build"/fuzz/fuzzers/*)
if [ ! -x "${fuzzers[0]}" ]; then
  echo "fuzz-all: no fuzzers in $build/fuzz/fuzzers (build the fuzz tree first)" >&2
  exit 1
fi


export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
pids=()
names=()
for f in "${fuzzers[@]}"; do
  name=$(basename "$f")
  corpus=$build/fuzz-corpus/$name
  findings=$build/fuzz-findings/$name
  log=$build/fuzz-logs/$name.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  seeds=()
  [ -d "$root/tests/fuzz/seeds/$name" ] && seeds=("$root/tests/fuzz/seeds/$name")
  timeout -k 10 $((seconds + 60)) nice -n 10 "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1 </dev/null &
  pids+=($!)
  names+=("$name")
done

rc=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  log=$build/fuzz-logs/$name.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $name ran ${seconds}s, ${runs:-?} inputs, no finding"
  else
    echo "fuzz: $name FAILED; its log is $log, findings are in $build/fuzz-findings/$name/" >&2
    tail -n 40 "$log" >&2
    rc=1
  fi
done
exit $rc
