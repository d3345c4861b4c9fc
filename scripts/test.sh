#!/usr/bin/env bash
# Sets up, builds and runs every test:
#   1. natively, in build/;
#   2. natively with AddressSanitizer and UBSan, in build-asan/;
#   3. cross-built for Windows and run under Wine, in build-windows/;
#   4. the configuration-reader fuzzer for FUZZ_SECONDS (default 60);
#   5. the release packages, and the .deb installed and run.
# Under CI (CI=true) compiler warnings are errors.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs="$(nproc)"

step() { printf '\n=== %s\n' "$*"; }

bash "$root/scripts/setup.sh"

step "native build and tests"
cmake -S "$root" -B "$root/build" -DTOLVEX_WERROR="$werror"
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

step "AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -DTOLVEX_SANITIZE=ON \
  -DTOLVEX_WERROR="$werror"
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

step "Windows build, tests under Wine"
bash "$root/scripts/test-windows.sh"

step "fuzzing the configuration reader"
bash "$root/scripts/fuzz.sh"

step "release packages"
bash "$root/scripts/package.sh"
