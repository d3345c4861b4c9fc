# Copies one header, and while it builds makes the folder that
# TOLVEX_TEST_MAKE_FOLDER names (passed through VCPKG_KEEP_ENV_VARS), with
# a file in it: a user's folder that appears during the install.
set(VCPKG_BUILD_TYPE release)
if(DEFINED ENV{TOLVEX_TEST_MAKE_FOLDER})
  file(WRITE "$ENV{TOLVEX_TEST_MAKE_FOLDER}/report.txt" "made during the install\n")
endif()
file(INSTALL "${CMAKE_CURRENT_LIST_DIR}/tolvex-demo-m.h"
     DESTINATION "${CURRENT_PACKAGES_DIR}/include")
file(WRITE "${CURRENT_PACKAGES_DIR}/share/tolvex-demo-m/copyright"
     "Part of tolvex's tests.\n")
