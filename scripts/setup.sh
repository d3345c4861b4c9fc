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

packages=(cmake g++ make libyaml-cpp-dev nlohmann-json3-dev libgtest-dev)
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

# Another apt may be running, as unattended upgrades do on a fresh
# machine: apt-get is made to wait for it rather than fail. It waits for
# the dpkg lock itself (DPkg::Lock::Timeout), but not for the lock of the
# package lists (an update) or of the downloaded archives (an install),
# so a run that found one of those held is tried again until the same
# time has passed. Everything apt-get says goes to standard error.
lock_wait=600
apt_get() {  # apt_get ARGUMENT...
  local deadline=$((SECONDS + lock_wait)) log status
  log="$(mktemp)"
  while :; do
    status=0
    "${as_root[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
      apt-get -o "DPkg::Lock::Timeout=$lock_wait" "$@" 2>&1 |
      tee "$log" >&2 || status=$?
    if [ "$status" -eq 0 ] || ! grep -q '^E: Could not get lock ' "$log" ||
        [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$log"
      return "$status"
    fi
    echo "setup: another apt holds its lock; trying again in 5 seconds" >&2
    sleep 5
  done
}

echo "setup: installing ${missing[*]}" >&2
apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
