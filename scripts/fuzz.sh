#!/usr/bin/env bash
# Builds the configuration-reader fuzzer with clang, libFuzzer, ASan and
# UBSan, against a yaml-cpp built from Debian's source with the same
# instrumentation, and runs it for FUZZ_SECONDS (default 60) on the test
# fixtures. A crash, hang, leak or sanitizer report fails the run and
# leaves the input in build-fuzz/artifacts/: add it to
# tests/fixtures/config/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer -g"

bash "$root/scripts/setup.sh" --fuzz
prefix="$(bash "$root/scripts/yaml-cpp-static.sh" "$out/deps" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags")"

cmake -S "$root" -B "$out/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_PREFIX_PATH="$prefix" -DTOLVEX_FUZZ=ON -DTOLVEX_SANITIZE=ON \
  -DBUILD_TESTING=OFF -DTOLVEX_WERROR=ON >&2
cmake --build "$out/build" --target settings_fuzzer -j "$(nproc)" >&2

# New inputs the fuzzer finds go to a corpus of this build; the fixtures
# stay as they are.
mkdir -p "$out/corpus" "$out/artifacts"
status=0
"$out/build/tests/fuzz/settings_fuzzer" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 -print_final_stats=1 \
  -dict="$root/tests/fuzz/yaml.dict" \
  -artifact_prefix="$out/artifacts/" \
  "$out/corpus" "$root/tests/fixtures/config" >"$out/fuzz.log" 2>&1 ||
  status=$?
grep -E '^(#[0-9]+\s+(INITED|DONE)|Done|stat::|==[0-9]+==|SUMMARY|artifact_prefix|Test unit written)' \
  "$out/fuzz.log" || true
if [ "$status" -ne 0 ]; then
  echo "fuzz: the fuzzer failed with status $status; the end of its log:" >&2
  tail -n 60 "$out/fuzz.log" >&2
  exit 1
fi
