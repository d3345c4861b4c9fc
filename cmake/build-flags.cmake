# Compiler and linker flags beyond the defaults: hardening, dropping
# unused code, static linking and link-time optimisation.

set(tolvex_optimised
    "$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>")

if(TOLVEX_HARDENING AND NOT WIN32 AND NOT APPLE AND NOT TOLVEX_SANITIZE
   AND NOT TOLVEX_FUZZ)
  # What dpkg-buildflags gives a Debian package with hardening=+all. The
  # fortified functions need optimisation, and the sanitizers do their
  # own checking, which fortification would get in the way of.
  add_compile_options(
    "$<${tolvex_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    -fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()

# Each function and object in a section of its own, so that the linker
# drops what nothing calls: most of yaml-cpp's emitter and of the C++
# runtime when they are linked in.
if(NOT WIN32 AND NOT APPLE)
  add_compile_options("$<${tolvex_optimised}:-ffunction-sections;-fdata-sections>")
  add_link_options("$<${tolvex_optimised}:-Wl,--gc-sections>")
endif()

# Links the archive of the yaml-cpp that find_package found, never one of
# another install, and the C++ runtime. On Linux the C library stays
# shared, as Debian wants it.
macro(tolvex_link_statically)
  get_target_property(tolvex_yaml_cpp_type ${TOLVEX_YAML_CPP} TYPE)
  if(NOT tolvex_yaml_cpp_type STREQUAL "STATIC_LIBRARY")
    # Debian's package config names only the shared library; its archive
    # lies beside it.
    get_target_property(tolvex_yaml_cpp_shared ${TOLVEX_YAML_CPP} LOCATION)
    get_filename_component(tolvex_yaml_cpp_dir "${tolvex_yaml_cpp_shared}"
                           DIRECTORY)
    set(tolvex_yaml_cpp_archive
        "${tolvex_yaml_cpp_dir}/${CMAKE_STATIC_LIBRARY_PREFIX}yaml-cpp${CMAKE_STATIC_LIBRARY_SUFFIX}")
    if(NOT EXISTS "${tolvex_yaml_cpp_archive}")
      message(FATAL_ERROR
        "TOLVEX_STATIC: the yaml-cpp found (${tolvex_yaml_cpp_shared}) has "
        "no archive beside it (${tolvex_yaml_cpp_archive}): install that "
        "yaml-cpp's static library, or configure with TOLVEX_STATIC=OFF")
    endif()
    get_target_property(tolvex_yaml_cpp_include ${TOLVEX_YAML_CPP}
                        INTERFACE_INCLUDE_DIRECTORIES)
    add_library(tolvex_yaml_cpp_static STATIC IMPORTED)
    set_target_properties(tolvex_yaml_cpp_static PROPERTIES
      IMPORTED_LOCATION "${tolvex_yaml_cpp_archive}"
      INTERFACE_INCLUDE_DIRECTORIES "${tolvex_yaml_cpp_include}")
    set(TOLVEX_YAML_CPP tolvex_yaml_cpp_static)
  endif()
  if(MSVC)
    # The static C runtime is chosen by CMAKE_MSVC_RUNTIME_LIBRARY (the
    # windows-msvc preset sets it).
  elseif(WIN32)
    add_link_options(-static)
  else()
    add_link_options(-static-libstdc++ -static-libgcc)
  endif()
endmacro()

function(tolvex_link_time_optimisation)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT supported OUTPUT reason LANGUAGES CXX)
  if(NOT supported)
    message(FATAL_ERROR "TOLVEX_LTO: not supported here: ${reason}")
  endif()
  set_target_properties(${ARGN} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
endfunction()
