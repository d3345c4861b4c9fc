#ifndef TOLVEX_EXPORT_RESPONSE_FILE_H_
#define TOLVEX_EXPORT_RESPONSE_FILE_H_

#include <string>
#include <vector>

// vcpkg replaces an argument "@PATH" by the lines of that file, one
// argument a line (it trims blanks from each line and drops empty ones).
// That carries package lists too long for a command line.

// The file's content: each argument followed by a line end.
std::string response_file_text(const std::vector<std::string>& arguments);

// Index of the first argument that a response file cannot carry (it holds
// a line break, which would split it), or -1 when all of them fit.
int find_multiline_argument(const std::vector<std::string>& arguments);

// Why `operands`, which follow `option_count` other arguments, cannot go
// into a response file, or "" when they can.
std::string response_file_refusal(const std::vector<std::string>& operands,
                                  size_t option_count);

#endif  // TOLVEX_EXPORT_RESPONSE_FILE_H_
