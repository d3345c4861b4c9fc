#!/usr/bin/env bash
# The reader on the shapes of file that cost it most (bench/reader_shapes.c),
# at a quarter, half and all of the 4 MiB a configuration may take, so
# that growth shows as a curve: the build of this tree against the build
# of BASELINE (a commit, default main), side by side. Every round runs
# each pair of runs in random order, pinned to one CPU; for each shape
# and size it prints both medians of the wall time and of the peak
# memory, and the median of the per-round ratios. A run is stopped after
# LIMIT seconds (default 60) and counted as that long. ROUNDS (default 5)
# and SHAPES override.
#   bench/reader.sh [BASELINE]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-bench/reader"
data="${TMPDIR:-/tmp}/tolvex-bench-reader"
baseline="${1:-main}"
rounds="${ROUNDS:-5}"
limit="${LIMIT:-60}"
shapes="${SHAPES:-null-entries null-then-blank aliases pairs dense-list brackets tab-line plain-list repeated-keys quoted-values aliased-overlays deep-entries deep-commas nested-dense}"
cap=$((4 << 20))
sizes="$((cap / 4)) $((cap / 2)) $cap"

bash "$root/scripts/setup.sh" --bench
mkdir -p "$out" "$data"
rm -rf "$out/baseline-src"
mkdir -p "$out/baseline-src"
git -C "$root" archive "$baseline" | tar -x -C "$out/baseline-src"
for side in baseline current; do
  source_dir="$root"
  [ "$side" = baseline ] && source_dir="$out/baseline-src"
  cmake -S "$source_dir" -B "$out/$side" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$out/$side" --target tolvex -j 4 >/dev/null
  # Timed as a copy: a file the linker has just written starts slower.
  rm -f "$out/tolvex-$side"
  cp "$out/$side/tolvex" "$out/tolvex-$side"
done
mkdir -p "$out/bin"
cc -O2 "$root/bench/vcpkg.c" -o "$out/bin/vcpkg"
cc -O2 "$root/bench/reader_shapes.c" -o "$out/reader_shapes"
export PATH="$out/bin:$PATH"
cd "$data"
for shape in $shapes; do
  for size in $sizes; do
    "$out/reader_shapes" "$shape" "$size" > "$shape-$size.yaml"
  done
done

cpu=$(($(nproc) - 1))
# One run: "SECONDS KIB"; one stopped after LIMIT seconds counts as that.
# Under ulimit -v (VMEM KiB, default 4 GiB), as every run of a worst
# case is: a runaway must not starve the machine.
measure() {
  (ulimit -v "${VMEM:-$((4 << 20))}"
   exec taskset -c "$cpu" /usr/bin/time -o measured.txt -f '%e %M' \
     timeout "$limit" "$1" -c "$2") >/dev/null 2>&1 || true
  tail -n 1 measured.txt
}

: > runs.txt
for ((round = 1; round <= rounds; round++)); do
  for shape in $shapes; do
    for size in $sizes; do
      file="$shape-$size.yaml"
      order=(baseline current)
      [ $((RANDOM % 2)) -eq 0 ] && order=(current baseline)
      declare -A seconds kib
      for side in "${order[@]}"; do
        read -r seconds[$side] kib[$side] < <(measure "$out/tolvex-$side" "$file")
      done
      echo "$shape $size ${seconds[baseline]} ${kib[baseline]}" \
        "${seconds[current]} ${kib[current]}" >> runs.txt
      unset seconds kib
    done
  done
done

printf '%-16s %8s %12s %12s %10s %12s %12s\n' shape KiB "$baseline s" \
  "current s" "ratio" "$baseline KiB" "current KiB"
awk -v limit="$limit" '
  function median(list, n,    i, j, t) {
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && list[j - 1] > list[j]; j--) {
        t = list[j]; list[j] = list[j - 1]; list[j - 1] = t
      }
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
  }
  {
    key = $1 " " $2
    if (!(key in count)) order[++keys] = key
    n = ++count[key]
    old_s[key, n] = $3; old_k[key, n] = $4
    new_s[key, n] = $5; new_k[key, n] = $6
    stopped[key] = stopped[key] || $3 >= limit
  }
  END {
    for (k = 1; k <= keys; k++) {
      key = order[k]; n = count[key]
      for (i = 1; i <= n; i++) {
        a[i] = old_s[key, i]; b[i] = new_s[key, i]
        c[i] = old_k[key, i]; d[i] = new_k[key, i]
        r[i] = old_s[key, i] / (new_s[key, i] > 0.005 ? new_s[key, i] : 0.005)
      }
      split(key, part, " ")
      printf "%-16s %8d %11.2f%s %12.2f %9.1f%s %12s %12d\n", part[1],
        part[2] / 1024, median(a, n), stopped[key] ? "+" : " ", median(b, n),
        median(r, n), stopped[key] ? "+" : " ",
        stopped[key] ? "-" : median(c, n), median(d, n)
    }
  }' runs.txt
echo "ratio: the median of the per-round ratios of the wall times," \
  "$baseline to current; + a run stopped after $limit s; $rounds rounds on CPU $cpu"
