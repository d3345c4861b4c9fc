# The release packages, made by CPack (the package presets "release" and
# "release-mingw" run it): tolvex_VERSION_ARCH.deb and
# tolvex-VERSION-Linux.tar.gz on Linux, tolvex-VERSION-win64.zip for
# Windows.
set(CPACK_PACKAGE_NAME tolvex)
set(CPACK_PACKAGE_VENDOR "the tolvex developers")
set(CPACK_PACKAGE_CONTACT "${TOLVEX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "export the vcpkg packages that a YAML file names")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
endif()

# Which components go into which package: a .deb carries its licences in
# Debian's copyright file, the archives carry LICENSE and the notices.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-per-generator.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "\
set(tolvex_build \"${PROJECT_BINARY_DIR}\")
if(CPACK_GENERATOR STREQUAL \"DEB\")
  set(CPACK_INSTALL_CMAKE_PROJECTS
      \"\${tolvex_build};tolvex;program;/;\${tolvex_build};tolvex;debian;/\")
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS
      \"\${tolvex_build};tolvex;program;/;\${tolvex_build};tolvex;licence;/\")
endif()
")
# Each package made is listed in packages-GENERATOR.txt, so that the
# checks use the ones just made, whatever else lies in the directory.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/list-packages.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOLVEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shown by apt show under the summary (CPack puts that first); lines of
# at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
For developers who use the vcpkg package manager and export the same
packages again and again. A short YAML file names a triplet or several,
an output directory and the packages, and optionally the archive's name
and format (zip, 7-Zip or a plain folder); tolvex shows the vcpkg export
command it composes and runs it, so that the packages end up together in
one archive or folder.
.
vcpkg itself is not part of this package: it must be on PATH, with the
packages installed in classic mode.")
# The dependencies the binary really has (the C library alone when
# linked statically), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
