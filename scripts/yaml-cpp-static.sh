#!/usr/bin/env bash
# Builds a static yaml-cpp from Debian's source package (the release of
# the libyaml-cpp-dev installed here) with the CMake options given, and
# installs it with its CMake package files into WORK_DIR/prefix, which it
# prints. Does nothing when the yaml-cpp there was built with the same
# options.
#   yaml-cpp-static.sh WORK_DIR [CMAKE_OPTION...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
prefix="$work/prefix"
options=(-DCMAKE_BUILD_TYPE=Release -DYAML_CPP_BUILD_TESTS=OFF
         -DYAML_CPP_BUILD_TOOLS=OFF
         -DYAML_BUILD_SHARED_LIBS=OFF "$@")
made="$prefix/.yaml-cpp-options"
if [ -f "$made" ] && [ "$(cat "$made")" = "${options[*]}" ]; then
  echo "$prefix"
  exit 0
fi

# One download of the source serves every build of it.
src="$(bash "$root/scripts/yaml-cpp-source.sh" "$root/build-deps")"
rm -rf "$work/build-yaml-cpp"
cmake -S "$src" -B "$work/build-yaml-cpp" -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${options[@]}" >&2
cmake --build "$work/build-yaml-cpp" -j "$(nproc)" >&2
cmake --install "$work/build-yaml-cpp" >&2
printf '%s' "${options[*]}" > "$made"
echo "$prefix"
