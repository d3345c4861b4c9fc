#include "config/config_schema.h"

#include <string>

#include <gtest/gtest.h>

#include "config/keys.h"
#include "test_files.h"

namespace {

// The file editors are pointed at is the one the table gives.
TEST(ConfigSchema, TheFileInTheSourceTreeIsTheTables) {
  const std::string kept =
      read_file(std::string(TOLVEX_SOURCE_DIR) + "/doc/" +
                kConfigSchemaFileName);
  EXPECT_TRUE(kept == config_schema_text())
      << "doc/" << kConfigSchemaFileName
      << " is not what the table of keys gives; write it again with\n"
         "  cmake --build build --target config-schema\n"
         "and commit it";
}

// Each key of the table, and nothing else, with a description.
TEST(ConfigSchema, DescribesEveryKeyOfTheTable) {
  const std::string schema = config_schema_text();
  for (size_t i = 0; i < kKeyCount; ++i) {
    SCOPED_TRACE(kKeys[i].name);
    EXPECT_NE(std::string(kKeys[i].schema.description), "");
    EXPECT_NE(schema.find("    \"" + std::string(kKeys[i].name) +
                          "\": {\n      \"description\": \"" +
                          kKeys[i].schema.description + "\""),
              std::string::npos);
  }
}

}  // namespace
