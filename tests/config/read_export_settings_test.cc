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
      {"escapes decoded byte for byte",
       "triplet: \"a\\tb\"\noutputDir: \"\\u00e9\"\npackages: [\"x\\0y\"]\n",
       {"a\tb", "\xc3\xa9", {"x\0y:a\tb"s}}},
      {"shell characters untouched", "packages: ['a&b|c;d\"e']\n",
       {"", "", {"a&b|c;d\"e:"}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExportSettings settings = settings_from_text(c.yaml);
    EXPECT_EQ(settings.triplet, c.expected.triplet);
    EXPECT_EQ(settings.output_dir, c.expected.output_dir);
    EXPECT_EQ(settings.packages, c.expected.packages);
  }
}

struct FailureCase {
  const char* name;
  std::string yaml;
  std::string message;  // the exception's what(), in full
};

TEST(ReadExportSettings, RaisesTheLibrarysErrors) {
  const FailureCase cases[] = {
      {"scalar root", "just text\n",
       "yaml-cpp: error at line 1, column 1: operator[] call on a scalar "
       "(key: \"triplet\")"},
      {"sequence triplet", "triplet: [a]\n",
       "yaml-cpp: error at line 1, column 10: bad conversion"},
      {"mapping output directory", "outputDir: {a: b}\n",
       "yaml-cpp: error at line 1, column 12: bad conversion"},
      {"nested sequence package", "packages: [[a]]\n",
       "yaml-cpp: error at line 1, column 12: bad conversion"},
      {"mapping packages", "packages: {zlib: 1}\n",
       "invalid node; this may result from using a map iterator as a "
       "sequence iterator, or vice-versa"},
      {"unclosed flow sequence", "packages: [zlib\n",
       "yaml-cpp: error at line 2, column 1: end of sequence flow not found"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      settings_from_text(c.yaml);
      ADD_FAILURE() << "no exception";
    } catch (const YAML::Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ReadExportSettings, RefusesNestingDeeperThanTheLibraryAllows) {
  std::string deep = "packages: " + std::string(5000, '[') +
                     std::string(5000, ']') + "\n";
  EXPECT_THROW(settings_from_text(deep), YAML::ParserException);
}

TEST(ReadExportSettings, ReportsWhatReadingThrewAsAnError) {
  SettingsResult read = try_settings_from_text("packages: [a]\ntriplet: t\n");
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.settings.packages, std::vector<std::string>{"a:t"});

  read = try_settings_from_text("packages: {a: b}\n");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.rfind("invalid node;", 0), 0u) << read.error;

  read = try_read_export_settings(TOLVEX_FIXTURES "/no such file.yaml");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, "bad file: " TOLVEX_FIXTURES "/no such file.yaml");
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
    SettingsResult read = try_settings_from_text(text.str());
    SettingsResult from_file = try_read_export_settings(entry.path().string());
    EXPECT_EQ(read.ok, read.error.empty());
    EXPECT_EQ(from_file.ok, read.ok);
    EXPECT_EQ(from_file.error, read.error);
    EXPECT_EQ(from_file.settings.packages, read.settings.packages);
    ++count;
  }
  EXPECT_GT(count, 10);
}

}  // namespace
