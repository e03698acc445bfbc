#!/usr/bin/env bash
# Builds the Release engine and the soak driver, then plays soak games:
# whole games against the engine executable, every reply refereed. The
# options go to tarvik-soak (see scripts/soak.sh --help); for example the
# long run:
#   scripts/soak.sh --games 1000 --timeout-turn 1000:9,5000 --opponents random:3,engine
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_SOAK=ON >/dev/null
cmake --build build/soak --target pbrain-tarvik tarvik-soak
exec build/soak/soak/tarvik-soak --engine build/soak/pbrain-tarvik "$@"
