#include "config/read_export_settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct ReadCase {
  const char* name;
  std::string yaml;
  ExportSettings expected;
};

TEST(ReadExportSettings, InterpretsDocuments) {
  const ReadCase cases[] = {
      {"typical", "triplet: x64-windows\noutputDir: D:/export\n"
                  "packages:\n  - zlib\n  - fmt\n",
       {"x64-windows", "D:/export", {"zlib:x64-windows", "fmt:x64-windows"}}},
      {"triplet after the packages still applies",
       "packages: [zlib]\ntriplet: x64-linux\n",
       {"x64-linux", "", {"zlib:x64-linux"}}},
      {"empty document", "", {"", "", {}}},
      {"null document", "~\n", {"", "", {}}},
      {"comment only", "# nothing here\n", {"", "", {}}},
      {"sequence root", "- zlib\n- fmt\n", {"", "", {}}},
      {"no triplet keeps the colon", "packages: [zlib]\n",
       {"", "", {"zlib:"}}},
      {"triplet without value reads as null", "triplet:\npackages: [zlib]\n",
       {"null", "", {"zlib:null"}}},
      {"tilde package reads as null", "triplet: t\npackages: [~, null]\n",
       {"t", "", {"null:t", "null:t"}}},
      {"empty sequence", "triplet: t\npackages: []\n", {"t", "", {}}},
      {"scalar packages", "triplet: t\npackages: zlib\n", {"t", "", {}}},
      {"null packages", "triplet: t\npackages:\n", {"t", "", {}}},
      {"empty mapping as packages", "triplet: t\npackages: {}\n",
       {"t", "", {}}},
      {"keys are case-sensitive",
       "Triplet: a\nOUTPUTDIR: b\noutputdir: c\nPackages: [d]\n",
       {"", "", {}}},
      {"first of a repeated key wins",
       "triplet: a\ntriplet: b\npackages: [z]\npackages: [y]\n",
       {"a", "", {"z:a"}}},
      {"duplicates kept in order", "triplet: t\npackages: [b, a, b]\n",
       {"t", "", {"b:t", "a:t", "b:t"}}},
      {"quotes removed",
       "triplet: 'x64 windows'\noutputDir: \"D:/my export\"\n"
       "packages: ['a b', \"c\"]\n",
       {"x64 windows", "D:/my export", {"a b:x64 windows", "c:x64 windows"}}},
      {"numbers and booleans stay text as written",
       "triplet: 007\noutputDir: 1e3\npackages: [true, 1.50, 0x1F]\n",
       {"007", "1e3", {"true:007", "1.50:007", "0x1F:007"}}},
      {"other keys ignored", "name: demo\ntriplet: t\nextra: [1, 2]\n",
       {"t", "", {}}},
      {"escapes decoded; tab and letters beyond ASCII are fine",
       "triplet: \"a\\tb\"\noutputDir: \"\\u00e9\"\npackages: ['D:\\x']\n",
       {"a\tb", "\xc3\xa9", {"D:\\x:a\tb"}}},
      {"shell characters untouched", "packages: ['a&b|c;d\"e']\n",
       {"", "", {"a&b|c;d\"e:"}}},
      {"a dash or at sign later in a name is fine", "packages: [a-b@1]\n",
       {"", "", {"a-b@1:"}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(c.yaml);
    ASSERT_TRUE(read.ok) << read.error.message;
    const ExportSettings& settings = read.settings;
    EXPECT_EQ(settings.triplet, c.expected.triplet);
    EXPECT_EQ(settings.output_dir, c.expected.output_dir);
    EXPECT_EQ(settings.packages, c.expected.packages);
  }
}

struct RefusalCase {
  const char* name;
  std::string yaml;
  int line, column;
  std::string message;
};

const char kHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";

TEST(ReadExportSettings, RefusesWhatCannotBeExportedWithItsPosition) {
  const RefusalCase cases[] = {
      {"scalar root", "just text\n", 1, 1,
       "the file holds a single value; it must be a mapping with the keys "
       "triplet, outputDir and packages"},
      {"list as triplet", "triplet: [a]\n", 1, 10,
       "triplet must be a single value, not a list"},
      {"mapping as output directory", "outputDir: {a: b}\n", 1, 12,
       "outputDir must be a single value, not a mapping"},
      {"list as package", "packages: [ok, [a]]\n", 1, 16,
       "packages entry 2 must be a single value, not a list"},
      {"mapping as packages", "triplet: t\npackages:\n  zlib: 1\n", 3, 3,
       "packages must be a list of package names, not a mapping"},
      {"unclosed flow sequence", "packages: [zlib\n", 2, 1,
       "this is not valid YAML (end of sequence flow not found)"},
      {"backslash escape in double quotes", "outputDir: \"D:\\export\"\n", 1,
       12, "outputDir holds a control character: \"D:\\x1bxport\""s + kHint},
      {"backslash that is no escape", "outputDir: \"C:\\Users\\me\"\n", 1, 25,
       "this is not valid YAML (bad character found while scanning hex "
       "number)"s + kHint},
      {"unknown escape", "triplet: \"x\\m\"\n", 1, 14,
       "this is not valid YAML (unknown escape character: m)"s + kHint},
      {"escaped NUL in a package", "packages: [ok, \"x\\0y\"]\n", 1, 16,
       "packages entry 2 holds a control character: \"x\\x00y\""s + kHint},
      {"line breaks of a block scalar", "outputDir: |\n  a\n  b\n", 1, 12,
       "outputDir holds a control character: \"a\\x0ab\\x0a\""},
      {"raw escape byte", "triplet: x\x1b[31m\n", 1, 10,
       "triplet holds a control character: \"x\\x1b[31m\""},
      {"DEL", "packages: [\"a\x7f\"]\n", 1, 12,
       "packages entry 1 holds a control character: \"a\\x7f\""s + kHint},
      {"position counted after a byte order mark",
       "\xef\xbb\xbftriplet: t\noutputDir: \"\\r\"\n", 2, 12,
       "outputDir holds a control character: \"\\x0d\""s + kHint},
      {"package that vcpkg would take as an option",
       "packages:\n  - zlib\n  - --x-install-root=/elsewhere\n", 3, 5,
       "packages entry 2 begins with \"-\", so vcpkg would take it as an "
       "option: \"--x-install-root=/elsewhere\""},
      {"package that vcpkg would take as a response file",
       "packages: ['@list']\n", 1, 12,
       "packages entry 1 begins with \"@\", so vcpkg would read arguments "
       "from a file of that name: \"@list\""},
      {"nesting deeper than the library allows",
       "packages: " + std::string(3000, '[') + "\n", 2, 0,
       "values are nested too deeply"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(c.yaml);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.line, c.line);
    if (c.column > 0) {
      EXPECT_EQ(read.error.column, c.column);
    }
    EXPECT_EQ(read.error.message, c.message);
  }
}

TEST(ReadExportSettings, SaysWhyAFileCannotBeRead) {
  SettingsResult read =
      read_export_settings(TOLVEX_FIXTURES "/no such file.yaml");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(config_error_text("x.yaml", read.error),
            "x.yaml: cannot read the file: No such file or directory");

  read = read_export_settings(TOLVEX_FIXTURES);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.message, "cannot read the file: Is a directory");

  read = settings_from_text("triplet: [a]\n");
  EXPECT_EQ(config_error_text("d/x.yaml", read.error),
            "d/x.yaml:1:10: triplet must be a single value, not a list");
}

std::string utf16le(const std::string& ascii_with_marks) {
  // The marks stand for letters whose UTF-16 code unit holds a 0x1A byte.
  std::string bytes = "\xff\xfe";
  for (char c : ascii_with_marks) {
    if (c == '1') {
      bytes += "\x1a\x04";  // U+041A CYRILLIC CAPITAL LETTER KA
    } else if (c == '2') {
      bytes += "\x1a\x01";  // U+011A LATIN CAPITAL LETTER E WITH CARON
    } else {
      bytes.push_back(c);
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
  for (char c : plain)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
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
  const std::string directory =
      (std::filesystem::temp_directory_path() / "tolvex-encodings").string();
  std::filesystem::create_directories(directory);
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = directory + "/config.yaml";
    std::ofstream(path, std::ios::binary) << c.bytes;
    SettingsResult read = read_export_settings(path);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings.triplet, "t");
    EXPECT_EQ(read.settings.output_dir, c.output_dir);
    EXPECT_EQ(read.settings.packages,
              (std::vector<std::string>{"zlib:t", "boost:t"}));
  }
  std::filesystem::remove_all(directory);
}

// Every fixture, including each input that ever made the fuzzer fail,
// is read to a record or to an error message, never to a crash.
TEST(ReadExportSettings, EveryFixtureReadsOrFailsCleanly) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(TOLVEX_FIXTURES)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    SettingsResult read = settings_from_text(text.str());
    SettingsResult from_file = read_export_settings(entry.path().string());
    EXPECT_EQ(read.ok, read.error.message.empty());
    EXPECT_EQ(from_file.ok, read.ok);
    EXPECT_EQ(from_file.error.message, read.error.message);
    EXPECT_EQ(from_file.settings.packages, read.settings.packages);
    ++count;
  }
  EXPECT_GT(count, 10);
}

}  // namespace
