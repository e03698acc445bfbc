#!/usr/bin/env bash
# Builds the engine and its tests (Release, warnings as errors) and runs
# every test. The reference build by default (build/test); with
# --tournament the tournament build, its larger search pool (build/tournament).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/test
options=()
if [ "${1:-}" = "--tournament" ]; then
  dir=build/tournament
  options+=(-DTARVIK_TOURNAMENT=ON)
fi
scripts/install-deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON -DTARVIK_TESTS=ON \
  -DTARVIK_BENCH=ON "${options[@]}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
