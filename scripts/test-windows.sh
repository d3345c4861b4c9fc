#!/usr/bin/env bash
# Cross-builds tolvex.exe and all its tests with mingw-w64 and runs them
# under Wine, with the Windows stand-in vcpkg.exe. Everything goes into
# build-windows/, the Wine prefix included. (The release zip is made by
# scripts/package.sh.)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-windows"
werror=OFF
[ "${CI:-}" = true ] && werror=ON

bash "$root/scripts/setup.sh" --windows
bash "$root/scripts/windows-deps.sh" "$out/deps"

# shellcheck source=scripts/wine.sh
source "$root/scripts/wine.sh"
start_wine "$out/wine"
trap stop_wine EXIT

cmake -S "$root" -B "$out/build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$out/deps/prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
  -DTOLVEX_WERROR="$werror"
cmake --build "$out/build" -j "$(nproc)"
ctest --test-dir "$out/build" --output-on-failure -j "$(nproc)"
