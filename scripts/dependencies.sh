#!/usr/bin/env bash
# Builds the libraries a variant of CMakePresets.json links against and
# no Debian package holds in that form, into build-deps/VARIANT/prefix,
# where its preset looks for them:
#   release  a static yaml-cpp compiled as the release build compiles
#            tolvex (cmake/yaml-cpp-release.cmake), so that link-time
#            optimisation and the dropping of unused sections reach it
#   fuzz     a static yaml-cpp built by clang with the fuzzer's
#            instrumentation and sanitizers
#   mingw    a static yaml-cpp and GoogleTest for Windows (mingw-w64),
#            for the Windows build, its tests and the release zip, and
#            Debian's header-only nlohmann-json beside them
# Everything comes from Debian's own sources: yaml-cpp from its source
# package, of the release of the libyaml-cpp-dev installed here (fetched
# once, with apt-get source, into build-deps/source/), GoogleTest from
# /usr/src/googletest. A library already built with the same options is
# left as it is. Progress goes to standard error.
#   dependencies.sh VARIANT...
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/build-deps"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# Prints the directory of Debian's yaml-cpp source, with Debian's
# patches applied, fetching it first if it is not there.
yaml_cpp_source() {
  local work="$deps/source"
  if [ -f "$work/yaml-cpp/CMakeLists.txt" ]; then
    echo "$work/yaml-cpp"
    return
  fi
  # apt-get source needs deb-src entries. They are made from the
  # machine's own deb entries, into a sources file and lists directory of
  # our own, so the system's package lists are left as they are.
  local apt="$work/apt"
  rm -rf "$apt" "$work/download"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" \
    "$apt/cache/archives/partial" "$work/download"
  : >"$apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb\s/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  fi
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$file" \
      >"$apt/sources.list.d/$(basename "$file")"
  done
  local apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list"
                     -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                     -o "Dir::State::Lists=$apt/lists"
                     -o "Dir::Cache=$apt/cache")
  apt-get "${apt_options[@]}" update >&2
  local version
  version="$(dpkg-query -W -f='${source:Version}' libyaml-cpp-dev 2>/dev/null ||
    true)"
  (cd "$work/download" &&
    apt-get "${apt_options[@]}" source --download-only \
      "yaml-cpp${version:+=$version}" >&2)
  dpkg-source -x "$work/download"/yaml-cpp_*.dsc "$work/yaml-cpp" >&2
  echo "$work/yaml-cpp"
}

# Builds the CMake project in SOURCE with the options given and installs
# it into PREFIX, unless the stamp NAME there says it was built so.
#   build_into PREFIX NAME SOURCE [CMAKE_OPTION...]
build_into() {
  local prefix="$1" name="$2" source="$3"
  shift 3
  local options=(-DCMAKE_BUILD_TYPE=Release "$@")
  local stamp="$prefix/.$name-options"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${options[*]}" ]; then
    return
  fi
  local build="$prefix/../build-$name"
  rm -rf "$build"
  cmake -S "$source" -B "$build" -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]}" >&2
  cmake --build "$build" -j "$jobs" >&2
  cmake --install "$build" >&2
  printf '%s' "${options[*]}" >"$stamp"
}

# Builds a static yaml-cpp into PREFIX with the CMake options given.
yaml_cpp_into() {  # yaml_cpp_into PREFIX [CMAKE_OPTION...]
  local prefix="$1"
  shift
  build_into "$prefix" yaml-cpp "$(yaml_cpp_source)" \
    -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
    -DYAML_BUILD_SHARED_LIBS=OFF "$@"
}

# Puts Debian's nlohmann-json, which is header-only and the same for
# every target, into PREFIX: its headers and its CMake package, which
# finds them beside itself. A cross build then finds it there, without
# the rest of /usr/include.
nlohmann_json_into() {  # nlohmann_json_into PREFIX
  local prefix="$1" version
  local stamp="$prefix/.nlohmann-json-version"
  version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
    return
  fi
  rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -R /usr/include/nlohmann "$prefix/include/"
  cp -R /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  printf '%s' "$version" >"$stamp"
}

[ $# -gt 0 ] || { echo "dependencies: name a variant: release fuzz mingw" >&2; exit 2; }
for variant in "$@"; do
  prefix="$deps/$variant/prefix"
  case "$variant" in
    release)
      yaml_cpp_into "$prefix" -C "$root/cmake/yaml-cpp-release.cmake" ;;
    fuzz)
      yaml_cpp_into "$prefix" -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ \
        "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer -g" ;;
    mingw)
      toolchain="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64-x86_64.cmake"
      yaml_cpp_into "$prefix" "$toolchain"
      build_into "$prefix" googletest /usr/src/googletest "$toolchain" \
        -DBUILD_GMOCK=OFF
      nlohmann_json_into "$prefix" ;;
    *)
      echo "dependencies: unknown variant $variant (known: release fuzz mingw)" >&2
      exit 2 ;;
  esac
done
