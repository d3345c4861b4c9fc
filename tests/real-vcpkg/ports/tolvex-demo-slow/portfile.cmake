# Says that its build runs, then takes a while, in a process of its own,
# as a real build's compiler does; a test stops it before it ends.
set(VCPKG_BUILD_TYPE release)
file(WRITE "${CURRENT_BUILDTREES_DIR}/building" "")
execute_process(COMMAND sleep 30)
file(WRITE "${CURRENT_PACKAGES_DIR}/share/tolvex-demo-slow/copyright"
     "Part of tolvex's tests.\n")
