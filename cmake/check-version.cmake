# cmake -DVERSION=X.Y.Z -DSOURCE_DIR=... -P check-version.cmake
# The version is written once, in project(); the files that cannot take
# it from there must say the same, or this fails naming them.
set(expected
  "doc/tolvex.1|\"tolvex ${VERSION}\""
  "src/tolvex.manifest|name=\"tolvex\" version=\"${VERSION}.0\""
  "vcpkg.json|\"version-string\": \"${VERSION}\""
  # What "tolvex --version" prints, in the examples.
  "doc/tolvex.1|tolvex \\-\\-version\ntolvex ${VERSION}\n"
  "README.md|tolvex --version\n  tolvex ${VERSION}\n")
set(wrong "")
foreach(entry IN LISTS expected)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  list(GET entry 1 text)
  file(READ "${SOURCE_DIR}/${file}" content)
  string(FIND "${content}" "${text}" found)
  if(found EQUAL -1)
    list(APPEND wrong "${file} does not hold ${text}")
  endif()
endforeach()
# The package names the README gives.
file(READ "${SOURCE_DIR}/README.md" readme)
string(REGEX MATCHALL "tolvex[-_][0-9]+\\.[0-9]+\\.[0-9]+" named "${readme}")
foreach(name IN LISTS named)
  if(NOT name MATCHES "[-_]${VERSION}$")
    list(APPEND wrong "README.md names ${name}")
  endif()
endforeach()
if(wrong)
  string(REPLACE ";" "\n  " wrong "${wrong}")
  message(FATAL_ERROR "The version is ${VERSION} (CMakeLists.txt), but\n  ${wrong}")
endif()
message(STATUS "version ${VERSION}: the man page, the manifest, vcpkg.json and the README agree")
