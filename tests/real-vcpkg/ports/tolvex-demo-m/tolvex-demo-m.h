#ifndef TOLVEX_DEMO_M_H_
#define TOLVEX_DEMO_M_H_
// A port of tolvex's tests; it holds nothing else.
#endif
