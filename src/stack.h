#ifndef TOLVEX_STACK_H_
#define TOLVEX_STACK_H_

#include <cstddef>

// How many more bytes the stack of this thread can take below the
// caller's frame, as the system limits it (POSIX: "ulimit -s"); 0 when
// that cannot be told. A reading of the file that nests a level of the
// library's for each level of the file stops before it runs out.
size_t stack_room();

#endif  // TOLVEX_STACK_H_
