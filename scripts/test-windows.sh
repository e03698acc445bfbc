#!/usr/bin/env bash
# Cross-builds the Windows engine pbrain-tarvik.exe (MinGW-w64, statically
# linked) and runs the end-to-end protocol tests against it under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null 2>&1 || need+=(wine wine64)
scripts/install-deps.sh "${need[@]}"

cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON \
  -DTARVIK_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/windows --target pbrain-tarvik pbrain-tarvik-bench

# The test program itself is the Linux one; only the engine it drives is the
# Windows build.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON -DTARVIK_TESTS=ON >/dev/null
cmake --build build/test --target tarvik_tests

export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$PWD/build/wineprefix}"
export TARVIK_ENGINE="$PWD/build/windows/pbrain-tarvik.exe"
export TARVIK_ENGINE_LAUNCHER=wine
# The first start of wine sets up its prefix, which takes a while.
echo END | wine "$TARVIK_ENGINE" >/dev/null
build/test/tests/tarvik_tests --gtest_filter='Executable*'

# The search must behave identically on both builds: the same bench
# signature as the committed one (the Linux tests check that too).
expected=$(cat bench/signature.txt)
windows=$(wine build/windows/pbrain-tarvik-bench.exe | tr -d '\r' | tail -n 1)
echo "windows bench: $windows"
if [ "$windows" != "$expected" ]; then
  echo "the Windows bench signature differs from bench/signature.txt ($expected)" >&2
  exit 1
fi
