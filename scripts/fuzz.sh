#!/usr/bin/env bash
# Fuzzes the command loop with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer).
#
#   scripts/fuzz.sh [seconds]      saved inputs once, then fuzzing for the given
#                                  time (default 180) on every core
#   scripts/fuzz.sh --regressions  only the saved inputs, once each
#
# The saved inputs are every file of fuzz/regressions/ (inputs of faults found
# and fixed) and the seed corpus fuzz/corpus/. Fuzzing works on a copy of the
# seeds in build/fuzz/work/corpus, so the committed corpus stays as it is;
# what the fuzzer finds goes to build/fuzz/work/artifacts. The script exits
# non-zero when any input crashes, hangs or runs out of memory.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=fuzz
seconds=180
case "${1:-}" in
  "") ;;
  --regressions) mode=regressions ;;
  *[!0-9]* | 0)
    echo "usage: scripts/fuzz.sh [seconds | --regressions]" >&2
    exit 2
    ;;
  *) seconds=$1 ;;
esac

# Tools: the build tools, clang and its libFuzzer runtime.
fuzzer_runtime_present() {
  command -v clang++ >/dev/null 2>&1 &&
    [ -f "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]
}
need=()
fuzzer_runtime_present || need+=(clang libclang-rt-14-dev)
scripts/install-deps.sh "${need[@]}"

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVIK_FUZZ=ON -DTARVIK_SANITIZE=ON -DTARVIK_WERROR=ON \
  -DTARVIK_TESTS=OFF -DTARVIK_BENCH=OFF -DTARVIK_SOAK=OFF >/dev/null
cmake --build "$build" --target command_loop_fuzz
target="$build/fuzz/command_loop_fuzz"

# Inputs are at most 4 KiB: enough for a full 20 by 20 BOARD block, and
# small enough that every run stays fast. A run of more than 10 s is a hang.
options=(-max_len=4096 -timeout=10 -rss_limit_mb=2048 -dict=fuzz/protocol.dict)

# The saved inputs, each once.
saved=()
for file in fuzz/regressions/* fuzz/corpus/*; do
  [ -f "$file" ] && saved+=("$file")
done
echo "running ${#saved[@]} saved inputs"
"$target" "${options[@]}" -runs=1 "${saved[@]}" >"$build/regressions.log" 2>&1 || {
  grep -E "command loop fault|ERROR|Running:" "$build/regressions.log" | tail -20
  echo "a saved input fails; full log: $build/regressions.log" >&2
  exit 1
}
[ "$mode" = regressions ] && { echo "saved inputs pass"; exit 0; }

work="$build/work"
mkdir -p "$work/corpus" "$work/artifacts"
for seed in fuzz/corpus/*; do
  [ -e "$work/corpus/$(basename "$seed")" ] || cp "$seed" "$work/corpus/"
done
rm -f "$work/artifacts/"{crash,timeout,oom,leak}-* 2>/dev/null || true

jobs=$(nproc)
echo "fuzzing for $seconds s on $jobs cores; log: $work/fuzz.log"
status=0
"$target" "${options[@]}" -fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
  -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?

# The last statistics line: total executions, coverage and corpus.
grep -E '^#[0-9]+: ' "$work/fuzz.log" | tail -1 || true
found=$(find "$work/artifacts" -maxdepth 1 -type f \
  \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | sort)
if [ "$status" -ne 0 ] || [ -n "$found" ]; then
  grep -E "command loop fault|ERROR: |SUMMARY" "$work/fuzz.log" | head -20 || true
  echo "the fuzzer found a fault (exit status $status); inputs:" >&2
  echo "${found:-(none saved)}" >&2
  echo "reproduce with: $target <input>; once fixed, keep the input in fuzz/regressions/" >&2
  exit 1
fi
echo "no fault found"
