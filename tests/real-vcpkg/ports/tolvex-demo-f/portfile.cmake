# Copies one header, and a second one with the feature tls.
set(VCPKG_BUILD_TYPE release)
file(INSTALL "${CMAKE_CURRENT_LIST_DIR}/tolvex-demo-f.h"
     DESTINATION "${CURRENT_PACKAGES_DIR}/include")
if("tls" IN_LIST FEATURES)
  file(INSTALL "${CMAKE_CURRENT_LIST_DIR}/tolvex-demo-f-tls.h"
       DESTINATION "${CURRENT_PACKAGES_DIR}/include")
endif()
file(WRITE "${CURRENT_PACKAGES_DIR}/share/tolvex-demo-f/copyright"
     "Part of tolvex's tests.\n")
