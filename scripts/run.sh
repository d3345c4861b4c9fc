#!/usr/bin/env bash
# Sets up, builds and runs tolvex in the current directory, passing on
# the arguments. Set-up and build talk on standard error only, so that
# standard output is tolvex's own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
(cd "$root" && cmake --preset linux &&
  cmake --build --preset linux --target tolvex -j "$(nproc)") >&2
exec "$root/build/tolvex" "$@"
