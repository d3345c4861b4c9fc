#!/usr/bin/env bash
# Installs, from Debian's packages, whatever building and testing tolvex
# needs and this machine lacks. Needs root (or sudo) only when something
# is missing; prints its progress on standard error.
#   --windows   also what cross-building for Windows and testing under
#               Wine needs
#   --fuzz      also clang and libFuzzer, for the fuzzer
#   --tidy      also clang-tidy
#   --bench     also what the benchmark measures with
#   --package   also what making and checking the release packages needs
#               (lintian and mandoc among them)
#   --real-vcpkg  also what the real vcpkg of the tests needs to run
# Several options may be given; any other argument is refused.
set -euo pipefail

packages=(cmake g++ make libyaml-cpp-dev libgtest-dev)
for option in "$@"; do
  case "$option" in
    --windows)
      packages+=(g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev xz-utils
                 googletest) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev dpkg-dev xz-utils) ;;
    --tidy) packages+=(clang-tidy) ;;
    --bench) packages+=(hyperfine time valgrind) ;;
    --package) packages+=(dpkg-dev file man-db lintian mandoc groff-base
                          unzip binutils-mingw-w64-x86-64) ;;
    --real-vcpkg) packages+=(libcurl4 ninja-build) ;;
    *)
      echo "setup: unknown option $option (known: --windows --fuzz --tidy" \
           "--bench --package --real-vcpkg)" >&2
      exit 2 ;;
  esac
done

# A package whose triggers are still pending (another dpkg run is busy
# with them) is installed and usable.
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q -E 'install ok (installed|triggers-pending|triggers-awaited)'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "setup: installing ${missing[*]}" >&2
"${as_root[@]}" apt-get update >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}" >&2
