#!/usr/bin/env bash
# Sets up, builds and runs every test. Each step is a CMake workflow of
# CMakePresets.json (configure, build, then test or package), run in
# this order:
#   linux       the unit and end-to-end tests, natively, in build/
#   real-vcpkg  the same build against the real vcpkg that
#               TOLVEX_REAL_VCPKG names (a folder like ../shared/vcpkg,
#               with bin/vcpkg and root/); without it, says it is skipped
#   asan        the tests built with AddressSanitizer and UBSan, in
#               build-asan/
#   tidy        clang-tidy (.clang-tidy) on every source, in build-tidy/
#   mingw       cross-built for Windows and run under Wine, in
#               build-windows/
#   fuzz        the configuration reader's fuzzer for FUZZ_SECONDS
#               (default 60), in build-fuzz/
#   release     the release packages (.deb, .tar.gz, Windows .zip), made
#               in build-release/ and build-release-windows/, then checked
#               (scripts/check-packages.sh)
#   test.sh [STEP...]   the steps named, in the order given; all without
# Under CI (CI=true) compiler warnings are errors. Builds and tests run
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL jobs (default: one
# a processor).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
all_steps=(linux real-vcpkg asan tidy mingw fuzz release)
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=("${all_steps[@]}")
for step in "${steps[@]}"; do
  case " ${all_steps[*]} " in
    *" $step "*) ;;
    *) echo "test: unknown step $step (known: ${all_steps[*]})" >&2; exit 2 ;;
  esac
done
# The tests run in directories of their own: the real vcpkg is named by
# its full path, as found from where this was started.
if [ -n "${TOLVEX_REAL_VCPKG:-}" ]; then
  TOLVEX_REAL_VCPKG="$(cd "$TOLVEX_REAL_VCPKG" && pwd)"
  export TOLVEX_REAL_VCPKG
fi
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

workflow() {
  printf '\n=== %s\n' "$1"
  cmake --workflow --preset "$1"
}

# shellcheck source=scripts/wine.sh
source "$root/scripts/wine.sh"
wine_started=no
trap '[ "$wine_started" = no ] || stop_wine' EXIT

cd "$root"
bash scripts/setup.sh
for step in "${steps[@]}"; do
  case "$step" in
    real-vcpkg)
      if [ -z "${TOLVEX_REAL_VCPKG:-}" ]; then
        printf '\n=== real-vcpkg: skipped: set TOLVEX_REAL_VCPKG to a folder with bin/vcpkg and root/ (such as ../shared/vcpkg) to run it\n'
        continue
      fi
      bash scripts/setup.sh --real-vcpkg
      workflow real-vcpkg ;;
    tidy)
      bash scripts/setup.sh --tidy
      workflow tidy ;;
    mingw)
      bash scripts/setup.sh --windows
      bash scripts/dependencies.sh mingw
      # Test discovery at build time runs the tests under Wine too.
      start_wine "$root/build-wine"
      wine_started=yes
      workflow mingw
      stop_wine
      wine_started=no ;;
    fuzz)
      bash scripts/setup.sh --fuzz
      bash scripts/dependencies.sh fuzz
      workflow fuzz ;;
    release)
      bash scripts/setup.sh --package --windows
      bash scripts/dependencies.sh release mingw
      workflow release
      workflow release-mingw
      printf '\n=== release: the packages checked\n'
      bash scripts/check-packages.sh ;;
    *)
      workflow "$step" ;;
  esac
done
