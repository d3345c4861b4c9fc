#ifndef TOLVEX_CONFIG_READ_FILE_H_
#define TOLVEX_CONFIG_READ_FILE_H_

#include <string>

// Reads the whole file at `path` (UTF-8 text, as on the command line)
// into `bytes`, unchanged: no line-end translation, and a Ctrl-Z byte is
// a byte like any other. A directory is refused with EISDIR. Returns 0 or
// the errno value that says why the file cannot be read.
int read_whole_file(const std::string& path, std::string* bytes);

#endif  // TOLVEX_CONFIG_READ_FILE_H_
