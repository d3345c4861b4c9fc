#ifndef TOLVEX_CONSOLE_H_
#define TOLVEX_CONSOLE_H_

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// Sets up the standard streams so that a failed write is seen as an error
// return rather than ending the process, and bytes pass unchanged.
void prepare_standard_streams();

// Whether standard input is a terminal (on Windows, a console), where
// reading would wait on whoever sits at it rather than on a pipe or file.
bool standard_input_is_terminal();

// Writes `bytes` (UTF-8 text) to `stream` and flushes it: byte for byte
// to a file or a pipe; on Windows, to a console as Unicode text, which
// shows every character whatever the console's code page. Returns "" or
// why the write failed.
std::string write_to_stream(std::FILE* stream, const std::string& bytes);

// Writes `line` and a line end to standard output and flushes at once.
// On failure reports the write error on standard error and returns false;
// the caller then writes nothing more to standard output.
bool print_line(const std::string& line);

// Writes "tolvex: " and `message` as one line on standard error, with any
// control character in it escaped.
void report(const std::string& message);

// The same for each of `count` messages, `message(0)` first, written
// together: a file with many warnings takes few writes, and only a few
// of their lines are held at once.
void report_each(size_t count,
                 const std::function<std::string(size_t)>& message);

#endif  // TOLVEX_CONSOLE_H_
