#!/usr/bin/env bash
# Makes the zip a tournament operator submits, dist/tarvik.zip: the Windows
# tournament engine pbrain-tarvik.exe, the reference engine
# pbrain-tarvik-reference.exe and a short README.txt. Builds and tests both
# engines under wine first (scripts/test-windows.sh), then checks that each
# needs no DLL beyond those of Windows itself and that the zip stays below
# the 8 MB upload limit.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v python3 >/dev/null 2>&1 || scripts/install-deps.sh python3  # writes the zip
scripts/test-windows.sh

stage=build/package
rm -rf "$stage"
mkdir -p "$stage" dist
cp build/windows/pbrain-tarvik.exe "$stage/pbrain-tarvik.exe"
cp build/windows-reference/pbrain-tarvik.exe "$stage/pbrain-tarvik-reference.exe"
cat >"$stage/README.txt" <<'TEXT'
Tarvik, a Gomoku (five in a row) engine for boards from 5x5 to 20x20.
It speaks the tournament manager's protocol on standard input and output.

pbrain-tarvik.exe            the engine to register for tournaments.
                             Search pool of 3,000,000 positions; peak
                             memory about 320 MiB (below a 350 MB limit).
pbrain-tarvik-reference.exe  the same engine with a pool of 1,048,576
                             positions and about 160 MiB of memory, for
                             leagues with a memory limit below 350 MB.

Both are single 64-bit Windows executables: no DLL, no files, no settings.
Below the smaller pool both choose exactly the same moves; the larger pool
only lets long searches (5 s a move and more) go on instead of stopping.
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
