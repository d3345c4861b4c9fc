#!/usr/bin/env bash
# Builds the Windows (mingw-w64) yaml-cpp and GoogleTest that tolvex.exe
# and its tests link against, into PREFIX, from Debian's own sources:
# yaml-cpp from its source package, GoogleTest from /usr/src/googletest.
# Does nothing if PREFIX is complete already.
#   windows-deps.sh WORK_DIR      (the libraries go to WORK_DIR/prefix)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$work/prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
[ -f "$prefix/.complete" ] && exit 0

bash "$root/scripts/yaml-cpp-static.sh" "$work" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake -S /usr/src/googletest -B "$work/build-googletest" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF >&2
cmake --build "$work/build-googletest" -j "$(nproc)" >&2
cmake --install "$work/build-googletest" >&2
touch "$prefix/.complete"
