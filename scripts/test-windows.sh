#!/usr/bin/env bash
# Cross-builds the Windows engines (MinGW-w64, statically linked): the
# tournament build build/windows/pbrain-tarvik.exe and the reference build
# build/windows-reference/pbrain-tarvik.exe, and runs the end-to-end
# protocol tests and the bench signature check against both under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null 2>&1 || need+=(wine wine64)
scripts/install-deps.sh "${need[@]}"

# build_windows DIR [CMAKE OPTION ...]
build_windows() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON \
    -DTARVIK_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake "$@" >/dev/null
  cmake --build "$dir" --target pbrain-tarvik pbrain-tarvik-bench
}
build_windows build/windows -DTARVIK_TOURNAMENT=ON
build_windows build/windows-reference -DTARVIK_TOURNAMENT=OFF

# The test program itself is the Linux one; only the engine it drives is the
# Windows build.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON -DTARVIK_TESTS=ON >/dev/null
cmake --build build/test --target tarvik_tests

export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$PWD/build/wineprefix}"
export TARVIK_ENGINE_LAUNCHER=wine
# The first start of wine sets up its prefix, which takes a while.
echo END | wine build/windows/pbrain-tarvik.exe >/dev/null
# One wine server for every run below, kept until the script ends: a server
# that outlives only its own runs can be on its way out just as the next
# engine starts, which then loses its connection ("recvmsg: Connection reset
# by peer") and the test its engine.
wineserver -w
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

# The search must behave identically on every build: the same bench
# signature as the committed one (the Linux tests check that too).
expected=$(cat bench/signature.txt)
for dir in build/windows build/windows-reference; do
  echo "end-to-end tests under wine: $dir/pbrain-tarvik.exe"
  TARVIK_ENGINE="$PWD/$dir/pbrain-tarvik.exe" build/test/tests/tarvik_tests --gtest_filter='Executable*'
  signature=$(wine "$dir/pbrain-tarvik-bench.exe" | tr -d '\r' | grep '^signature')
  echo "$dir bench: $signature"
  if [ "$signature" != "$expected" ]; then
    echo "the bench signature of $dir differs from bench/signature.txt ($expected)" >&2
    exit 1
  fi
done
