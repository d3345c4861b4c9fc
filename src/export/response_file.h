#ifndef TOLVEX_EXPORT_RESPONSE_FILE_H_
#define TOLVEX_EXPORT_RESPONSE_FILE_H_

#include <string>
#include <vector>

// vcpkg replaces an argument "@PATH" by the lines of that file, one
// argument a line (it trims blanks from each line and drops empty ones).
// That carries package lists too long for a command line; the reader
// lets no line break into a package, so each one stays one line.

// The file's content: each argument followed by a line end.
std::string response_file_text(const std::vector<std::string>& arguments);

#endif  // TOLVEX_EXPORT_RESPONSE_FILE_H_
