#!/usr/bin/env bash
# Builds tolvex as the Linux release packages ship it, into build-release/:
# linked statically against a yaml-cpp built from Debian's source with
# link-time optimisation (build-release/deps/), hardened, unused code
# dropped. scripts/package.sh packages it; bench/run.sh measures it.
#   release-build.sh [CMAKE_OPTION...]   (passed on to tolvex's configure)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-release"

prefix="$(bash "$root/scripts/yaml-cpp-static.sh" "$out/deps" \
  -C "$root/cmake/yaml-cpp-release.cmake")"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTOLVEX_STATIC=ON -DTOLVEX_LTO=ON -DCMAKE_PREFIX_PATH="$prefix" "$@" >&2
cmake --build "$out" -j "$(nproc)" >&2
