// The reader's tables share their rows' shapes and how each is checked:
// a text and the settings it reads to, a refusal with its place, the
// warnings of a valid file, a value refused on the first line.

#ifndef TOLVEX_TESTS_CONFIG_SETTINGS_TABLES_H_
#define TOLVEX_TESTS_CONFIG_SETTINGS_TABLES_H_

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/read_export_settings.h"
#include "settings_printer.h"

// The settings `yaml` reads to with `options`; a refusal fails the test.
inline ExportSettings settings_of(const std::string& yaml,
                                  const ReadOptions& options = {}) {
  SettingsResult read = settings_from_text(yaml, options);
  EXPECT_TRUE(read.ok) << read.error.message;
  return read.settings;
}

struct ReadCase {
  const char* name;
  std::string yaml;
  ExportSettings expected;
};

template <size_t count>
void expect_reads(const ReadCase (&cases)[count]) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(settings_of(c.yaml), c.expected);
  }
}

struct RefusalCase {
  const char* name;
  std::string yaml;
  int line, column;
  std::string message;
};

template <size_t count>
void expect_refusals(const RefusalCase (&cases)[count]) {
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(c.yaml);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.line, c.line);
    EXPECT_EQ(read.error.column, c.column);
    EXPECT_EQ(read.error.message, c.message);
    EXPECT_TRUE(read.warnings.empty());
  }
}

const char kHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";

struct WarningCase {
  const char* name;
  std::string yaml;
  std::vector<std::string> packages;  // what is read, the warnings notwithstanding
  std::vector<std::string> warnings;  // "LINE:COLUMN: message"
};

// "LINE:COLUMN: message".
inline std::string diagnostic_line(const Diagnostic& diagnostic) {
  return std::to_string(diagnostic.line) + ":" +
         std::to_string(diagnostic.column) + ": " + diagnostic.message;
}

// The refusal of `yaml` read with `options`, as "LINE:COLUMN: message";
// a file read fails the test.
inline std::string refusal_of(const std::string& yaml,
                              const ReadOptions& options = {}) {
  SettingsResult read = settings_from_text(yaml, options);
  EXPECT_FALSE(read.ok);
  return diagnostic_line(read.error);
}

inline std::vector<std::string> warning_lines(const SettingsResult& read) {
  std::vector<std::string> lines;
  for (const Diagnostic& warning : read.warnings)
    lines.push_back(diagnostic_line(warning));
  return lines;
}

template <size_t count>
void expect_warnings(const WarningCase (&cases)[count]) {
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(c.yaml);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings.packages, c.packages);
    EXPECT_EQ(warning_lines(read), c.warnings);
  }
}

// A value as written after its key, and what is wrong with it.
struct ValueProblem {
  std::string value;
  std::string problem;
};

// `KEY: VALUE` on the first line, with packages after it, is refused at
// the value with `message`.
inline void expect_first_line_refused(const std::string& key,
                                      const std::string& value,
                                      const std::string& message) {
  SCOPED_TRACE(value);
  SettingsResult read =
      settings_from_text(key + ": " + value + "\npackages: [a]\n");
  ASSERT_FALSE(read.ok);
  EXPECT_EQ(config_error_text("c.yaml", read.error),
            "c.yaml:1:" + std::to_string(key.size() + 3) + ": " + message);
}

#endif  // TOLVEX_TESTS_CONFIG_SETTINGS_TABLES_H_
