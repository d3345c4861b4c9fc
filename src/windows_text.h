#ifndef TOLVEX_WINDOWS_TEXT_H_
#define TOLVEX_WINDOWS_TEXT_H_

#include <string>

// The program's text is UTF-8 bytes; Windows' own interfaces are UTF-16.
// Returns false for bytes that are not valid UTF-8, which Windows could
// only pass on altered: `utf16` then holds the text with U+FFFD in place
// of each piece that is not, as a console is to show it.
bool to_utf16(const std::string& utf8, std::wstring* utf16);
std::string to_utf8(const std::wstring& utf16);

// The system's text for an error code from GetLastError().
std::string windows_error_text(unsigned long error);

#endif  // TOLVEX_WINDOWS_TEXT_H_
