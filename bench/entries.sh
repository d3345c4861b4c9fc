#!/usr/bin/env bash
# What package entries of name and triplet cost, side by side. For 10 and
# 1,000 packages (SIZES overrides) and two triplets, two files that give
# vcpkg the same arguments: every package a plain name, and every package
# a mapping of name and triplet (both triplets listed). It prints the
# instructions tolvex runs for each (callgrind, which repeats exactly),
# then the median wall time of each pair, run in PAIRS rounds (default
# 300) in random order on one CPU (bench/pairs.c), and the median of the
# per-round ratios.
#
# With BASE set to a git revision, the release build of that revision is
# measured on the plain file too, beside this tree's: a file without
# package entries must cost what it did before they existed.
#
# Both builds are the release packages' (the preset "release": static,
# link-time optimisation of tolvex and yaml-cpp), timed as stripped copies.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-bench"
data="${TMPDIR:-/tmp}/tolvex-bench-entries"
sizes="${SIZES:-10 1000}"
pairs_rounds="${PAIRS:-300}"
base="${BASE:-}"

# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
bash "$root/scripts/setup.sh" --bench
build_release_tree
mkdir -p "$out/copies" "$out/bin" "$data"
timed_copy "$root/build-release/tolvex" "$out/copies/tolvex-entries"
if [ -n "$base" ]; then
  build_release_revision "$base" "$out/base"
  timed_copy "$out/base/build/tolvex" "$out/copies/tolvex-base"
fi
cc -O2 "$root/bench/vcpkg.c" -o "$out/bin/vcpkg"
cc -O2 "$root/bench/pairs.c" -o "$out/bin/pairs"
export PATH="$out/bin:$PATH"
cd "$data"

header='triplet: [x64-linux, x64-windows]\noutputDir: /tmp/tolvex-bench\npackages:\n'
for n in $sizes; do
  { printf '%b' "$header"; seq 0 $((n - 1)) | awk '{ printf "  - package-%06d\n", $1 }'
  } > "plain-$n.yaml"
  { printf '%b' "$header"
    seq 0 $((n - 1)) | awk '{ printf "  - name: package-%06d\n    triplet: [x64-linux, x64-windows]\n", $1 }'
  } > "entries-$n.yaml"
done

# Instructions: tolvex with no vcpkg to find does all its own work and
# ends with status 127, where callgrind would stop counting at the exec.
valgrind="$(command -v valgrind)"
instructions() {
  PATH=/nonexistent "$valgrind" --tool=callgrind --callgrind-out-file=/dev/null \
    "$1" -c "$2" 2>&1 >/dev/null | sed -n 's/^==[0-9]*== Collected : //p'
}
printf '%-8s %-28s %14s\n' packages "build, file" instructions
for n in $sizes; do
  [ -n "$base" ] &&
    printf '%-8s %-28s %14s\n' "$n" "base, plain" \
      "$(instructions "$out/copies/tolvex-base" "plain-$n.yaml")"
  for file in plain entries; do
    printf '%-8s %-28s %14s\n' "$n" "this tree, $file" \
      "$(instructions "$out/copies/tolvex-entries" "$file-$n.yaml")"
  done
done

# The last CPU this script may run on.
cpu="$(taskset -cp $$ | grep -o '[0-9]*$')"
pair() {
  read -r a_ms b_ms ratio < <(taskset -c "$cpu" pairs "$pairs_rounds" "$@")
  printf '%s ms / %s ms, median ratio %s\n' "$a_ms" "$b_ms" "$ratio"
}
echo "wall time, $pairs_rounds rounds on CPU $cpu, A / B:"
for n in $sizes; do
  tolvex="$out/copies/tolvex-entries"
  if [ -n "$base" ]; then
    printf '%-6s this tree / base, plain file:        ' "$n"
    pair "$tolvex" -c "plain-$n.yaml" -- \
      "$out/copies/tolvex-base" -c "plain-$n.yaml"
  fi
  printf '%-6s entry mappings / plain, this tree:   ' "$n"
  pair "$tolvex" -c "entries-$n.yaml" -- "$tolvex" -c "plain-$n.yaml"
done
