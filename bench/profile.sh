#!/usr/bin/env bash
# Where tolvex's time goes: instructions counted by callgrind (repeatable,
# whatever else the machine is doing) for the configurations bench/run.sh
# made, in the static and the shared release builds it built. Prints the
# total and the share spent inside yaml-cpp's parser. Run bench/run.sh
# first. Instructions do not depend on how fresh a file is, so the
# builds themselves are run here, with the symbols the copies lack.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-bench"
# The runs happen outside the project, as a user's would.
data="${TMPDIR:-/tmp}/tolvex-bench-data"
sizes="${SIZES:-10 1000 10000}"

bash "$root/scripts/setup.sh" --bench
[ -x "$out/shared/tolvex" ] || { echo "profile: run bench/run.sh first" >&2; exit 1; }
cd "$data"
# tolvex becomes vcpkg by exec, and callgrind stops counting there; with
# no vcpkg to find, tolvex does all its own work and ends with status 127.
valgrind="$(command -v valgrind)"

printf '%-8s %-7s %14s %12s %14s\n' packages build instructions \
  "per package" "in YAML::Load"
for n in $sizes; do
  for link in static shared; do
    binary="$root/build-release/tolvex"
    [ "$link" = shared ] && binary="$out/shared/tolvex"
    base="callgrind-$link-$n"
    PATH=/nonexistent "$valgrind" --tool=callgrind \
      --callgrind-out-file="$base.out" "$binary" \
      -c "config-$n.yaml" >/dev/null 2>"$base.log" || true
    total="$(sed -n 's/^==[0-9]*== Collected : //p' "$base.log")"
    # The inclusive count of the parser's entry point.
    load="$(callgrind_annotate --inclusive=yes "$base.out" |
      awk '/YAML::Load\(std::__cxx11::basic_string/ && !found {
             gsub(",", "", $1); print $1; found = 1 }')"
    # With link-time optimisation the entry point may be inlined away.
    awk -v n="$n" -v b="$link" -v t="$total" -v l="$load" \
      'BEGIN { share = l == "" ? "inlined" : sprintf("%.1f%%", 100 * l / t)
               printf "%-8s %-7s %14d %12d %14s\n", n, b, t, t / n, share }'
  done
done
echo "full profiles: $data/callgrind-BUILD-N.out (callgrind_annotate --inclusive=yes)"
