#!/usr/bin/env bash
# Builds the engine, its tests and the tuning tool (Release, warnings as
# errors) and runs every test. The reference build by default (build/test); with
# --tournament the tournament build, its larger search pool (build/tournament);
# with --plain the reference build without its SSE2 fast paths, the plain
# paths alone (build/plain).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/test
options=()
case "${1:-}" in
  "") ;;
  --tournament)
    dir=build/tournament
    options+=(-DTARVIK_TOURNAMENT=ON)
    ;;
  --plain)
    dir=build/plain
    options+=(-DTARVIK_SSE2=OFF)
    ;;
  *)
    echo "usage: scripts/test.sh [--tournament | --plain]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON -DTARVIK_TESTS=ON \
  -DTARVIK_BENCH=ON -DTARVIK_TUNING=ON "${options[@]}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
