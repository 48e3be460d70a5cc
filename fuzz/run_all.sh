#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each and prints the figures per target
# (time, executions, coverage, crashes).
#
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTAVLIN_FUZZ=ON -DTAVLIN_TESTS=OFF
#   cmake --build build-fuzz -j6
#   bash fuzz/run_all.sh SECONDS [target...]
#
# With no target named, every fuzz_<name> built in $BUILD/fuzz runs.
# Environment: BUILD (default build-fuzz), PARALLEL (targets at a time,
# default 6; "all" or 0 runs every target at once), TIMEOUT (seconds per input before it counts as a hang,
# default 10). Each target grows its working corpus in
# $BUILD/fuzz/work/<target> (seeded from $BUILD/fuzz/seeds/<target> and
# fuzz/corpus/<target>); inputs that crash or hang land in
# $BUILD/fuzz/artifacts/<target>/ (copy them to fuzz/corpus/<target>/ once
# fixed); the logs are in $BUILD/fuzz/logs/.
set -uo pipefail

cd "$(dirname "$0")/.."
seconds=${1:?usage: $0 SECONDS [target...]}
shift
build=${BUILD:-build-fuzz}
parallel=${PARALLEL:-6}
timeout=${TIMEOUT:-10}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/fuzz_*; do
    n=$(basename "$f")
    [ "$n" = fuzz_seeds ] && continue
    [ -x "$f" ] && targets+=("${n#fuzz_}")
  done
fi
if [ "$parallel" = all ] || [ "$parallel" = 0 ]; then
  parallel=${#targets[@]}
fi

run_one() { # target
  local t=$1 dir=$build/fuzz
  mkdir -p "$dir/work/$t" "$dir/artifacts/$t" "$dir/logs"
  [ -d "$dir/seeds/$t" ] && cp -n "$dir/seeds/$t"/* "$dir/work/$t"/ 2>/dev/null
  [ -d "fuzz/corpus/$t" ] && cp -n "fuzz/corpus/$t"/* "$dir/work/$t"/ 2>/dev/null
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$dir/fuzz_$t" "$dir/work/$t" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
      -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$t/" \
      >"$dir/logs/$t.log" 2>&1
  echo $? >"$dir/logs/$t.rc"
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ $running -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-10s %8s %12s %8s %8s %8s %s\n' target seconds executions cov ft corpus "crashes (exit)"
for t in "${targets[@]}"; do
  log=$build/fuzz/logs/$t.log
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  secs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | awk '{print $5}' | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(echo "$last" | grep -o 'cov: [0-9]*' | awk '{print $2}')
  ft=$(echo "$last" | grep -o 'ft: [0-9]*' | awk '{print $2}')
  corp=$(echo "$last" | grep -o 'corp: [0-9]*' | awk '{print $2}')
  crashes=$(find "$build/fuzz/artifacts/$t" -type f | wc -l)
  printf '%-10s %8s %12s %8s %8s %8s %s (%s)\n' "$t" "${secs:-?}" "${execs:-?}" "${cov:-?}" "${ft:-?}" \
    "${corp:-?}" "$crashes" "$(cat "$build/fuzz/logs/$t.rc")"
done
