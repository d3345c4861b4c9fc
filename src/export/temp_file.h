#ifndef TOLVEX_EXPORT_TEMP_FILE_H_
#define TOLVEX_EXPORT_TEMP_FILE_H_

#include <string>

// Creates a new file that only this user can read, in the system's
// temporary directory, holding `bytes`, and sets `path`. On POSIX the
// file also stays open, read-write and positioned at its start, in
// `descriptor` (close-on-exec), so that it can be passed on after its
// name is removed; on Windows `descriptor` is -1 and the file is closed.
// Returns "" on success, otherwise the reason it failed.
std::string create_private_temp_file(const std::string& bytes,
                                     std::string* path, int* descriptor);

void remove_temp_file(const std::string& path);

#endif  // TOLVEX_EXPORT_TEMP_FILE_H_
