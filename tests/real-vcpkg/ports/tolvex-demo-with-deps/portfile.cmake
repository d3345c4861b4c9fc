# Copies one header: installs in well under a second, downloads nothing.
set(VCPKG_BUILD_TYPE release)
file(INSTALL "${CMAKE_CURRENT_LIST_DIR}/tolvex-demo-with-deps.h"
     DESTINATION "${CURRENT_PACKAGES_DIR}/include")
file(WRITE "${CURRENT_PACKAGES_DIR}/share/tolvex-demo-with-deps/copyright"
     "Part of tolvex's tests.\n")
