# What `cmake --install` and the packages put where. Components:
#   program  tolvex, the man page, the README and the configuration
#            file's schema
#   licence  LICENSE and the notices of what the program links in
#   debian   the copyright file and changelog a .deb carries instead of
#            the licence files (installed only when asked for by name)
include(GNUInstallDirs)

if(WIN32)
  # A zip to unpack anywhere: everything side by side.
  set(tolvex_bin_dir .)
  set(tolvex_doc_dir .)
  set(tolvex_data_dir .)
else()
  set(tolvex_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(tolvex_doc_dir ${CMAKE_INSTALL_DOCDIR})
  set(tolvex_data_dir ${CMAKE_INSTALL_DATADIR}/tolvex)
endif()

install(TARGETS tolvex RUNTIME DESTINATION ${tolvex_bin_dir} COMPONENT program)
if(NOT WIN32)
  # A stripped install (--strip, and the packages) also drops what
  # Debian's dh_strip drops: the compilers' names and versions.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
        --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${tolvex_bin_dir}/tolvex\")
    endif()" COMPONENT program)
endif()
install(FILES README.md DESTINATION ${tolvex_doc_dir} COMPONENT program)
# The schema of the configuration file, for an editor to be pointed at.
install(FILES doc/tolvex-config.schema.json DESTINATION ${tolvex_data_dir}
        COMPONENT program)
install(FILES LICENSE doc/third-party-notices.txt
        DESTINATION ${tolvex_doc_dir} COMPONENT licence)

# gzip -9n, as Debian installs man pages and changelogs: no name or time
# stamp inside, so the same text always gives the same bytes. Redone
# whenever the text changes, since configure_file makes CMake rerun then.
function(tolvex_gzip source copy)
  find_program(TOLVEX_GZIP gzip)
  if(NOT TOLVEX_GZIP)
    message(FATAL_ERROR "gzip is needed to install the man page")
  endif()
  configure_file(${source} ${copy} ${ARGN})
  execute_process(COMMAND ${TOLVEX_GZIP} -9nkf ${copy}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip -9nkf ${copy} failed")
  endif()
endfunction()

if(NOT WIN32)
  tolvex_gzip(doc/tolvex.1 ${PROJECT_BINARY_DIR}/doc/tolvex.1 COPYONLY)
  install(FILES ${PROJECT_BINARY_DIR}/doc/tolvex.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

  # The packager who builds the .deb names themselves here.
  set(TOLVEX_PACKAGE_MAINTAINER
      "Unnamed Packager <set-TOLVEX_PACKAGE_MAINTAINER@tolvex.invalid>"
      CACHE STRING "The .deb's Maintainer and changelog signer, NAME <ADDRESS>")
  tolvex_gzip(cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog
              @ONLY)
  install(FILES cmake/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()
