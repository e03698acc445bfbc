#!/usr/bin/env bash
# Makes the zip a tournament operator submits, dist/tarvik.zip: the Windows
# tournament engine pbrain-tarvik.exe, the reference engine
# pbrain-tarvik-reference.exe and a short README.txt. Builds and tests both
# engines under wine first (scripts/test-windows.sh), measures the peak
# memory of each in a search that fills its pool (written into README.txt),
# then checks that each needs no DLL beyond those of Windows itself and that
# the zip stays below the 8 MB upload limit.
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
command -v python3 >/dev/null 2>&1 || need+=(python3)  # writes the zip
[ -x /usr/bin/time ] || need+=(time)                   # measures the peak memory
scripts/install-deps.sh "${need[@]}"
scripts/test-windows.sh

stage=build/package
rm -rf "$stage"
mkdir -p "$stage" dist
cp build/windows/pbrain-tarvik.exe "$stage/pbrain-tarvik.exe"
cp build/windows-reference/pbrain-tarvik.exe "$stage/pbrain-tarvik-reference.exe"
# Peak resident memory (KiB) of a search that fills the search pool: a
# quiet middle-game position on 15x15 with no clock to stop it.
peak_kib() {
  printf 'START 15\nINFO timeout_match 1000000000\nINFO timeout_turn 1000000000\nBOARD\n%s\nDONE\nEND\n' \
    '7,7,1
8,8,2
7,6,1
7,5,2
8,6,1
9,5,2
6,8,1
9,7,2' | WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$PWD/build/wineprefix}" \
    /usr/bin/time -f %M wine "$1" 2>&1 >/dev/null | tail -n 1
}
tournament=$(($(peak_kib "$stage/pbrain-tarvik.exe") / 1024))
reference=$(($(peak_kib "$stage/pbrain-tarvik-reference.exe") / 1024))
echo "peak memory under wine: tournament $tournament MiB, reference $reference MiB"
if [ $((tournament * 1048576)) -ge 350000000 ]; then
  echo "warning: pbrain-tarvik.exe peaks above 350 MB; use pbrain-tarvik-reference.exe there" >&2
fi

# The tournament build's search type, as the source sets it.
default_type=$(sed -n 's/.*TournamentSearchType = SearchType::\([A-Za-z]*\);.*/\1/p' \
  mozek/search/search_type.h | tr 'A-Z' 'a-z')
[ -n "$default_type" ] || { echo "package.sh: no TournamentSearchType in search_type.h" >&2; exit 1; }
cat >"$stage/README.txt" <<TEXT
Tarvik, a Gomoku (five in a row) engine for boards from 5x5 to 20x20.
It speaks the tournament manager's protocol on standard input and output.

pbrain-tarvik.exe            the engine to register for tournaments: a
                             search pool of 3,000,000 positions, peak
                             memory $tournament MiB, when the manager
                             sends no memory limit.
pbrain-tarvik-reference.exe  the same engine with a pool of 1,048,576
                             positions, peak memory $reference MiB.

Both are single 64-bit Windows executables: no DLL, no files, no settings.
Below the smaller pool both choose exactly the same moves; the larger pool
only lets long searches (5 s a move and more) go on instead of stopping.
Under INFO max_memory N (bytes) each takes the largest pool that keeps its
peak under N (up to 16,777,216 positions for pbrain-tarvik.exe), sized at
the first move of the next game.

Two searches choose the move: "proof", a proof-number search that looks
for a forced win and otherwise plays the move whose refutation is hardest
to prove, and "alphabeta", which runs the proof search on a share of the
time and then an evaluation search. pbrain-tarvik.exe starts as
$default_type, pbrain-tarvik-reference.exe as proof. Choose with the line
INFO search_type proof (or alphabeta), or start the engine with
--search-type alphabeta (or proof).
TEXT

# Only DLLs that every Windows has may be imported.
for exe in "$stage"/*.exe; do
  x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | while read -r dll; do
    case "${dll,,}" in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll | user32.dll | advapi32.dll) ;;
      *)
        echo "$exe imports $dll, which is not part of Windows" >&2
        exit 1
        ;;
    esac
  done
done

rm -f dist/tarvik.zip
(cd "$stage" && python3 -m zipfile -c ../../dist/tarvik.zip pbrain-tarvik.exe \
  pbrain-tarvik-reference.exe README.txt)
size=$(stat -c %s dist/tarvik.zip)
echo "dist/tarvik.zip: $size bytes"
python3 -m zipfile -l dist/tarvik.zip
if [ "$size" -ge 8000000 ]; then
  echo "dist/tarvik.zip is over the 8 MB limit" >&2
  exit 1
fi
