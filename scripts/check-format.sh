#!/usr/bin/env bash
# Checks that every tracked C++ source follows .clang-format; prints the
# files that do not and fails. Installs clang-format when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null 2>&1 || scripts/install-deps.sh clang-format
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
