#!/usr/bin/env bash
# Fetches Debian's yaml-cpp source package (the same release as the
# libyaml-cpp-dev this machine builds against) and unpacks it, with
# Debian's patches, into WORK_DIR/yaml-cpp. Prints that directory.
#   yaml-cpp-source.sh WORK_DIR
set -euo pipefail

work="$(mkdir -p "$1" && cd "$1" && pwd)"
if [ -f "$work/yaml-cpp/CMakeLists.txt" ]; then
  echo "$work/yaml-cpp"
  exit 0
fi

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

download="$work/download"
rm -rf "$download"
mkdir -p "$download"
version="$(dpkg-query -W -f='${source:Version}' libyaml-cpp-dev 2>/dev/null || true)"
(cd "$download" &&
  apt-get "${apt_options[@]}" source --download-only "yaml-cpp${version:+=$version}" >&2)
dpkg-source -x "$download"/yaml-cpp_*.dsc "$work/yaml-cpp" >&2
echo "$work/yaml-cpp"
