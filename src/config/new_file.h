#ifndef TOLVEX_CONFIG_NEW_FILE_H_
#define TOLVEX_CONFIG_NEW_FILE_H_

#include <string>

// Creates `path` exclusively and writes `bytes` to it unchanged (no line
// end translation). Fails with EEXIST if anything of that name exists,
// a dangling symbolic link included, so a link can never redirect the
// write. A file that could not be written completely is removed again.
// Returns 0 on success, otherwise an errno value.
int write_new_file(const std::string& path, const std::string& bytes);

#endif  // TOLVEX_CONFIG_NEW_FILE_H_
