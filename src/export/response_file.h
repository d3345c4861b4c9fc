#ifndef TOLVEX_EXPORT_RESPONSE_FILE_H_
#define TOLVEX_EXPORT_RESPONSE_FILE_H_

#include <string>
#include <vector>

// vcpkg replaces an argument "@PATH" by the lines of that file, one
// argument per line, taken verbatim. That carries package lists too long
// for a command line.

// The file's content: each argument followed by a line end.
std::string response_file_text(const std::vector<std::string>& arguments);

// Index of the first argument that a response file cannot carry (it holds
// a line break, which would split it), or -1 when all of them fit.
int find_multiline_argument(const std::vector<std::string>& arguments);

// Creates a new file that only this user can read, in the system's
// temporary directory, holding `bytes`. Sets `path` and returns "" on
// success, otherwise the reason it failed.
std::string create_private_temp_file(const std::string& bytes,
                                     std::string* path);

void remove_temp_file(const std::string& path);

#endif  // TOLVEX_EXPORT_RESPONSE_FILE_H_
