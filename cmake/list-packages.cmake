# Run by CPack after each generator: writes the packages it made, one
# path a line, to packages-GENERATOR.txt beside them, so that the checks
# take the ones just made, whatever else lies in the directory.
# (CPACK_PACKAGE_FILES names them where they are made, before they are
# moved to the directory.)
set(list "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  string(APPEND list "${CPACK_PACKAGE_DIRECTORY}/${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/packages-${CPACK_GENERATOR}.txt"
     "${list}")
