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

src="$(bash "$root/scripts/yaml-cpp-source.sh" "$work/src")"

build() {  # build NAME SOURCE_DIR CMAKE_OPTIONS...
  local name="$1" source="$2"
  shift 2
  cmake -S "$source" -B "$work/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
  cmake --build "$work/build-$name" -j "$(nproc)" >&2
  cmake --install "$work/build-$name" >&2
}
build yaml-cpp "$src" -DYAML_CPP_BUILD_TESTS=OFF \
  -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_BUILD_SHARED_LIBS=OFF
build googletest /usr/src/googletest -DBUILD_GMOCK=OFF
touch "$prefix/.complete"
