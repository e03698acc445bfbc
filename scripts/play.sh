#!/usr/bin/env bash
# Builds the Release engine and starts it on the console.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF >/dev/null
cmake --build build/release --target pbrain-tarvik
exec build/release/pbrain-tarvik
