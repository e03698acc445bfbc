#!/usr/bin/env bash
# Builds the Release engine and the soak driver, then plays soak games:
# whole games against the engine executable, every reply refereed. A first
# option --tournament plays the tournament build. The other options go to
# tarvik-soak (see scripts/soak.sh --help); for example the long run:
#   scripts/soak.sh --games 1000 --timeout-turn 1000:9,5000 --opponents random:3,engine
# and under renju (--rule N is the INFO rule value, the rule games are judged by):
#   scripts/soak.sh --games 100 --sizes 15,20 --opponents random,engine --rule 4
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/soak
options=()
if [ "${1:-}" = "--tournament" ]; then
  shift
  dir=build/soak-tournament
  options+=(-DTARVIK_TOURNAMENT=ON)
fi
scripts/install-deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_SOAK=ON \
  "${options[@]}" >/dev/null
cmake --build "$dir" --target pbrain-tarvik tarvik-soak
exec "$dir"/soak/tarvik-soak --engine "$dir"/pbrain-tarvik "$@"
