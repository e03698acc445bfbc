#!/usr/bin/env bash
# Builds tarvik-match (Release) and plays a match between two engine
# executables; the options go to tarvik-match (see scripts/match.sh --help).
# For example 40 games at 5 s per move:
#   scripts/match.sh --engine-a build/a/pbrain-tarvik --engine-b build/b/pbrain-tarvik -j 4
# and with --rule N (the INFO rule value, default 0) under another rule, e.g. --rule 4 renju.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_SOAK=ON >/dev/null
cmake --build build/soak --target pbrain-tarvik tarvik-match
exec build/soak/soak/tarvik-match "$@"
