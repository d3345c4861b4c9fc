#ifndef TOLVEX_WINDOWS_CONSOLE_H_
#define TOLVEX_WINDOWS_CONSOLE_H_

#include <string>

// Bytes written to a Windows console with WriteFile are read in its
// output code page (437, 850, 866, ...), whatever the program's own, so
// UTF-8 text outside ASCII comes out garbled. Text for a console is
// therefore written as UTF-16 with WriteConsoleW; the console's code page
// is left as it is, since a change would outlast this process.

// Whether `handle` (a HANDLE) is a console rather than a file or pipe.
bool is_console(void* handle);

// Where the piece of `text` that starts at `start` ends when a piece
// holds at most `most` (2 or more) units: never between the two halves
// of a surrogate pair.
size_t console_piece_end(const std::wstring& text, size_t start,
                         size_t most);

#endif  // TOLVEX_WINDOWS_CONSOLE_H_
