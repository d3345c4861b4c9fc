#include "config/text_encoding.h"

#include <cstdio>
#include <utility>

namespace {

enum class Encoding { kUtf8, kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be };

struct Detected {
  Encoding encoding;
  size_t start;  // the bytes of a byte order mark, which are not text
};

// yaml-cpp's rules, from the first four bytes: a byte order mark, or the
// zero bytes that ASCII text has in UTF-16 or UTF-32. Anything else is
// UTF-8. A byte past the end reads as -1.
Detected detect(const std::string& bytes) {
  auto at = [&bytes](size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1;
  };
  // What the library counts as an ASCII byte here: any but these.
  auto ascii = [](int b) {
    return b > 0 && b < 0xff && b != 0xbb && b != 0xbf && b != 0xef &&
           b != 0xfe;
  };
  const int b0 = at(0), b1 = at(1), b2 = at(2), b3 = at(3);
  if (b0 == 0 && b1 == 0 && b2 == 0xfe && b3 == 0xff)
    return {Encoding::kUtf32Be, 4};
  if (b0 == 0 && b1 == 0 && b2 == 0)
    return {Encoding::kUtf32Be, 0};
  if (b0 == 0 && ascii(b1))
    return {Encoding::kUtf16Be, 0};
  if (b0 == 0xfe && b1 == 0xff)
    return {Encoding::kUtf16Be, 2};
  if (b0 == 0xff && b1 == 0xfe)
    return b2 == 0 && b3 == 0 ? Detected{Encoding::kUtf32Le, 4}
                              : Detected{Encoding::kUtf16Le, 2};
  if (b0 == 0xef && b1 == 0xbb && b2 == 0xbf)
    return {Encoding::kUtf8, 3};
  if (ascii(b0) && b1 == 0)
    return b2 == 0 && b3 == 0 ? Detected{Encoding::kUtf32Le, 0}
                              : Detected{Encoding::kUtf16Le, 0};
  return {Encoding::kUtf8, 0};
}

void append_code_point(std::string* text, unsigned long c) {
  auto byte = [text](unsigned long bits) {
    text->push_back(static_cast<char>(static_cast<unsigned char>(bits)));
  };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xc0 | (c >> 6 & 0x1f));
    byte(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    byte(0xe0 | (c >> 12 & 0x0f));
    byte(0x80 | (c >> 6 & 0x3f));
    byte(0x80 | (c & 0x3f));
  } else {
    byte(0xf0 | (c >> 18 & 0x07));
    byte(0x80 | (c >> 12 & 0x3f));
    byte(0x80 | (c >> 6 & 0x3f));
    byte(0x80 | (c & 0x3f));
  }
}

// The code unit of `width` bytes at `at`, or false at the end.
bool unit_at(const std::string& bytes, size_t at, size_t width,
             bool big_endian, unsigned long* unit) {
  if (at + width > bytes.size())
    return false;
  *unit = 0;
  for (size_t i = 0; i < width; ++i) {
    size_t byte = big_endian ? at + i : at + width - 1 - i;
    *unit = *unit << 8 | static_cast<unsigned char>(bytes[byte]);
  }
  return true;
}

bool is_high_surrogate(unsigned long unit) {
  return unit >= 0xd800 && unit < 0xdc00;
}

bool is_low_surrogate(unsigned long unit) {
  return unit >= 0xdc00 && unit < 0xe000;
}

std::string hex(unsigned long value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%0*lX", digits, value);
  return text;
}

// Decodes `bytes` from `at` in units of `width` into `text`; stops at the
// first fault, which `decoded->fault` then says, with `text` holding what
// came before it.
void append_units(const std::string& bytes, size_t at, size_t width,
                  bool big_endian, DecodedText* decoded) {
  std::string& text = decoded->source.text;
  unsigned long unit = 0;
  for (; unit_at(bytes, at, width, big_endian, &unit); at += width) {
    if (width == 2 && is_high_surrogate(unit)) {
      unsigned long low = 0;
      if (unit_at(bytes, at + 2, 2, big_endian, &low) &&
          is_low_surrogate(low)) {
        append_code_point(&text,
                          0x10000 + ((unit & 0x3ff) << 10 | (low & 0x3ff)));
        at += 2;
        continue;
      }
    }
    if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      decoded->fault = std::string("a surrogate without its pair (") +
                       hex(unit, 4) + ")";
      return;
    }
    if (unit > 0x10ffff) {
      decoded->fault = "a unit past the last character, U+10FFFF (" +
                       hex(unit, 8) + ")";
      return;
    }
    append_code_point(&text, unit);
  }
  if (at < bytes.size())
    decoded->fault = "its last bytes are no whole character";
}

bool is_continuation(unsigned char b) {
  return b >= 0x80 && b < 0xc0;
}

}  // namespace

DecodedText utf8_text_of(std::string bytes) {
  const Detected detected = detect(bytes);
  DecodedText decoded;
  if (detected.encoding == Encoding::kUtf8) {
    decoded.source = {std::move(bytes), detected.start};
    return decoded;
  }
  const bool utf16 = detected.encoding == Encoding::kUtf16Le ||
                     detected.encoding == Encoding::kUtf16Be;
  decoded.source = {"\xef\xbb\xbf", 3};
  decoded.source.text.reserve(bytes.size() * 3 / 2 + 3);
  append_units(bytes, detected.start, utf16 ? 2 : 4,
               detected.encoding == Encoding::kUtf16Be ||
                   detected.encoding == Encoding::kUtf32Be,
               &decoded);
  if (!decoded.fault.empty())
    decoded.fault = std::string("the file is not valid ") +
                    (utf16 ? "UTF-16" : "UTF-32") + " here: " +
                    decoded.fault;
  return decoded;
}

size_t character_size(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  size_t size = lead >= 0xf0 && lead < 0xf5   ? 4
                : lead >= 0xe0 && lead < 0xf0 ? 3
                : lead >= 0xc2 && lead < 0xe0 ? 2
                                              : 1;
  if (at + size > text.size())
    return 1;
  for (size_t i = 1; i < size; ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[at + i])))
      return 1;
  }
  return size;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0: a
// character as an editor counts it, but for the forms that are no
// character at all.
size_t utf8_sequence_size(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return 1;
  const size_t size = character_size(text, at);
  if (size == 1)
    return 0;
  const unsigned char second = static_cast<unsigned char>(text[at + 1]);
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) ||
      (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90))
    return 0;
  return size;
}

}  // namespace

size_t invalid_utf8_at(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t size = utf8_sequence_size(text, at);
    if (size == 0)
      return at;
    at += size;
  }
  return std::string::npos;
}

std::string escape_invalid_utf8(std::string_view text) {
  std::string escaped;
  for (size_t at = 0; at < text.size();) {
    size_t size = utf8_sequence_size(text, at);
    if (size > 0) {
      escaped.append(text.substr(at, size));
      at += size;
      continue;
    }
    char byte[8];
    std::snprintf(byte, sizeof byte, "\\x%02x",
                  static_cast<unsigned char>(text[at]));
    escaped += byte;
    ++at;
  }
  return escaped;
}
