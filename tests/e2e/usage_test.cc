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

struct UnrecognizedCase {
  Strings arguments;
  std::string err;
};

// Still nothing done and status 0, but the one line names what was not
// understood.
TEST_F(Tolvex, OtherArgumentsDoNothingButSayWhatWasWrong) {
  const std::string usage = "; tolvex --help shows the usage\n";
  const UnrecognizedCase cases[] = {
      {{"--HELP"}, "tolvex: unknown option \"--HELP\"" + usage},
      {{"-h"}, "tolvex: unknown option \"-h\"" + usage},
      {{"--config", "config.yaml"},
       "tolvex: unknown option \"--config\"" + usage},
      {{"-C", "config.yaml"}, "tolvex: unknown option \"-C\"" + usage},
      {{"-c"}, "tolvex: -c needs the path of a configuration file" + usage},
      {{"help"}, "tolvex: unexpected argument \"help\"" + usage},
      {{"config.yaml"}, "tolvex: unexpected argument \"config.yaml\"" + usage},
      {{""}, "tolvex: unexpected argument \"\"" + usage},
      {{"-"}, "tolvex: unexpected argument \"-\"" + usage},
      {{"x", "-c"}, "tolvex: unexpected argument \"x\"" + usage},
      {{"--help", "x"},
       "tolvex: unexpected argument \"x\" after --help" + usage},
      {{"--help", "--help", "--help"},
       "tolvex: unexpected argument \"--help\" after --help" + usage},
      {{"-c", "a", "b"},
       "tolvex: unexpected argument \"b\" after the configuration file" +
           usage},
      {{"-c", "config.yaml", "-c", "config.yaml"},
       "tolvex: unexpected argument \"-c\" after the configuration file" +
           usage},
      {{"-x\x1b[2J"}, "tolvex: unknown option \"-x\\x1b[2J\"" + usage},
      {{"--VERSION"}, "tolvex: unknown option \"--VERSION\"" + usage},
      {{"-V"}, "tolvex: unknown option \"-V\"" + usage},
      {{"--version", "x"},
       "tolvex: unexpected argument \"x\" after --version" + usage},
      {{"--version", "-c", "config.yaml"},
       "tolvex: unexpected argument \"-c\" after --version" + usage},
      {{"-c", "config.yaml", "--version"},
       "tolvex: unexpected argument \"--version\" after the configuration "
       "file" + usage},
      {{"--dry-run"},
       "tolvex: --dry-run needs -c and the path of a configuration file" +
           usage},
      {{"--dry-run", "-c"},
       "tolvex: -c needs the path of a configuration file" + usage},
      {{"--dry-run", "config.yaml"},
       "tolvex: unexpected argument \"config.yaml\" after --dry-run" + usage},
      {{"--dry-run", "--dry-run", "-c", "config.yaml"},
       "tolvex: unexpected argument \"--dry-run\" after --dry-run" + usage},
      {{"-c", "config.yaml", "--dry-run", "--dry-run"},
       "tolvex: unexpected argument \"--dry-run\" after --dry-run" + usage},
      {{"--dry-run", "-c", "config.yaml", "--dry-run"},
       "tolvex: unexpected argument \"--dry-run\" after the configuration "
       "file" + usage},
      {{"-c", "config.yaml", "--dry-run", "-c", "config.yaml"},
       "tolvex: unexpected argument \"-c\" after --dry-run" + usage},
      {{"--dry-run", "--help"},
       "tolvex: unexpected argument \"--help\" after --dry-run" + usage},
      {{"--help", "--dry-run"},
       "tolvex: unexpected argument \"--dry-run\" after --help" + usage},
  };
  write_file(work_ / "config.yaml", kReadmeConfig);
  for (const UnrecognizedCase& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " and " +
                 std::to_string(c.arguments.size() - 1) + " more");
    ProgramResult result = tolvex(c.arguments);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(work_entries(), Strings{"config.yaml"});
  }
  EXPECT_FALSE(vcpkg_arguments());
}

TEST_F(Tolvex, AFreshTemplateHasNoPackagesToExport) {
  ASSERT_EQ(tolvex({}).exit_status, 0);
  ProgramResult result = tolvex({"-c", "export-config.yaml"});
  EXPECT_EQ(result.out, kNoPackages);
  // Its D:/export is meant for Windows; elsewhere it would be a folder.
  EXPECT_EQ(result.err,
            kWindows ? ""
                     : "tolvex: export-config.yaml:4:12: warning: outputDir "
                       "\"D:/export\" is a Windows drive path; here it is a "
                       "folder \"D:\" in the working directory\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_FALSE(vcpkg_arguments());
}

// What a script appends to the template is a line of its own:
// tolvex; echo 'archiveName: deps' >> export-config.yaml
TEST_F(Tolvex, ALineAppendedToTheTemplateIsAKeyOfItsOwn) {
  ASSERT_EQ(tolvex({}).exit_status, 0);
  const fs::path config = work_ / "export-config.yaml";
  write_file(config, read_file(config) + "archiveName: deps\n");
  ProgramResult result = tolvex({"-c", "export-config.yaml"});
  EXPECT_EQ(result.out, kNoPackages);
  EXPECT_EQ(result.err,
            kWindows ? ""
                     : "tolvex: export-config.yaml:4:12: warning: outputDir "
                       "\"D:/export\" is a Windows drive path; here it is a "
                       "folder \"D:\" in the working directory\n");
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
