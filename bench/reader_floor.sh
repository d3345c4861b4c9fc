#!/usr/bin/env bash
# The reader against its floor. For the files that cost the reader most,
# tolvex's peak memory, and its CPU time against yaml-cpp's own parse of
# the same file (bench/bare_parse.cc: the library's parser with an event
# handler that keeps nothing, built against the same yaml-cpp as the
# release build), which no reader built on the library can go below.
# Then start-up: each tolvex against `env vcpkg ARGS`, and against the
# first tolvex, at 10 and 10,000 packages.
#   bench/reader_floor.sh [[LABEL=]TOLVEX...]
# Each TOLVEX is a tolvex binary, a git revision of this repository
# (built as the release build is, against the same yaml-cpp), or "." for
# this tree (built by the preset "release"); none means ".". The first is
# the one the others are compared with; LABEL names its columns (default:
# the argument itself).
#
# Each file is written by bench/reader_shapes.c at a quarter, half and
# all of the 4 MiB a configuration may take (the flow list of packages:
# 250,000, 500,000 and 1,000,000 of them), so that growth shows as a
# curve. tolvex runs as `tolvex --dry-run -c FILE` in a scratch directory
# outside the project, with a stand-in vcpkg that exits at once first on
# PATH. Every program is timed as a stripped copy (bench/common.sh).
#
# Each runs once on every file first, untimed: the floor must parse
# every file, and for each tolvex its exit status, its warnings and its
# last message are shown, and whether its output and status are byte for
# byte the first's. Then, in each of ROUNDS rounds (default 7), the floor
# and every tolvex run on each file in an order drawn at random, pinned
# to one CPU (CPU, default the last this script may run on). Peak memory
# is the median largest resident set; CPU time is user plus system, as
# the kernel counted them for the child (bench/measure.c); a ratio is the
# median of the per-round ratios. Every run is under `ulimit -v` (VMEM,
# in KiB, default 4 GiB) and stopped after LIMIT seconds (default 60).
# Start-up runs PAIRS rounds (default 300, bench/pairs.c) a pair, each
# run under ulimit -v and with LIMIT seconds of CPU time. SHAPES
# takes a subset of the shapes; STARTUP=0 leaves start-up out.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
out="$root/build-bench/floor"
data="${TMPDIR:-/tmp}/tolvex-bench-floor"
rounds="${ROUNDS:-7}"
limit="${LIMIT:-60}"
vmem="${VMEM:-$((4 << 20))}"
pairs_rounds="${PAIRS:-300}"
cpu="${CPU:-$(taskset -cp $$ | grep -o '[0-9]*$')}"
cap=$((4 << 20))

# The shapes in the table's order: the shape, the unit of its sizes
# (bytes, or packages for the shape whose size is a count), its words.
rows=(
  "dense-list|bytes|dense flow list under a key of the user's own (\`notes: [a,a,...]\`)"
  "dense-packages|bytes|dense flow list of packages (refused at the cap)"
  "flow-packages|packages|a million one-letter packages in a flow list"
  "block-packages|bytes|block list of one-letter packages"
  "entry-mappings|bytes|entry mappings with two triplets"
  "nested-lists|bytes|lists nested 490 deep under a key of the user's own"
  "capped-null-entries|bytes|null entries (refused at the cap)"
  "near-miss-keys|bytes|near-miss keys, each warned"
  "alias-packages|bytes|aliases used as packages (\`[&x a, *x, *x, ...]\`)"
  "utf16-dense-list|bytes|UTF-16 dense flow list"
)
if [ -n "${SHAPES:-}" ]; then
  chosen=()
  for row in "${rows[@]}"; do
    [[ " $SHAPES " == *" ${row%%|*} "* ]] && chosen+=("$row")
  done
  rows=("${chosen[@]}")
fi
sizes_of() {
  if [ "$1" = flow-packages ]; then
    echo 250000 500000 1000000
  else
    echo $((cap / 4)) $((cap / 2)) $cap
  fi
}

bash "$root/scripts/setup.sh" --bench
bash "$root/scripts/dependencies.sh" release
rm -rf "$data"
mkdir -p "$out" "$data/copies" "$data/bin"

# The tolvex binaries, as copies/tolvex-0, -1, ... and their labels.
copy_tolvexes reader_floor "$out" "$data/copies" "$@"
runners=("${!labels[@]}")

# The floor, compiled and linked as the release build compiles and links
# tolvex (the preset "release" with cmake/build-flags.cmake), so that
# link-time optimisation reaches into the library as it does there.
prefix="$root/build-deps/release/prefix"
c++ -std=c++17 -O3 -DNDEBUG -flto=auto -fno-fat-lto-objects -fPIE \
  -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong \
  -ffunction-sections -fdata-sections -Wall -Wextra -Wpedantic \
  -isystem "$prefix/include" "$root/bench/bare_parse.cc" -o "$out/bare_parse" \
  -Wl,-z,relro -Wl,-z,now -Wl,--gc-sections -static-libstdc++ -static-libgcc \
  -pie "$prefix/lib/libyaml-cpp.a"
timed_copy "$out/bare_parse" "$data/copies/bare_parse"
for program in vcpkg measure pairs reader_shapes; do
  cc -O2 -Wall -Wextra "$root/bench/$program.c" -o "$out/$program"
done
timed_copy "$out/vcpkg" "$data/bin/vcpkg"
export PATH="$data/bin:$PATH"
cd "$data"
for row in "${rows[@]}"; do
  shape="${row%%|*}"
  for size in $(sizes_of "$shape"); do
    "$out/reader_shapes" "$shape" "$size" > "$shape-$size.yaml"
  done
done

echo "# tolvex's reader against yaml-cpp's bare parse"
echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs ($(sed -n \
  's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)), CPU $cpu;" \
  "ROUNDS=$rounds LIMIT=$limit VMEM=$vmem PAIRS=$pairs_rounds"
echo "command: bench/reader_floor.sh $*"
for index in "${runners[@]}"; do
  echo "${labels[$index]}: ${binaries[$index]}"
done

# One run, untimed: "STATUS WARNINGS HASH LAST", where HASH stands for
# the status and both outputs, and LAST is the last line on standard
# error that is no warning, the file's name made FILE.
said() {
  local status=0
  (ulimit -v "$vmem"
   exec timeout "$limit" "copies/tolvex-$1" --dry-run -c "$2") \
    > said.out 2> said.err || status=$?
  local hash last
  hash="$( { echo "$status"; cat said.out said.err; } | sha256sum | cut -c1-16)"
  last="$( (grep -v ': warning: ' said.err || true) | tail -n 1 |
    sed "s|$2|FILE|g")"
  echo "$status $(grep -c ': warning: ' said.err || true) $hash $last"
}

echo
echo "## What each said (one untimed run of each on every file)"
echo
declare -A first_hash
for row in "${rows[@]}"; do
  shape="${row%%|*}"
  for size in $(sizes_of "$shape"); do
    if ! (ulimit -v "$vmem"; exec timeout "$limit" copies/bare_parse \
          "$shape-$size.yaml") 2> floor.err; then
      echo "reader_floor: yaml-cpp does not parse $shape-$size.yaml:" \
        "$(cat floor.err)" >&2
      exit 1
    fi
  done
  for index in "${runners[@]}"; do
    statuses=() warnings=() differs=()
    for size in $(sizes_of "$shape"); do
      read -r status count hash last < <(said "$index" "$shape-$size.yaml")
      statuses+=("$status")
      warnings+=("$count")
      [ "$index" -eq 0 ] && first_hash[$size]="$hash"
      [ "$hash" = "${first_hash[$size]}" ] || differs+=("$size")
    done
    same=""
    if [ "$index" -gt 0 ] && [ ${#differs[@]} -eq 0 ]; then
      same="; output and status the same as ${labels[0]}'s"
    elif [ "$index" -gt 0 ]; then
      same="; output or status NOT the same as ${labels[0]}'s at ${differs[*]}"
    fi
    IFS=/
    echo "- $shape, ${labels[$index]}: status ${statuses[*]}, warnings" \
      "${warnings[*]}${last:+; last: ${last:0:160}}$same"
    unset IFS
  done
done

# One timed run: "STATUS CPU_SECONDS PEAK_KIB".
timed() {
  if [ "$1" = floor ]; then
    taskset -c "$cpu" "$out/measure" "$limit" /dev/null copies/bare_parse "$2"
  else
    taskset -c "$cpu" "$out/measure" "$limit" /dev/null \
      "copies/tolvex-$1" --dry-run -c "$2"
  fi
}
(
  ulimit -v "$vmem"
  for ((round = 1; round <= rounds; round++)); do
    echo "reader_floor: $(date +%H:%M:%S) round $round of $rounds" >&2
    for row in "${rows[@]}"; do
      shape="${row%%|*}"
      for size in $(sizes_of "$shape"); do
        for runner in $(shuf -e floor "${runners[@]}"); do
          echo "$round $shape $size $runner $(timed "$runner" "$shape-$size.yaml")"
        done
      done
    done
  done
) > runs.txt

echo
echo "## Peak memory, and CPU time against the bare parse"
echo
printf '%s\n' "${rows[@]}" > rows.txt
label_list="$(printf '%s\t' "${labels[@]}")"
awk -v labels="$label_list" -v limit="$limit" '
  function median(list, n,    i, j, t) {
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && list[j - 1] > list[j]; j--) {
        t = list[j]; list[j] = list[j - 1]; list[j - 1] = t
      }
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
  }
  function ratio(x) { return sprintf(x < 9.95 ? "%.2f" : "%.1f", x) }
  function seconds(x) { return sprintf(x < 0.995 ? "%.3f" : "%.2f", x) }
  function mib(kib) { return sprintf(kib < 10240 ? "%.1f" : "%.0f", kib / 1024) }
  function size_name(unit, size) {
    if (unit == "packages")
      return size >= 1000000 ? size / 1000000 "M" : size / 1000 "k"
    return size / 1048576
  }
  # Appends a size'"'"'s value to a cell: "a / b / c".
  function add(cell, value) { return cell == "" ? value : cell " / " value }
  FILENAME == "rows.txt" {
    split($0, part, "|")
    shapes[++rows] = part[1]; unit[rows] = part[2]; words[rows] = part[3]
    next
  }
  {
    # round shape size runner status cpu kib
    if (!(($2, $3) in seen)) { seen[$2, $3] = 1; sizes[$2] = sizes[$2] " " $3 }
    cpu[$2, $3, $4, $1] = $6; kib[$2, $3, $4, $1] = $7
    if ($5 == "stopped") stopped[$2, $3, $4] = "+"
    if ($1 > last_round) last_round = $1
  }
  END {
    count = split(labels, label, "\t") - 1
    header = "| a file within the 4 MiB cap | size | bare parse: CPU s | bare parse: peak MiB |"
    rule = "|---|---|---:|---:|"
    for (b = 1; b <= count; b++) {
      header = header " " label[b] ": peak MiB | " label[b] ": CPU / bare parse |"
      rule = rule "---:|---:|"
      if (b > 1) {
        header = header " " label[b] " / " label[1] ": CPU |"
        rule = rule "---:|"
      }
    }
    print header; print rule
    n = last_round
    for (r = 1; r <= rows; r++) {
      s = shapes[r]
      if (!(s in sizes)) continue
      k = split(substr(sizes[s], 2), size, " ")
      size_cell = ""; floor_cpu = ""; floor_kib = ""
      delete mem; delete against_floor; delete against_first
      for (z = 1; z <= k; z++) {
        size_cell = add(size_cell, size_name(unit[r], size[z]))
        for (i = 1; i <= n; i++) {
          f[i] = cpu[s, size[z], "floor", i]; g[i] = kib[s, size[z], "floor", i]
        }
        floor_cpu = add(floor_cpu, seconds(median(f, n)) stopped[s, size[z], "floor"])
        floor_kib = add(floor_kib, mib(median(g, n)))
        for (b = 1; b <= count; b++) {
          t = b - 1
          for (i = 1; i <= n; i++) {
            base = cpu[s, size[z], "floor", i]
            x[i] = cpu[s, size[z], t, i] / (base > 0.0005 ? base : 0.0005)
            y[i] = kib[s, size[z], t, i]
            first = cpu[s, size[z], 0, i]
            w[i] = cpu[s, size[z], t, i] / (first > 0.0005 ? first : 0.0005)
          }
          mark = stopped[s, size[z], t]
          mem[b] = add(mem[b], mib(median(y, n)))
          against_floor[b] = add(against_floor[b], ratio(median(x, n)) mark)
          against_first[b] = add(against_first[b], ratio(median(w, n)) mark stopped[s, size[z], 0])
        }
      }
      line = "| " words[r] " | " size_cell (unit[r] == "packages" ? " packages" : " MiB") \
        " | " floor_cpu " | " floor_kib " |"
      for (b = 1; b <= count; b++) {
        line = line " " mem[b] " | " against_floor[b] " |"
        if (b > 1) line = line " " against_first[b] " |"
      }
      print line
    }
    printf "\nmedians of %d rounds; + a run stopped after %d s, so its ratio is at least that\n", n, limit
  }' rows.txt runs.txt

if [ "${STARTUP:-1}" != 0 ]; then
  echo
  echo "## Start-up: wall time, $pairs_rounds rounds a pair, in random order on CPU $cpu"
  echo
  if [ ${#runners[@]} -gt 1 ]; then
    echo "| packages | tolvex | tolvex ms | env ms | tolvex / env | against ${labels[0]} |"
    echo "|---:|---|---:|---:|---:|---:|"
  else
    echo "| packages | tolvex | tolvex ms | env ms | tolvex / env |"
    echo "|---:|---|---:|---:|---:|"
  fi
  for n in 10 10000; do
    startup_config "$n" > "startup-$n.yaml"
    mapfile -t arguments < <(startup_arguments "$n")
    for index in "${runners[@]}"; do
      tolvex="copies/tolvex-$index"
      read -r tolvex_ms env_ms ratio < <(ulimit -v "$vmem" -t "$limit"
        taskset -c "$cpu" "$out/pairs" "$pairs_rounds" \
          "$tolvex" -c "startup-$n.yaml" -- env vcpkg "${arguments[@]}")
      line="| $n | ${labels[$index]} | $tolvex_ms | $env_ms | $ratio |"
      if [ "$index" -gt 0 ]; then
        read -r _ _ against < <(ulimit -v "$vmem" -t "$limit"
          taskset -c "$cpu" "$out/pairs" "$pairs_rounds" \
            "$tolvex" -c "startup-$n.yaml" -- copies/tolvex-0 -c "startup-$n.yaml")
        line="$line $against |"
      elif [ ${#runners[@]} -gt 1 ]; then
        line="$line |"
      fi
      echo "$line"
    done
  done
fi
echo
echo "the whole run took $((SECONDS / 60)) min $((SECONDS % 60)) s"
