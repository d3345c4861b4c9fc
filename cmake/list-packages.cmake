# Run by CPack after each generator: appends the packages it made to
# packages.txt beside them, one path a line. (CPACK_PACKAGE_FILES names
# them where they are made, before they are moved to the directory.)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  file(APPEND "${CPACK_PACKAGE_DIRECTORY}/packages.txt"
       "${CPACK_PACKAGE_DIRECTORY}/${name}\n")
endforeach()
