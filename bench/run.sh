#!/usr/bin/env bash
# Compares `tolvex -c CONFIG` with two launchers of the same stand-in
# vcpkg (a program that exits at once) given the same arguments:
# `timeout 100 vcpkg ARGS...`, the same job shape (start a child, wait,
# pass its status on), and `env vcpkg ARGS...`, the floor (one exec, no
# second process). For 10, 1,000 and 10,000 packages (SIZES overrides) it
# prints median wall time and peak memory, and tolvex's ratios to both.
# "tolvex" is the binary the release packages ship (the preset
# "release", stripped as they strip it); "tolvex (shared)" is the same
# program linked against the shared yaml-cpp and C++ runtime. Last, for
# start-up, each of them and env run in PAIRS rounds (default 300), in
# random order, pinned to one CPU, and the medians and the median of the
# per-round ratios are printed.
#
# Every program is timed as a copy (bench/common.sh).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-bench"
# The runs happen outside the project, as a user's would.
data="${TMPDIR:-/tmp}/tolvex-bench-data"
sizes="${SIZES:-10 1000 10000}"

# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
bash "$root/scripts/setup.sh" --bench
build_release_tree
cmake -S "$root" -B "$out/shared" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DTOLVEX_STATIC=OFF >/dev/null
cmake --build "$out/shared" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" >/dev/null
mkdir -p "$out/copies"
timed_copy "$root/build-release/tolvex" "$out/copies/tolvex-static"
timed_copy "$out/shared/tolvex" "$out/copies/tolvex-shared"
mkdir -p "$out/bin" "$data"
cc -O2 "$root/bench/vcpkg.c" -o "$out/bin/vcpkg"
cc -O2 "$root/bench/exec_with_args.c" -o "$out/bin/exec_with_args"
cc -O2 "$root/bench/pairs.c" -o "$out/bin/pairs"
export PATH="$out/bin:$PATH"
cd "$data"
: > none.txt

# Peak resident memory in KiB of a command and its children, the median
# of five runs.
peak_kib() {
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
  done | sort -n | sed -n 3p
}

printf '%-8s %-16s %10s %10s %14s %10s %12s\n' packages command "time ms" \
  "peak KiB" "" "time ratio" "memory ratio"
for n in $sizes; do
  startup_config "$n" > "config-$n.yaml"
  startup_arguments "$n" > "args-$n.txt"

  declare -A command=(
    [tolvex]="exec_with_args none.txt $out/copies/tolvex-static -c config-$n.yaml"
    ["tolvex (shared)"]="exec_with_args none.txt $out/copies/tolvex-shared -c config-$n.yaml"
    [timeout]="exec_with_args args-$n.txt timeout 100 vcpkg"
    [env]="exec_with_args args-$n.txt env vcpkg"
  )
  names=(tolvex "tolvex (shared)" timeout env)
  hyperfine_args=()
  for name in "${names[@]}"; do
    hyperfine_args+=(-n "$name" "${command[$name]}")
  done
  hyperfine -N --warmup 10 --min-runs 50 --style none \
    --export-csv "times-$n.csv" "${hyperfine_args[@]}" >/dev/null

  declare -A ms kib
  for name in "${names[@]}"; do
    ms[$name]="$(awk -F, -v name="$name" \
      '$1 == name { printf "%.3f", $4 * 1000 }' "times-$n.csv")"
    # shellcheck disable=SC2086
    kib[$name]="$(peak_kib ${command[$name]})"
  done
  for name in "${names[@]}"; do
    ratios=""
    case "$name" in
      tolvex*)
        ratios="$(awk -v t="${ms[$name]}" -v a="${ms[timeout]}" -v b="${ms[env]}" \
          -v m="${kib[$name]}" -v c="${kib[timeout]}" -v d="${kib[env]}" \
          'BEGIN { printf "%5.2f/%5.2f %6.2f/%5.2f", t/a, t/b, m/c, m/d }')" ;;
    esac
    printf '%-8s %-16s %10s %10s %14s %s\n' "$n" "$name" "${ms[$name]}" \
      "${kib[$name]}" "" "$ratios"
  done
  unset command ms kib
done
echo "ratios: tolvex to timeout / tolvex to env; time is the median wall time"

# Start-up, in random order within each round, on one CPU.
startup_config 10 > config-pairs.yaml
mapfile -t pair_args < <(startup_arguments 10)
cpu=$(($(nproc) - 1))
for link in static shared; do
  read -r tolvex_ms env_ms ratio < <(taskset -c "$cpu" pairs "${PAIRS:-300}" \
    "$out/copies/tolvex-$link" -c config-pairs.yaml -- \
    env vcpkg "${pair_args[@]}")
  name=tolvex
  [ "$link" = shared ] && name="tolvex (shared)"
  echo "start-up, 10 packages, ${PAIRS:-300} rounds on CPU $cpu: $name" \
    "$tolvex_ms ms, env $env_ms ms, median ratio $ratio"
done
