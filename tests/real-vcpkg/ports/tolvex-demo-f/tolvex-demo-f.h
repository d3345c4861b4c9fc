// A header for the tests that run tolvex against a real vcpkg.
#define TOLVEX_DEMO_F 1
