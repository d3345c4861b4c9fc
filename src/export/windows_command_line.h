#ifndef TOLVEX_EXPORT_WINDOWS_COMMAND_LINE_H_
#define TOLVEX_EXPORT_WINDOWS_COMMAND_LINE_H_

#include <string>
#include <vector>

// Joins `argv` (program first) into one Windows command line that the C
// runtime splits back into exactly these arguments: an argument that is
// empty or holds a blank, tab, line break or double quote is quoted; a
// quote inside is escaped with a backslash, and backslashes are doubled
// where they come before a quote, the closing one included. Pure text
// work, so it is built and tested on every platform.
std::string windows_command_line(const std::vector<std::string>& argv);

#endif  // TOLVEX_EXPORT_WINDOWS_COMMAND_LINE_H_
