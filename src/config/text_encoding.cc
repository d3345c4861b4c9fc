#include "config/text_encoding.h"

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
  // The library keeps U+0004 for the end of its input.
  if (c == 4)
    c = 0xfffd;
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
    // Past U+10FFFF too, with the bits that fit, as the library does.
    byte(0xf0 | (c >> 18 & 0x07));
    byte(0x80 | (c >> 12 & 0x3f));
    byte(0x80 | (c >> 6 & 0x3f));
    byte(0x80 | (c & 0x3f));
  }
}

// The code unit of `width` bytes at `at`; a unit cut short by the end of
// the file is dropped, as the library drops it.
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

// UTF-16 as the library decodes it, its handling of a surrogate without
// its pair included: the result must be what the library would read.
void append_utf16(std::string* text, const std::string& bytes, size_t at,
                  bool big_endian) {
  unsigned long unit = 0;
  while (unit_at(bytes, at, 2, big_endian, &unit)) {
    at += 2;
    if (is_low_surrogate(unit)) {
      append_code_point(text, 0xfffd);
      continue;
    }
    if (!is_high_surrogate(unit)) {
      append_code_point(text, unit);
      continue;
    }
    for (;;) {
      unsigned long low = 0;
      if (!unit_at(bytes, at, 2, big_endian, &low)) {
        append_code_point(text, 0xfffd);
        return;
      }
      at += 2;
      if (is_low_surrogate(low)) {
        append_code_point(text,
                          0x10000 + ((unit & 0x3ff) << 10 | (low & 0x3ff)));
        break;
      }
      append_code_point(text, 0xfffd);
      if (!is_high_surrogate(low)) {
        // The library keeps the high surrogate and loses the unit after.
        append_code_point(text, unit);
        break;
      }
      unit = low;
    }
  }
}

void append_utf32(std::string* text, const std::string& bytes, size_t at,
                  bool big_endian) {
  unsigned long unit = 0;
  for (; unit_at(bytes, at, 4, big_endian, &unit); at += 4)
    append_code_point(text, unit);
}

bool is_continuation(unsigned char b) {
  return b >= 0x80 && b < 0xc0;
}

}  // namespace

SourceText utf8_text_of(const std::string& bytes) {
  const Detected detected = detect(bytes);
  if (detected.encoding == Encoding::kUtf8)
    return {bytes, detected.start};
  SourceText result = {"\xef\xbb\xbf", 3};
  result.text.reserve(bytes.size() * 3 / 2 + 3);
  switch (detected.encoding) {
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      append_utf16(&result.text, bytes, detected.start,
                   detected.encoding == Encoding::kUtf16Be);
      break;
    case Encoding::kUtf32Le:
    case Encoding::kUtf32Be:
      append_utf32(&result.text, bytes, detected.start,
                   detected.encoding == Encoding::kUtf32Be);
      break;
    case Encoding::kUtf8:
      break;
  }
  return result;
}

size_t character_size(const std::string& text, size_t at) {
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
