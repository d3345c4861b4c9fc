#!/usr/bin/env bash
# Checks the release packages the workflows "release" and "release-mingw"
# (CMakePresets.json) made last, as their CPack runs listed them in
# build-release/ and build-release-windows/:
#   tolvex_VERSION_amd64.deb and tolvex-VERSION-Linux.tar.gz; lintian must
#     find nothing in the .deb, info tags included;
#   tolvex-VERSION-win64.zip, whose tolvex.exe may need no DLL beyond
#     Windows' own.
# Each package holds the schema of the configuration file as the source
# tree does (the .deb in /usr/share/tolvex/).
# The man page must pass mandoc -Tlint and groff -ww and fit 80 columns,
# and the README in each package may link only to what that package holds.
# The .deb is installed (as root, with no tolvex package there already;
# otherwise unpacked), after any other apt at work has finished, and the
# zip unpacked; the tolvex of each, the zip's under Wine, must print the
# usage and write the template when run with --help in an empty directory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fail() { echo "package check: $*" >&2; exit 1; }

bash "$root/scripts/setup.sh" --package --windows

# The man page.
man_page="$root/doc/tolvex.1"
problems="$(mandoc -Tlint "$man_page" 2>&1; groff -ww -z -man "$man_page" 2>&1)"
[ -z "$problems" ] || fail "the man page:"$'\n'"$problems"
wide="$(MANWIDTH=80 man -l "$man_page" 2>/dev/null | awk 'length > 80')"
[ -z "$wide" ] || fail "man page lines wider than 80 columns:"$'\n'"$wide"

# The packages generator $2 made in directory $1, one a line.
made_by() {
  local list="$1/packages-$2.txt"
  [ -s "$list" ] || fail "$list is missing: run the workflow that makes it"
  cat "$list"
}
deb="$(made_by "$root/build-release" DEB)"
tgz="$(made_by "$root/build-release" TGZ)"
zip="$(made_by "$root/build-release-windows" ZIP)"
ls -l "$deb" "$tgz" "$zip"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb"
tags="$(lintian -I -E --pedantic --fail-on error,warning,info,pedantic \
  "$deb" 2>/dev/null)" || fail "lintian:"$'\n'"$tags"
[ -z "$tags" ] || fail "lintian:"$'\n'"$tags"
echo "lintian: nothing to report on $(basename "$deb") (info and pedantic tags included)"

check="$(mktemp -d)"
# apt-get installs and removes the .deb rather than dpkg, since it waits
# for another apt's lock (unattended upgrades on a fresh machine) where
# dpkg fails at once. It waits for the dpkg lock only, not for that of
# the downloaded archives, which it takes even for a local .deb: an
# archives directory of its own, where only the .deb is copied (as root:
# the sandbox's user cannot reach this directory), takes the place of the
# shared one. What it says is shown only when it fails.
mkdir -p "$check/apt-archives/partial"
apt_get() {  # apt_get ARGUMENT...
  DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=600 \
    -o "Dir::Cache::Archives=$check/apt-archives/" \
    -o APT::Sandbox::User=root "$@" >"$check/apt.log" 2>&1 ||
    fail "apt-get $*:"$'\n'"$(cat "$check/apt.log")"
}
installed=no
wine_started=no
cleanup() {
  [ "$wine_started" = yes ] && stop_wine
  [ "$installed" = yes ] && apt_get remove tolvex
  rm -rf "$check"
}
trap cleanup EXIT
printf 'Usage command as listed below:\ntolvex --help\ntolvex -c <config-file-path>\n' \
  >"$check/expected-out"
printf 'triplet: x64-windows\npackages:\n  []\noutputDir: D:/export\n' \
  >"$check/expected-template"

# Runs COMMAND... --help in an empty directory; the usage must be exact,
# standard error empty and the template written. NAME is for messages.
check_help_run() {  # check_help_run NAME COMMAND...
  local name="$1" run
  shift
  run="$(mktemp -d "$check/run-XXXXXX")"
  mkdir "$run/work"
  (cd "$run/work" && "$@" --help >"$run/out" 2>"$run/err") ||
    fail "$name: tolvex --help failed with status $?"
  cmp -s "$check/expected-out" "$run/out" || fail "$name: wrong usage text"
  [ ! -s "$run/err" ] || fail "$name: unexpected diagnostics: $(cat "$run/err")"
  cmp -s "$check/expected-template" "$run/work/export-config.yaml" ||
    fail "$name: wrong template"
  echo "package check: $name, and tolvex --help runs from it"
}

# Every link of a package's README that is not to a web page or to one
# of its own headings must reach a file the package holds beside it.
check_readme_links() {  # check_readme_links NAME DIRECTORY
  local name="$1" dir="$2" target missing=""
  [ -f "$dir/README.md" ] || fail "$name holds no README.md in $dir"
  while IFS= read -r target; do
    [ -e "$dir/${target%%#*}" ] || missing+=" $target"
  done < <(grep -o '\]([^)]*)' "$dir/README.md" | sed 's/^](//; s/)$//' |
    grep -v -E '^(#|[a-z]+://)' || true)
  [ -z "$missing" ] ||
    fail "$name: its README links to what it does not hold:$missing"
  echo "package check: $name, every link of its README holds"
}

# The .deb is installed only where that disturbs nothing: as root, and
# with no tolvex package there already. It is removed again however the
# check ends.
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W tolvex >/dev/null 2>&1; then
  installed=yes
  apt_get install "$deb"
  man -w tolvex >/dev/null
  check_help_run "$(basename "$deb") installed" /usr/bin/tolvex
else
  dpkg-deb -x "$deb" "$check/deb"
  check_help_run "$(basename "$deb") unpacked" "$check/deb/usr/bin/tolvex"
fi

mkdir "$check/deb-files" "$check/tar"
dpkg-deb -x "$deb" "$check/deb-files"
check_readme_links "$(basename "$deb")" "$check/deb-files/usr/share/doc/tolvex"
tar -xzf "$tgz" -C "$check/tar"
check_readme_links "$(basename "$tgz")" \
  "$check/tar/$(basename "$tgz" .tar.gz)/share/doc/tolvex"

unzip -q "$zip" -d "$check/zip"
folder="$check/zip/$(basename "$zip" .zip)"
check_readme_links "$(basename "$zip")" "$folder"
for file in tolvex.exe LICENSE third-party-notices.txt README.md \
    tolvex-config.schema.json; do
  [ -f "$folder/$file" ] || fail "$(basename "$zip") holds no $file"
done

# The schema as the source tree holds it, where each package puts it.
check_schema() {  # check_schema NAME PATH
  cmp -s "$root/doc/tolvex-config.schema.json" "$2" ||
    fail "$1 holds no tolvex-config.schema.json as doc/ has it (at $2)"
  echo "package check: $1, the schema at ${2#"$check"/*/}"
}
check_schema "$(basename "$deb")" \
  "$check/deb-files/usr/share/tolvex/tolvex-config.schema.json"
check_schema "$(basename "$tgz")" \
  "$check/tar/$(basename "$tgz" .tar.gz)/share/tolvex/tolvex-config.schema.json"
check_schema "$(basename "$zip")" "$folder/tolvex-config.schema.json"
dlls="$(x86_64-w64-mingw32-objdump -p "$folder/tolvex.exe" |
  sed -n 's/^\s*DLL Name: //p' | sort -f)"
foreign="$(grep -v -i -x -E 'kernel32\.dll|msvcrt\.dll|advapi32\.dll' \
  <<<"$dlls" || true)"
[ -z "$foreign" ] || fail "tolvex.exe needs DLLs beyond Windows' own: $foreign"
echo "package check: tolvex.exe needs only $(tr '\n' ' ' <<<"$dlls")"
# shellcheck source=scripts/wine.sh
source "$root/scripts/wine.sh"
wine_started=yes
start_wine "$root/build-wine"
check_help_run "$(basename "$zip") unpacked, under Wine" wine "$folder/tolvex.exe"
