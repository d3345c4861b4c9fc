#ifndef TOLVEX_CONSOLE_H_
#define TOLVEX_CONSOLE_H_

#include <string>

// Sets up the standard streams so that a failed write is seen as an error
// return rather than ending the process, and bytes pass unchanged.
void prepare_standard_streams();

// Writes `line` and a line end to standard output and flushes at once.
// On failure reports the write error on standard error and returns false;
// the caller then writes nothing more to standard output.
bool print_line(const std::string& line);

// Writes "tolvex: " and `message` as one line on standard error.
void report(const std::string& message);

#endif  // TOLVEX_CONSOLE_H_
