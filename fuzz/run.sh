#!/bin/sh
# Runs every fuzz target of a fuzz build side by side for the given number
# of seconds, each on its seed corpus from fuzz/corpus/<target>/ and on what
# earlier runs found (kept in BUILD/corpus/<target>/). Inputs that crash are
# written to BUILD/findings/. Prints each target's executions; fails when a
# target found something.
set -u
build=${1:?fuzz build directory}
seconds=${2:?seconds per target}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/findings"
pids=""
for source in "$root"/fuzz/*_fuzz.cc; do
  name=$(basename "$source" _fuzz.cc)
  bin="$build/${name}_fuzz"
  [ -x "$bin" ] || { echo "fuzz $name: not built"; exit 1; }
  mkdir -p "$build/corpus/$name"
  "$bin" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name-" \
    "$build/corpus/$name" "$root/fuzz/corpus/$name" >"$build/$name.log" 2>&1 &
  pids="$pids $!:$name"
done
status=0
for entry in $pids; do
  pid=${entry%%:*}
  name=${entry#*:}
  if wait "$pid"; then result=ok; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$build/$name.log")
  echo "fuzz $name: $result, ${runs:-?} executions in ${seconds} s (log: $build/$name.log)"
  [ $result = ok ] || grep -E "^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)" "$build/$name.log"
done
exit $status
