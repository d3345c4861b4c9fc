#ifndef TOLVEX_CONFIG_TEXT_ENCODING_H_
#define TOLVEX_CONFIG_TEXT_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

// A configuration file may be written in UTF-8, UTF-16 or UTF-32 (what
// Windows PowerShell 5.1's ">" and Notepad's "Unicode" write), with or
// without a byte order mark. yaml-cpp tells them apart by their first
// bytes and reads each as UTF-8; tolvex converts the file the same way
// once, before anything reads it, so that every position, message and
// check is the one the UTF-8 file would give.

// The file in UTF-8, whatever its encoding: the text that is parsed,
// and that the library's marks count bytes in.
struct SourceText {
  std::string text;
  size_t start = 0;  // the first byte after a byte order mark
};

// `bytes` in UTF-8: UTF-8 as it is; UTF-16 or UTF-32 converted, after a
// UTF-8 byte order mark so that the library reads the result as UTF-8
// too. A unit that is no character (a surrogate without its pair, one
// past U+10FFFF, bytes cut short at the end) stops the conversion: `fault`
// then says what it is, and the text holds what came before it, so that
// its end is the place of the fault.
struct DecodedText {
  SourceText source;
  std::string fault;
};

DecodedText utf8_text_of(std::string bytes);

// Where the first byte of `text` is that begins no well-formed UTF-8
// sequence (a shortest one, of a character up to U+10FFFF that is no
// surrogate), or npos.
size_t invalid_utf8_at(std::string_view text);

// `text` with each byte of a sequence that is no UTF-8 written as \xHH.
std::string escape_invalid_utf8(std::string_view text);

// The length of the UTF-8 sequence at `at`, or 1 for a byte that begins
// none: a character, as an editor counts columns.
size_t character_size(std::string_view text, size_t at);

#endif  // TOLVEX_CONFIG_TEXT_ENCODING_H_
