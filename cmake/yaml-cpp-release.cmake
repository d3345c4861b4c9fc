# The initial cache (cmake -C) for the yaml-cpp that the release packages
# link in, built by scripts/dependencies.sh release: compiled as tolvex's own
# release code is (cmake/build-flags.cmake), so that link-time
# optimisation and the dropping of unused sections reach into it, and
# hardened alike.
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW CACHE STRING "")
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON CACHE BOOL "")
set(CMAKE_POSITION_INDEPENDENT_CODE ON CACHE BOOL "")
set(CMAKE_CXX_FLAGS "-ffunction-sections -fdata-sections -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security"
    CACHE STRING "")
