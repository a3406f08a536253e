#!/usr/bin/env bash
# Runs every fuzz target (build/fuzz/fuzz/fuzz_*) for FUZZ_SECONDS each (default 60), FUZZ_JOBS at
# a time (default 4), from its seeds (fuzz/CMakeLists.txt) into build/fuzz/corpus/<target>.
# Crashes land in build/fuzz/crashes/<target>/: copy each into fuzz/regressions/<target>/ once
# mended, so `make test` replays it. Prints executions and coverage per target; exits 1 on a crash.
set -uo pipefail

build=${FUZZ_BUILD:-build/fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-4}
targets=$(cd "$build/fuzz" && ls fuzz_* | grep -v '\.' | sed 's/^fuzz_//')

run_one() {
  local t=$1
  local corpus="$build/corpus/$t" crashes="$build/crashes/$t/" log="$build/logs/$t.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  local seeds=()
  # libFuzzer reads seeds from folders only (and writes new inputs into the first one, ours):
  # a seed that is a single file is copied into our corpus.
  while IFS= read -r seed; do
    if [[ -d "$seed" ]]; then
      seeds+=("$seed")
    elif [[ -f "$seed" ]]; then
      cp "$seed" "$corpus/"
    fi
  done <"$build/fuzz_seeds_$t.txt"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$crashes" "$corpus" "${seeds[@]}" >"$log" 2>&1
  echo $? >"$build/logs/$t.status"
}

running=0
for t in $targets; do
  run_one "$t" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-10s %12s %8s %8s %8s  %s\n' target executions cov ft corpus result
for t in $targets; do
  log="$build/logs/$t.log"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}')
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.*corp: \([0-9]*\).*/\1/p' <<<"$last")
  result=clean
  if [[ $(cat "$build/logs/$t.status") != 0 ]]; then
    result="CRASH: see $log and $build/crashes/$t/"
    failed=1
  fi
  printf '%-10s %12s %8s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corpus:-?}" "$result"
done
exit $failed
