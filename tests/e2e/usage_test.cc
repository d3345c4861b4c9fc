// Usage mode, the template, and arguments that select nothing.

#include "tolvex_fixture.h"

namespace {

TEST_F(Tolvex, UsagePrintsTheLinesAndWritesTheTemplate) {
  for (const Strings& arguments : {Strings{}, Strings{"--help"}}) {
    SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments[0]);
    fs::remove(work_ / "export-config.yaml");
    ProgramResult result = tolvex(arguments);
    EXPECT_EQ(result.out, kUsage);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(work_ / "export-config.yaml"), kTemplate);
  }
  EXPECT_FALSE(vcpkg_arguments());
}

TEST_F(Tolvex, OtherArgumentsDoNothingButSaySo) {
  const Strings cases[] = {
      {"--HELP"}, {"-h"},          {"help"},          {"-c"},
      {""},       {"--help", "x"}, {"-c", "a", "b"},  {"x", "-c"},
      {"-C", "config.yaml"},       {"--help", "--help", "--help"},
  };
  write_file(work_ / "config.yaml", kReadmeConfig);
  for (const Strings& arguments : cases) {
    SCOPED_TRACE(arguments[0] + " and " +
                 std::to_string(arguments.size() - 1) + " more");
    ProgramResult result = tolvex(arguments);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, kNothingToDo);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(work_entries(), Strings{"config.yaml"});
  }
  EXPECT_FALSE(vcpkg_arguments());
}

TEST_F(Tolvex, AFreshTemplateHasNoPackagesToExport) {
  ASSERT_EQ(tolvex({}).exit_status, 0);
  ProgramResult result = tolvex({"-c", "export-config.yaml"});
  EXPECT_EQ(result.out, kNoPackages);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_FALSE(vcpkg_arguments());
}

TEST_F(Tolvex, UsageKeepsAnExistingTemplate) {
  const char kKept[] =
      "tolvex: export-config.yaml already exists; it was kept as it is\n";
  const fs::path config = work_ / "export-config.yaml";
  const fs::path target = root_ / "link-target";

  write_file(config, "triplet: mine\n");
  ProgramResult result = tolvex({});
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err, kKept);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(config), "triplet: mine\n");
  fs::remove(config);

  fs::create_directory(config);
  result = tolvex({"--help"});
  EXPECT_EQ(result.err, kKept);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(fs::is_directory(config));
}

// A dangling link must not be followed to create its target.
TEST_F(Tolvex, UsageKeepsADanglingLinkOfThatName) {
  const fs::path config = work_ / "export-config.yaml";
  const fs::path target = root_ / "link-target";
  std::string error = make_symlink(target, config);
  if (!error.empty() && kWindows)
    GTEST_SKIP() << "no symbolic links here: " << error;
  ASSERT_EQ(error, "");
  ProgramResult result = tolvex({});
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err,
            "tolvex: export-config.yaml already exists; it was kept as it "
            "is\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(is_link(config));
}

TEST_F(Tolvex, UsageReportsATemplateThatCannotBeCreated) {
  SKIP_ON_WINDOWS();
  ProgramRun run = run_of({});
  run.directory = (work_ / "gone").string();
  fs::create_directory(run.directory);
  run.remove_directory = true;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err,
            "tolvex: cannot write export-config.yaml: No such file or "
            "directory\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST_F(Tolvex, UsageRemovesATemplateThatCouldNotBeWrittenWhole) {
  SKIP_ON_WINDOWS();
  ProgramRun run = run_of({});
  run.file_size_limit = 10;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err, "tolvex: cannot write export-config.yaml: File too large\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(work_entries().empty());
}

}  // namespace
