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

# The .deb is installed only where that disturbs nothing: as root, and
# with no tolvex package there already. It is removed again however the
# check ends.
check="$(mktemp -d)"
installed=no
cleanup() {
  [ "$installed" = yes ] && dpkg -r tolvex >/dev/null
  rm -rf "$check"
}
trap cleanup EXIT
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W tolvex >/dev/null 2>&1; then
  installed=yes
  dpkg -i "$deb"
  tolvex_path=/usr/bin/tolvex
  man -w tolvex >/dev/null
else
  dpkg-deb -x "$deb" "$check/root"
  tolvex_path="$check/root/usr/bin/tolvex"
fi
mkdir "$check/work"
(cd "$check/work" && "$tolvex_path" --help >"$check/out" 2>"$check/err")
printf 'Usage command as listed below:\ntolvex --help\ntolvex -c <config-file-path>\n' \
  >"$check/expected-out"
printf 'triplet: x64-windows\npackages:\n  []\noutputDir: D:/export' \
  >"$check/expected-template"
cmp "$check/expected-out" "$check/out" ||
  { echo "package check: wrong usage text" >&2; exit 1; }
[ ! -s "$check/err" ] ||
  { echo "package check: unexpected diagnostics:" >&2; cat "$check/err" >&2; exit 1; }
cmp "$check/expected-template" "$check/work/export-config.yaml" ||
  { echo "package check: wrong template" >&2; exit 1; }
how=unpacked
[ "$installed" = yes ] && how=installed
echo "package check: $(basename "$deb") $how, and tolvex --help runs from it"
