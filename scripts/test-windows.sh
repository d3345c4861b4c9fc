#!/usr/bin/env bash
# Cross-builds tolvex.exe and all its tests with mingw-w64 and runs them
# under Wine, with the Windows stand-in vcpkg.exe. Everything goes into
# build-windows/, the Wine prefix included.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-windows"
werror=OFF
[ "${CI:-}" = true ] && werror=ON

bash "$root/scripts/setup.sh" --windows
bash "$root/scripts/windows-deps.sh" "$out/deps"

export WINEPREFIX="$out/wine" WINEDEBUG=-all
# No .NET or browser engine is needed; don't offer to install them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >&2 2>/dev/null
  wineserver -w
fi
# One server, and its background services, for the whole run. They are
# started here with their output going nowhere: a service started by a
# test program would hold that program's output pipe open, and CMake's
# test discovery would wait for it to close.
wineserver -k 2>/dev/null || true  # a server left over from an earlier run
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd.exe /c exit </dev/null >/dev/null 2>&1

cmake -S "$root" -B "$out/build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$out/deps/prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
  -DTOLVEX_WERROR="$werror"
cmake --build "$out/build" -j "$(nproc)"
ctest --test-dir "$out/build" --output-on-failure -j "$(nproc)"
(cd "$out/build" && cpack -G ZIP >/dev/null && ls -l "$out"/build/tolvex-*.zip)
