#!/usr/bin/env bash
# Builds the release packages (.deb and .tar.gz) into build-release/ and
# checks the .deb: installed (as root; otherwise unpacked), `tolvex
# --help` run from it in an empty directory must print the usage and
# write the template.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-release"

bash "$root/scripts/setup.sh" --package
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DTOLVEX_BUILD_TESTS=OFF
cmake --build "$out" -j "$(nproc)"
(cd "$out" && cpack)
deb="$(ls "$out"/tolvex_*.deb)"
ls -l "$deb" "$out"/tolvex-*.tar.gz
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb"

check="$(mktemp -d)"
trap 'rm -rf "$check"' EXIT
if [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$deb"
  tolvex_path=/usr/bin/tolvex
  man -w tolvex >/dev/null
else
  dpkg-deb -x "$deb" "$check/root"
  tolvex_path="$check/root/usr/bin/tolvex"
fi
mkdir "$check/work"
(cd "$check/work" && "$tolvex_path" --help > "$check/out")
expected_out=$'Usage command as listed below:\ntolvex --help\ntolvex -c <config-file-path>'
expected_template=$'triplet: x64-windows\npackages:\n  []\noutputDir: D:/export'
[ "$(cat "$check/out")" = "$expected_out" ] || { echo "package check: wrong usage text" >&2; exit 1; }
[ "$(cat "$check/work/export-config.yaml")" = "$expected_template" ] ||
  { echo "package check: wrong template" >&2; exit 1; }
if [ "$(id -u)" -eq 0 ]; then
  dpkg -r tolvex >/dev/null
fi
echo "package check: $(basename "$deb") installs, and tolvex --help runs from it"
