#ifndef TOLVEX_WINDOWS_TEXT_H_
#define TOLVEX_WINDOWS_TEXT_H_

#include <string>

// The program's text is UTF-8 bytes; Windows' own interfaces are UTF-16.
// Returns false for bytes that are not valid UTF-8, which Windows could
// only pass on altered: `utf16` then holds the text with U+FFFD in place
// of each piece that is not, as a console is to show it.
bool to_utf16(const std::string& utf8, std::wstring* utf16);
std::string to_utf8(const std::wstring& utf16);

// A path as Windows holds it need not be valid UTF-16: NTFS takes any
// 16-bit units in a name, an unpaired surrogate too, which to_utf8 could
// only turn into U+FFFD and so into another name. These keep each such
// unit as the three bytes UTF-8 would give its value (the encoding known
// as WTF-8), which is plain UTF-8 for every valid path; path_to_utf16
// gives back the same units, and is false only for bytes that neither
// could hold.
std::string path_to_utf8(const std::wstring& utf16);
bool path_to_utf16(const std::string& utf8, std::wstring* utf16);

// The system's text for an error code from GetLastError(). Some texts
// name what failed by the insert "%1" ("%1 is not a valid Win32
// application"): `insert`, when given, takes its place.
std::string windows_error_text(unsigned long error);
std::string windows_error_text(unsigned long error, const std::string& insert);

// `text` with each "%1" (not followed by another digit) replaced by
// `insert`; every other "%" sequence is kept as it is.
std::string fill_first_insert(const std::string& text,
                              const std::string& insert);

#endif  // TOLVEX_WINDOWS_TEXT_H_
