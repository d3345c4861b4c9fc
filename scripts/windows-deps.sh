#!/usr/bin/env bash
# Builds the Windows (mingw-w64) yaml-cpp and GoogleTest that tolvex.exe
# and its tests link against, into PREFIX, from Debian's own sources:
# yaml-cpp from its source package, GoogleTest from /usr/src/googletest.
# Does nothing if PREFIX is complete already.
#   windows-deps.sh WORK_DIR      (the libraries go to WORK_DIR/prefix)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$work/prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
[ -f "$prefix/.complete" ] && exit 0

# apt-get source needs deb-src entries. They are made from the machine's
# own deb entries, into a sources file and lists directory of our own, so
# the system's package lists are left as they are.
apt="$work/apt"
rm -rf "$apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
: > "$apt/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb\s/deb-src /p' /etc/apt/sources.list > "$apt/sources.list"
fi
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$file" > "$apt/sources.list.d/$(basename "$file")"
done
apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list"
             -o "Dir::Etc::SourceParts=$apt/sources.list.d"
             -o "Dir::State::Lists=$apt/lists"
             -o "Dir::Cache=$apt/cache")
apt-get "${apt_options[@]}" update >&2

src="$work/src"
rm -rf "$src"
mkdir -p "$src"
(cd "$src" && apt-get "${apt_options[@]}" source --download-only yaml-cpp >&2)
dpkg-source -x "$src"/yaml-cpp_*.dsc "$src/yaml-cpp" >&2

build() {  # build NAME SOURCE_DIR CMAKE_OPTIONS...
  local name="$1" source="$2"
  shift 2
  cmake -S "$source" -B "$work/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
  cmake --build "$work/build-$name" -j "$(nproc)" >&2
  cmake --install "$work/build-$name" >&2
}
build yaml-cpp "$src/yaml-cpp" -DYAML_CPP_BUILD_TESTS=OFF \
  -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_BUILD_SHARED_LIBS=OFF
build googletest /usr/src/googletest -DBUILD_GMOCK=OFF
touch "$prefix/.complete"
