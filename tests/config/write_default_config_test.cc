#include "config/write_default_config.h"

#include <gtest/gtest.h>

#include "config/read_export_settings.h"

namespace {

TEST(DefaultConfig, IsTheEmittersBlockMappingWithItsLastLineEnded) {
  EXPECT_EQ(default_config_text(),
            "triplet: x64-windows\npackages:\n  []\noutputDir: D:/export\n");
}

TEST(DefaultConfig, ReadsBackAsTheTemplateValuesWithNoPackages) {
  SettingsResult read = settings_from_text(default_config_text());
  ASSERT_TRUE(read.ok);
  const ExportSettings& settings = read.settings;
  EXPECT_EQ(settings.triplets, std::vector<std::string>{"x64-windows"});
  EXPECT_EQ(settings.output_dir, "D:/export");
  EXPECT_TRUE(settings.packages.empty());
}

}  // namespace
