// The reader's tables: the file read, in every encoding, and text that is
// no valid UTF-8, UTF-16 or UTF-32 refused where it stops being so.

#include "config/read_export_settings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings_tables.h"
#include "test_files.h"

namespace {

using namespace std::string_literals;

// An error without a place prints as "path: message", one with a place as "path:line:column:
// message". The path printed is the one handed to config_error_text, not the one that was read,
// which is why x.yaml can stand in the text for a file of another name.
TEST(ReadExportSettings, SaysWhyAFileCannotBeRead) {
  SettingsResult read =
      read_export_settings(TOLVEX_FIXTURES "/no such file.yaml");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(config_error_text("x.yaml", read.error),
            "x.yaml: cannot read the file: No such file or directory");

  // On Linux a directory can be opened for reading and fails only at the first read. A reader that
  // checked the opening alone would not give this message, and might take the directory for an
  // empty file.
  read = read_export_settings(TOLVEX_FIXTURES);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.message, "cannot read the file: Is a directory");

  // The value starts at column 12, after the eleven characters of "outputDir: ", and the printed
  // text must carry that place after the path.
  read = settings_from_text("outputDir: [a]\n");
  EXPECT_EQ(config_error_text("d/x.yaml", read.error),
            "d/x.yaml:1:12: outputDir must be a single value, not a list");
}

// The result starts with the byte order mark FF FE, then holds each character as two bytes, low
// byte first. The digits 1 and 2 are marks here and cannot stand for themselves, so the text
// passed in must not need them; x64 would be fine, x32 would not.
std::string utf16le(const std::string& ascii_with_marks) {
  // The marks stand for letters whose UTF-16 code unit holds a 0x1A byte.
  std::string bytes = "\xff\xfe";
  for (char c : ascii_with_marks) {
    if (c == '1') {
      // Low byte first, so U+041A is 1A 04. Neither byte is zero, so the literal can be appended
      // as a C string.
      bytes += "\x1a\x04";  // U+041A CYRILLIC CAPITAL LETTER KA
    } else if (c == '2') {
      bytes += "\x1a\x01";  // U+011A LATIN CAPITAL LETTER E WITH CARON
    } else {
      bytes.push_back(c);
      // The high byte of an ASCII character is zero. It must be pushed as a character: appending
      // the literal "\0" would add nothing, since a C string ends at its first zero.
      bytes.push_back('\0');
    }
  }
  return bytes;
}

// The same configuration in the encodings Windows editors and shells
// write; a reader in text mode stops at the first 0x1A byte on Windows.
TEST(ReadExportSettings, ReadsEveryEncodingToTheSameSettings) {
  const std::string plain =
      "triplet: t\noutputDir: D:/x\npackages:\n  - zlib\n  - boost\n";
  std::string crlf;
  // Each "\n" becomes two characters and every other character is copied. Both branches are made
  // std::string so that the conditional has one type.
  for (char c : plain)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The output directory is a column of its own because the UTF-16 row differs there: the mark 2
  // in "D:/2xport" turns into U+011A, which the reader must hand back as the UTF-8 bytes C4 9A.
  // Triplet and packages are the same for all rows.
  struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string output_dir;
  } cases[] = {
      {"UTF-8", plain, "D:/x"},
      {"UTF-8 with byte order mark", "\xef\xbb\xbf" + plain, "D:/x"},
      {"CR LF", crlf, "D:/x"},
      {"Ctrl-Z in a comment", "# \x1a\n" + plain, "D:/x"},
      {"UTF-16 LE, 0x1A bytes in a comment and a value",
       utf16le("# 1\r\ntriplet: t\r\noutputDir: D:/2xport\r\npackages:\r\n"
               "  - zlib\r\n  - boost\r\n"),
       "D:/\xc4\x9axport"},
  };
  // A directory of this run's own: another build's tests may run at the
  // same time.
  const std::string directory = make_temp_root("tolvex-encodings-").string();
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = directory + "/config.yaml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Binary mode keeps Windows from writing "\n" as "\r\n", which would
    // put a stray byte into the UTF-16 text. Opening the same path again for the next row empties
    // it first.
    std::ofstream(path, std::ios::binary) << c.bytes;
    SettingsResult read = read_export_settings(path);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings.triplets, std::vector<std::string>{"t"});
    EXPECT_EQ(read.settings.output_dir, c.output_dir);
    EXPECT_EQ(read.settings.packages,
              (std::vector<std::string>{"zlib:t", "boost:t"}));
  }
  std::filesystem::remove_all(directory);
}

// `utf8` in UTF-16 or UTF-32 (`width` bytes a unit), in either byte
// order, with a byte order mark or without.
std::string encoded(const std::string& utf8, size_t width, bool big_endian,
                    bool byte_order_mark) {
  // The work goes in three passes: UTF-8 to code points, code points to units of the given width,
  // units to bytes. The byte order mark is simply a first code point U+FEFF, so the later passes
  // give it the right form: FF FE for UTF-16 little-endian, FE FF for big-endian.
  std::vector<char32_t> code_points;
  if (byte_order_mark)
    code_points.push_back(0xfeff);
  // The index moves on by the length of the character, at the end of the body. Nothing is checked
  // here: the text must be valid UTF-8, or the inner loop could run past its end.
  for (size_t i = 0; i < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    size_t size = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    // The mask drops the length bits of the first byte: 0x7f >> size leaves 0x1f, 0x0f or 0x07 for
    // two, three or four bytes. For the bytes D0 AD, D0 & 1F is 10 hex; shifted by six bits and
    // joined with 2D, that makes U+042D.
    char32_t c = size == 1 ? lead : lead & (0x7f >> size);
    for (size_t k = 1; k < size; ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    code_points.push_back(c);
    i += size;
  }
  std::vector<uint32_t> units;
  for (char32_t c : code_points) {
    // UTF-16 splits a code point past U+FFFF into two surrogates of ten bits each. U+1F600 less
    // 0x10000 is 0xF600; its upper bits 0x3D give D83D, its lower bits 0x200 give DE00. In UTF-32
    // the same character stays one unit.
    if (width == 2 && c >= 0x10000) {
      units.push_back(0xd800 + ((c - 0x10000) >> 10));
      units.push_back(0xdc00 + ((c - 0x10000) & 0x3ff));
    } else {
      units.push_back(c);
    }
  }
  std::string bytes;
  for (uint32_t unit : units) {
    for (size_t k = 0; k < width; ++k) {
      // Big-endian starts with the highest byte: with a width of 2 the shifts are 8, then 0, and
      // for little-endian 0, then 8. U+0416 thus becomes 04 16 or 16 04.
      size_t shift = 8 * (big_endian ? width - 1 - k : k);
      bytes.push_back(static_cast<char>(unit >> shift & 0xff));
    }
  }
  return bytes;
}

// Puts the outcome, packages, error and warnings into one string, so that a single comparison
// covers them all. A document that is read still has an error line, "0:0: " with no message, as
// the expected texts show. Packages are listed for a refusal too, so "refused:" with nothing after
// it also says that a refused reading holds none.
std::string reading_of(const SettingsResult& read) {
  std::string text = read.ok ? "read:" : "refused:";
  for (const std::string& package : read.settings.packages)
    text += " " + package;
  text += "\n" + diagnostic_line(read.error);
  for (const std::string& line : warning_lines(read))
    text += "\n" + line;
  return text;
}

// What a file says is the same in every encoding: every refusal, place
// and warning. Columns count characters.
TEST(ReadExportSettings, SaysTheSameInEveryEncoding) {
  // The column rows tell characters from bytes and from UTF-16 units. After "packages: [" the
  // character U+1F600 takes column 12, so the quote of "a b" is at 15; counted in UTF-16 units it
  // would be 16, in UTF-8 bytes 18. An error at the end of the file has the place 0:0 and names
  // the opening bracket's place in its message instead. In the row with two lines and a warning,
  // the key with a Cyrillic letter in it brings no warning of its own.
  const struct {
    const char* name;
    std::string yaml;
    std::string reading;  // in UTF-8
  } cases[] = {
      {"an unclosed quote",
       "triplet: x64-windows\noutputDir: 'D:/export\npackages: [zlib, fmt]\n",
       "refused:\n2:12: the quote (') opened here is never closed, so the "
       "value of outputDir takes in the rest of the file; add the closing "
       "quote"},
      {"a line of a tab",
       "triplet: t\npackages:\n  - a\n\t\n  - b\n",
       "read: a:t b:t\n0:0: "},
      {"a lone dash",
       "triplet: t\npackages:\n  - a\n  -\n\n\n",
       "read: a:t null:t\n0:0: \n4:3: packages entry 2 has no value, so "
       "vcpkg gets the package name \"null\""},
      {"a backslash in double quotes",
       "outputDir: \"D:\\export\"\n",
       "refused:\n1:12: outputDir holds a control character: "
       "\"D:\\x1bxport\""s + kHint},
      {"an unclosed bracket, no final line break", "packages: [zlib",
       "refused:\n0:0: this is not valid YAML at the end of the file (end "
       "of sequence flow not found); the list opened at line 1, column 11 "
       "is never closed"},
      {"an unclosed quote, no final line break",
       "outputDir: \"out\npackages: [zlib]",
       "refused:\n1:12: the quote (\") opened here is never closed, so the "
       "value of outputDir takes in the rest of the file; add the closing "
       "quote"},
      {"columns in characters",
       "packages: [\u042d\u043a\u0441\u043f\u043e\u0440\u0442, \"a b\"]\n",
       "refused:\n1:21: packages entry 2 holds a blank: \"a b\"; put each "
       "package in an entry of its own"},
      {"a character beyond 16 bits",
       "packages: [\U0001F600, \"a b\"]\n",
       "refused:\n1:15: packages entry 2 holds a blank: \"a b\"; put each "
       "package in an entry of its own"},
      {"warnings in characters too",
       "packages: [\"\u0416\", ~]\nfo\u0433mat: zip\n",
       "read: \u0416: null:\n0:0: \n1:17: packages entry 2 has no value, "
       "so vcpkg gets the package name \"null\""},
      {"a bracket's column in characters",
       "packages: [\u0416, [a\n",
       "refused:\n0:0: this is not valid YAML at the end of the file (end "
       "of sequence flow not found); the list opened at line 1, column 15 "
       "is never closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reading_of(settings_from_text(c.yaml)), c.reading);
    // Built anew from each row's text. The UTF-8 mark is put on by hand, because encoded() writes
    // units of two or four bytes. Without a mark the zero bytes are the only sign of width and
    // order; every text here starts with an ASCII letter, so they show from the first unit on.
    const struct {
      const char* name;
      std::string bytes;
    } forms[] = {
        {"UTF-8 with byte order mark", "\xef\xbb\xbf" + c.yaml},
        {"UTF-16 LE", encoded(c.yaml, 2, false, true)},
        {"UTF-16 BE", encoded(c.yaml, 2, true, true)},
        {"UTF-16 LE without byte order mark", encoded(c.yaml, 2, false, false)},
        {"UTF-16 BE without byte order mark", encoded(c.yaml, 2, true, false)},
        {"UTF-32 LE", encoded(c.yaml, 4, false, true)},
        {"UTF-32 BE without byte order mark", encoded(c.yaml, 4, true, false)},
    };
    for (const auto& form : forms) {
      // Adds the encoding to the row's name in a failure message, since the same expected text is
      // compared for each form.
      SCOPED_TRACE(form.name);
      EXPECT_EQ(reading_of(settings_from_text(form.bytes)), c.reading);
    }
  }
}

// A file that is no valid UTF-16 or UTF-32 is refused where it stops
// being so, as the library would read something else there: a surrogate
// without its pair, a unit past U+10FFFF, bytes cut short. No character
// is dropped.
TEST(ReadExportSettings, RefusesMalformedTextWhereItIs) {
  const std::string before = "packages: [a]\noutputDir: ";
  // The bytes are written low byte first and contain zeros, hence the s suffix, which keeps a
  // literal's full length. Where several units are wrong the first is named: in D800 D83D DE00 the
  // last two form a valid pair, and the lone D800 at column 12 is reported. The cut UTF-32 row has
  // six bytes, one whole unit and half of the next.
  const struct {
    const char* name;
    std::string bytes;  // after `before` in the encoding
    size_t width;
    std::string error;  // "LINE:COLUMN: message"
  } cases[] = {
      {"a low surrogate alone", "a\0\x00\xdc"s + "b\0", 2,
       "2:13: the file is not valid UTF-16 here: a surrogate without its pair "
       "(0xDC00)"},
      {"a high surrogate before a letter", "a\0\x00\xd8"s + "b\0c\0", 2,
       "2:13: the file is not valid UTF-16 here: a surrogate without its pair "
       "(0xD800)"},
      {"two high surrogates, then a low one", "\x00\xd8\x3d\xd8\x00\xde"s, 2,
       "2:12: the file is not valid UTF-16 here: a surrogate without its pair "
       "(0xD800)"},
      {"a high surrogate at the end", "a\0\x3d\xd8"s, 2,
       "2:13: the file is not valid UTF-16 here: a surrogate without its pair "
       "(0xD83D)"},
      {"an odd last byte", "a\0b\0c"s, 2,
       "2:14: the file is not valid UTF-16 here: its last bytes are no whole "
       "character"},
      {"U+0004", "a\0\x04\0b\0"s, 2,
       "2:13: the file holds the control character U+0004 here, which YAML "
       "does not allow"},
      {"U+0000", "a\0\0\0b\0"s, 2,
       "2:13: the file holds a NUL character (U+0000) here, which YAML does "
       "not allow"},
      {"a surrogate in UTF-32", "a\0\0\0\x00\xd8\0\0"s, 4,
       "2:13: the file is not valid UTF-32 here: a surrogate without its pair "
       "(0xD800)"},
      {"past U+10FFFF", "\x00\x00\x11\x00"s, 4,
       "2:12: the file is not valid UTF-32 here: a unit past the last "
       "character, U+10FFFF (0x00110000)"},
      {"a unit cut short", "a\0\0\0b\0"s, 4,
       "2:13: the file is not valid UTF-32 here: its last bytes are no whole "
       "character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the valid beginning goes through encoded(), with a byte order mark and little-endian.
    // It yields whole units, so the raw bytes appended to it start on a unit boundary and are read
    // as the row intends.
    SettingsResult read =
        settings_from_text(encoded(before, c.width, false, true) + c.bytes);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
}

// There are two kinds of place here. A value with bytes that are no UTF-8 is refused at its start,
// with the bytes shown as \xe9 and the like: "outputDir: caf\xe9" gives column 12, not 15. A NUL
// or U+0004 is refused at the character itself, wherever it stands, even in a comment; when a text
// has both, the earlier one is named.
TEST(ReadExportSettings, RefusesTextThatIsNoUtf8WithItsPosition) {
  // Some literals are split after a hex escape because the next letter, b, is a hex digit and
  // would be taken into it. In "x64\0x2dlinux" the escape ends at the zero, so the text goes on
  // with a plain "x2dlinux" after the NUL. The bytes C0 AF are a two-byte form of "/", and ED A0
  // 80 would be the surrogate U+D800; UTF-8 allows neither.
  const RefusalCase cases[] = {
      {"a directory in a legacy code page", "outputDir: caf\xe9\n", 1, 12,
       "outputDir is not valid UTF-8: \"caf\\xe9\"; save the file as UTF-8"},
      {"a package in a legacy code page", "packages:\n  - m\xfcller\n", 2, 5,
       "packages entry 1 is not valid UTF-8: \"m\\xfcller\"; save the file "
       "as UTF-8"},
      {"an overlong form and a surrogate",
       "triplet: [t, \"a\xc0\xaf" "b\xed\xa0\x80\"]\n", 1, 14,
       "triplet entry 2 is not valid UTF-8: \"a\\xc0\\xafb\\xed\\xa0\\x80\"; "
       "save the file as UTF-8"},
      {"a raw NUL byte, which the library would read as an escape",
       "packages: [ok, \"a"s + '\0' + "b\"]\n", 1, 18,
       "the file holds a NUL character (U+0000) here, which YAML does not "
       "allow"},
      {"a NUL byte between values", "triplet: x64\0x2dlinux\n"s, 1, 13,
       "the file holds a NUL character (U+0000) here, which YAML does not "
       "allow"},
      {"U+0004, which the library takes for the end of its input",
       "packages: [a\x04" "b]\n", 1, 13,
       "the file holds the control character U+0004 here, which YAML does "
       "not allow"},
      {"U+0004, then a NUL: the first is named",
       "packages: [a\x04" "b]\n# \0\n"s, 1, 13,
       "the file holds the control character U+0004 here, which YAML does "
       "not allow"},
      {"a NUL, then U+0004: the first is named",
       "packages: [a\0b]\n# \x04\n"s, 1, 13,
       "the file holds a NUL character (U+0000) here, which YAML does not "
       "allow"},
  };
  expect_refusals(cases);
}

}  // namespace
