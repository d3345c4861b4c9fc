# shellcheck shell=bash
# What more than one benchmark does; sourced, with $root set to the
# repository.
: "${root:?}"

# Builds this tree's tolvex as the release packages build it (the preset
# "release": static, link-time optimisation of tolvex and of the yaml-cpp
# of scripts/dependencies.sh release), into build-release/.
build_release_tree() {
  bash "$root/scripts/dependencies.sh" release
  (cd "$root" && cmake --preset release &&
    cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}") >/dev/null
}

# Builds the tolvex of the git revision REVISION as the release build is
# built, against the same yaml-cpp, in DIRECTORY: from git archive, so
# that nothing in the repository changes, and with the options written
# out, so that a revision older than the presets builds too. The binary
# is DIRECTORY/build/tolvex.
#   build_release_revision REVISION DIRECTORY
build_release_revision() {
  local revision="$1" directory="$2"
  bash "$root/scripts/dependencies.sh" release
  rm -rf "$directory"
  mkdir -p "$directory/src"
  git -C "$root" archive "$revision" | tar -x -C "$directory/src"
  cmake -S "$directory/src" -B "$directory/build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DTOLVEX_STATIC=ON -DTOLVEX_LTO=ON \
    -DCMAKE_PREFIX_PATH="$root/build-deps/release/prefix" >/dev/null
  cmake --build "$directory/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" >/dev/null
}

# Copies the program SOURCE to DESTINATION stripped, as the packages
# strip it. A copy is what is timed: a file the linker has just written
# starts measurably slower (5-15% here) than the same bytes copied.
timed_copy() {
  rm -f "$2"
  cp "$1" "$2"
  strip --remove-section=.comment --remove-section=.note "$2"
}

# A configuration of COUNT packages for one triplet, and the arguments
# tolvex gives vcpkg for it, one a line.
#   startup_config COUNT > FILE; startup_arguments COUNT > FILE
startup_config() {
  printf 'triplet: x64-linux\noutputDir: /tmp/tolvex-bench\npackages:\n'
  seq 0 $(($1 - 1)) | awk '{ printf "  - package-%06d\n", $1 }'
}
startup_arguments() {
  printf 'export\n--zip\n--output-dir=/tmp/tolvex-bench\n'
  seq 0 $(($1 - 1)) | awk '{ printf "package-%06d:x64-linux\n", $1 }'
}

# The tolvex binaries that a benchmark's arguments name, as stripped
# copies COPIES/tolvex-0, -1, ..., and their labels and origins in the
# arrays `labels` and `binaries`. Each argument is [LABEL=]TOLVEX: a
# tolvex binary, a git revision of this repository (built from git
# archive in OUT/revision-N as the release build is), or "." for this
# tree (built by the preset "release"); none means ".".
#   copy_tolvexes SCRIPT_NAME OUT COPIES [[LABEL=]TOLVEX...]
copy_tolvexes() {
  local script="$1" built="$2" copies="$3"
  shift 3
  [ $# -gt 0 ] || set -- .
  labels=()
  binaries=()
  local argument label what index copy
  for argument in "$@"; do
    label="$argument"
    what="$argument"
    if [[ "$argument" == *=* ]]; then
      label="${argument%%=*}"
      what="${argument#*=}"
    fi
    index=${#labels[@]}
    copy="$copies/tolvex-$index"
    if [ "$what" = . ]; then
      [ "$label" = . ] && label="this tree"
      build_release_tree
      timed_copy "$root/build-release/tolvex" "$copy"
      what="$root (preset release)"
    elif [ -f "$what" ]; then
      timed_copy "$what" "$copy"
      what="$(realpath "$what")"
    elif git -C "$root" rev-parse --verify --quiet "$what^{commit}" >/dev/null; then
      build_release_revision "$what" "$built/revision-$index"
      timed_copy "$built/revision-$index/build/tolvex" "$copy"
      what="revision $(git -C "$root" rev-parse --short "$what^{commit}") ($what)"
    else
      echo "$script: $what is neither a file nor a revision" >&2
      exit 2
    fi
    labels+=("$label")
    binaries+=("$what")
  done
}
