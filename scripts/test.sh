#!/usr/bin/env bash
# Sets up, builds and runs every test:
#   1. natively, in build/; with TOLVEX_REAL_VCPKG naming a folder like
#      ../shared/vcpkg (bin/vcpkg, root/), also against that real vcpkg;
#   2. natively with AddressSanitizer and UBSan, in build-asan/;
#   3. cross-built for Windows and run under Wine, in build-windows/;
#   4. the configuration-reader fuzzer for FUZZ_SECONDS (default 60);
#   5. the release packages (.deb, .tar.gz, Windows .zip), lintian on
#      the .deb, and the .deb installed and the zip unpacked and run.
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
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE real-vcpkg

step "against a real vcpkg (label real-vcpkg)"
if [ -n "${TOLVEX_REAL_VCPKG:-}" ]; then
  bash "$root/scripts/setup.sh" --real-vcpkg
  TOLVEX_REAL_VCPKG="$(cd "$TOLVEX_REAL_VCPKG" && pwd)"
  export TOLVEX_REAL_VCPKG
  report="$root/build/real-vcpkg.xml"
  rm -f "$report"
  ctest --test-dir "$root/build" --output-on-failure -L real-vcpkg \
    --no-tests=error --output-junit "$report"
  # Asked for, they must have run: CTest's own count of the skipped ones
  # must be 0.
  skipped="$(sed -n 's/^[[:space:]]*skipped="\([0-9]*\)".*/\1/p' "$report")"
  if [ "${skipped:-missing}" != 0 ]; then
    echo "test: the real-vcpkg tests were skipped (CTest counted" \
         "${skipped:-nothing} in $report)" >&2
    exit 1
  fi
else
  echo "real-vcpkg tests skipped: set TOLVEX_REAL_VCPKG to a folder with" \
       "bin/vcpkg and root/ (such as ../shared/vcpkg) to run them"
fi

step "AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -DTOLVEX_SANITIZE=ON \
  -DTOLVEX_WERROR="$werror"
cmake --build "$root/build-asan" -j "$jobs"
# The real-vcpkg label ran once already, natively: what it adds is
# vcpkg's behaviour, which a sanitizer build of tolvex does not change.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" \
  -LE real-vcpkg

step "Windows build, tests under Wine"
bash "$root/scripts/test-windows.sh"

step "fuzzing the configuration reader"
bash "$root/scripts/fuzz.sh"

step "release packages"
bash "$root/scripts/package.sh"
