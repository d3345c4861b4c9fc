#ifndef TOLVEX_DEMO_C_H_
#define TOLVEX_DEMO_C_H_
// A port of tolvex's tests; it holds nothing else.
#endif
