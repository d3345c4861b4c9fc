#ifndef TOLVEX_WRITE_ALL_POSIX_H_
#define TOLVEX_WRITE_ALL_POSIX_H_

#include <string>

// Writes all of `bytes` to `fd`, retrying short and interrupted writes.
// Returns 0 or the errno of the failed write.
int write_all(int fd, const std::string& bytes);

#endif  // TOLVEX_WRITE_ALL_POSIX_H_
