#!/usr/bin/env bash
# The install and export of `install: true` against the shell that runs
# the same two commands, and where the difference goes.
#   bench/install_shell.sh [[LABEL=]TOLVEX...]
# Each TOLVEX is a tolvex binary, a git revision of this repository
# (built as the release build is) or "." for this tree (built by the
# preset "release"); none means ".". At 10 packages and one triplet
# (bench/common.sh's start-up configuration, with `install: true`), each
# tolvex runs `tolvex -c CONFIG` with the stand-in vcpkg (bench/vcpkg.c)
# first on PATH, paired (bench/pairs.c, PAIRS rounds, default 500, in
# random order, pinned to CPU) with
#   sh -c 'vcpkg install ARGS && exec vcpkg export ARGS'
# given the arguments tolvex gives, and each tolvex after the first with
# the first. Then the parts, each a pair of the same kind: the export
# alone against `sh -c 'exec vcpkg export ARGS'`; the start, `tolvex
# --version` against `sh -c :`; and what the install adds, tolvex's
# install-and-export against its export alone, beside the shell's. Every
# run is under `ulimit -v` (VMEM KiB, default 4 GiB).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
out="$root/build-bench/install"
data="${TMPDIR:-/tmp}/tolvex-bench-install"
rounds="${PAIRS:-500}"
vmem="${VMEM:-$((4 << 20))}"
cpu="${CPU:-$(taskset -cp $$ | grep -o '[0-9]*$')}"

rm -rf "$data"
mkdir -p "$out" "$data/copies" "$data/bin"
copy_tolvexes install_shell "$out" "$data/copies" "$@"
for program in vcpkg pairs; do
  cc -O2 -Wall -Wextra "$root/bench/$program.c" -o "$out/$program"
done
timed_copy "$out/vcpkg" "$data/bin/vcpkg"
export PATH="$data/bin:$PATH"
cd "$data"

startup_config 10 > export.yaml
{ startup_config 10; echo "install: true"; } > install.yaml
packages="$(startup_arguments 10 | tail -n +4 | tr '\n' ' ')"
install_run="vcpkg install --recurse $packages"
export_run="vcpkg export --zip --output-dir=/tmp/tolvex-bench $packages"
# What tolvex runs is what the shell is given (its announcements end in
# a blank).
got="$(copies/tolvex-0 -c install.yaml | sed -n 's/^[A-Za-z]* packages: //p')"
want="$(printf '%s\n%s\n' "$install_run" "$export_run")"
if [ "$got" != "$want" ]; then
  echo "install_shell: tolvex runs other commands:" >&2
  echo "$got" >&2
  exit 1
fi

# "A_MS B_MS MEDIAN_RATIO" of a pair.
pair() {
  (ulimit -v "$vmem"; taskset -c "$cpu" "$out/pairs" "$rounds" "$@")
}
row() {
  local what="$1" a="$2" b="$3"
  shift 3
  read -r a_ms b_ms ratio < <(pair "$@")
  echo "| $what | $a | $a_ms | $b | $b_ms | $ratio |"
}

echo "install_shell: $rounds rounds a pair on CPU $cpu" >&2
echo "| pair | A | A ms | B | B ms | A / B |"
echo "|---|---|---:|---|---:|---:|"
for ((i = 0; i < ${#labels[@]}; i++)); do
  t="copies/tolvex-$i"
  row "install and export" "${labels[$i]}" sh \
    "$t" -c install.yaml -- sh -c "$install_run && exec $export_run"
  if [ "$i" -gt 0 ]; then
    row "install and export" "${labels[$i]}" "${labels[0]}" \
      "$t" -c install.yaml -- copies/tolvex-0 -c install.yaml
  fi
done
t=copies/tolvex-0
row "export alone" "${labels[0]}" sh \
  "$t" -c export.yaml -- sh -c "exec $export_run"
row "start" "${labels[0]} --version" "sh -c :" "$t" --version -- sh -c :
row "what the install adds" "${labels[0]}" "its export alone" \
  "$t" -c install.yaml -- "$t" -c export.yaml
row "what the install adds" sh "its export alone" \
  sh -c "$install_run && exec $export_run" -- sh -c "exec $export_run"
