#ifndef TOLVEX_DEMO_WITH_DEPS_H_
#define TOLVEX_DEMO_WITH_DEPS_H_
// A port of tolvex's tests that needs tolvex-demo-a and tolvex-demo-f[tls].
#endif
