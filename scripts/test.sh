#!/usr/bin/env bash
# Sets up, builds and runs every test: natively, then cross-built for
# Windows and run under Wine. Under CI (CI=true) compiler warnings are
# errors.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror=OFF
[ "${CI:-}" = true ] && werror=ON

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DTOLVEX_WERROR="$werror"
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

bash "$root/scripts/test-windows.sh"
