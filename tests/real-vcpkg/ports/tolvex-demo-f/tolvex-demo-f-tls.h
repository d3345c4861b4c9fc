// The header of the feature tls, for the tests that run tolvex against a
// real vcpkg.
#define TOLVEX_DEMO_F_TLS 1
