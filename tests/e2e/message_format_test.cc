// --message-format=github: the messages with a place in the file are also
// GitHub Actions workflow commands on standard output.

#include "tolvex_fixture.h"

namespace {

// The cases below pair what this option adds to standard output with the line on standard error,
// which stays as it is without the option.
const char kGitHub[] = "--message-format=github";

// An annotation is the standard error line taken apart: file, line and column move into the
// command's properties, and the word "warning: " goes, since the command's name, ::warning or
// ::error, already says it. Annotations come before the announcement. An unknown key is marked at
// the key, a bad value at the value: in "format: tar" eight characters come before the value, so
// col=9, and in "packages: zlib" ten do, so col=11.
TEST_F(Tolvex, AnnotatesEachMessageThatHasAPlace) {
  // It begins with "warning: " because it serves standard error; the annotations spell the message
  // out again without that word.
  const std::string misspelt =
      "warning: unknown key \"outputdir\" is ignored; did you mean "
      "\"outputDir\"?";
  // A row gives its name, the file's text, standard output, standard error, the exit status, the
  // vcpkg runs and the arguments. The second row leaves the arguments out, to run without the
  // option; the last has std::nullopt for the text, as its file must not exist. A percent sign
  // becomes %25 because GitHub decodes percent sequences in a command, and a comma in the file's
  // name becomes %2C because commas separate the properties. Commas in the message itself stay as
  // they are.
  const TableRun cases[] = {
      {"a warning, and the export goes ahead",
       "triplet: t\npackages: [zlib]\noutputdir: out\n",
       "::warning file=config.yaml,line=3,col=1::unknown key \"outputdir\" "
       "is ignored; did you mean \"outputDir\"?\n"
       "Exporting packages: vcpkg export --zip --output-dir= zlib:t \n"
       "stand-in vcpkg: 4 arguments\n",
       "tolvex: config.yaml:3:1: " + misspelt + "\n",
       0,
       {{"export", "--zip", "--output-dir=", "zlib:t"}},
       {"-c", "config.yaml", kGitHub}},
      {"without the option, the lines as ever",
       "triplet: t\npackages: [zlib]\noutputdir: out\n",
       "Exporting packages: vcpkg export --zip --output-dir= zlib:t \n"
       "stand-in vcpkg: 4 arguments\n",
       "tolvex: config.yaml:3:1: " + misspelt + "\n",
       0,
       {{"export", "--zip", "--output-dir=", "zlib:t"}}},
      {"with --strict, a warning still, and nothing runs",
       "triplet: t\npackages: [zlib]\noutputdir: out\n",
       "::warning file=config.yaml,line=3,col=1::unknown key \"outputdir\" "
       "is ignored; did you mean \"outputDir\"?\n",
       "tolvex: config.yaml:3:1: " + misspelt + "\n",
       1,
       {},
       {"-c", "config.yaml", "--strict", kGitHub}},
      {"warnings in file order",
       "Triplet: t\npackages: zlib\n",
       "::warning file=config.yaml,line=1,col=1::unknown key \"Triplet\" is "
       "ignored; did you mean \"triplet\"?\n"
       "::warning file=config.yaml,line=2,col=11::packages must be a list of "
       "package names; as a single value it exports nothing\n" +
           std::string(kNoPackages),
       "tolvex: config.yaml:1:1: warning: unknown key \"Triplet\" is "
       "ignored; did you mean \"triplet\"?\n"
       "tolvex: config.yaml:2:11: warning: packages must be a list of "
       "package names; as a single value it exports nothing\n",
       0,
       {},
       {"-c", "config.yaml", kGitHub}},
      {"a refusal",
       "packages: [zlib]\nformat: tar\n",
       "::error file=config.yaml,line=2,col=9::format must be zip, 7zip or "
       "raw, not \"tar\"\n",
       "tolvex: config.yaml:2:9: format must be zip, 7zip or raw, not "
       "\"tar\"\n",
       1,
       {},
       {"-c", "config.yaml", kGitHub}},
      {"a percent sign in the message",
       "packages: [zlib]\nformat: 100%\n",
       "::error file=config.yaml,line=2,col=9::format must be zip, 7zip or "
       "raw, not \"100%25\"\n",
       "tolvex: config.yaml:2:9: format must be zip, 7zip or raw, not "
       "\"100%\"\n",
       1,
       {},
       {"-c", "config.yaml", kGitHub}},
      {"a control character, escaped as on standard error",
       "packages: [zlib]\narchiveName: \"a\\eb\"\n",
       "::error file=config.yaml,line=2,col=14::archiveName holds a control "
       "character: \"a\\x1bb\"; in double quotes a backslash starts an "
       "escape sequence: write the value in single quotes ('D:\\export') or "
       "with forward slashes (D:/export)\n",
       "tolvex: config.yaml:2:14: archiveName holds a control character: "
       "\"a\\x1bb\"; in double quotes a backslash starts an escape sequence: "
       "write the value in single quotes ('D:\\export') or with forward "
       "slashes (D:/export)\n",
       1,
       {},
       {"-c", "config.yaml", kGitHub}},
      {"a comma in the file's name",
       "packages: [zlib]\nformat: tar\n",
       "::error file=deps%2Cv2.yaml,line=2,col=9::format must be zip, 7zip "
       "or raw, not \"tar\"\n",
       "tolvex: deps,v2.yaml:2:9: format must be zip, 7zip or raw, not "
       "\"tar\"\n",
       1,
       {},
       {"-c", "deps,v2.yaml", kGitHub}},
      {"the file's name as given, in a folder",
       "packages: [zlib]\nformat: tar\n",
       "::error file=ci/deps.yaml,line=2,col=9::format must be zip, 7zip or "
       "raw, not \"tar\"\n",
       "tolvex: ci/deps.yaml:2:9: format must be zip, 7zip or raw, not "
       "\"tar\"\n",
       1,
       {},
       {"-c", "ci/deps.yaml", kGitHub}},
      {"a message about the whole file has no place",
       "triplet: t\n",
       kNoPackages,
       no_packages_key_warning(),
       0,
       {},
       {"-c", "config.yaml", kGitHub}},
      {"nor has a file that cannot be read",
       std::nullopt,
       "",
       "tolvex: missing.yaml: cannot read the file: No such file or "
       "directory\n",
       1,
       {},
       {"-c", "missing.yaml", kGitHub}},
  };
  // Warnings alone end with status 0, or with 1 under --strict; a refusal or an unreadable file
  // ends with 1, and no row with status 1 expects a vcpkg run.
  expect_runs(cases);
}

// As on standard error, a control character in the file's name is shown
// escaped, never written raw. Windows allows none in a file name.
TEST_F(Tolvex, AnnotatesAFileWhoseNameHoldsAControlCharacter) {
  // The skip leaves the test at once, so it has to come before the file is created.
  if (kWindows)
    GTEST_SKIP() << "Windows allows no control character in a file name";
  // ESC followed by "[2J" clears a terminal, so written raw the name would act instead of being
  // shown. The hex escape in this literal ends at "[", which is no hex digit; in the expected
  // texts the doubled backslash gives the four visible characters \x1b.
  write_file(work_ / "a\x1b[2Jb.yaml", "packages: [zlib]\nformat: tar\n");
  ProgramResult result = tolvex({"-c", "a\x1b[2Jb.yaml", kGitHub});
  EXPECT_EQ(result.out,
            "::error file=a\\x1b[2Jb.yaml,line=2,col=9::format must be zip, "
            "7zip or raw, not \"tar\"\n");
  EXPECT_EQ(result.err,
            "tolvex: a\\x1b[2Jb.yaml:2:9: format must be zip, 7zip or raw, "
            "not \"tar\"\n");
  EXPECT_EQ(result.exit_status, 1);
}

// Annotations that could not be written fail the run before anything
// runs, as an announcement that could not be does.
TEST_F(Tolvex, AnAnnotationThatCannotBeWrittenIsAnError) {
  SKIP_ON_WINDOWS();
  // With a working standard output this file is exported and ends with 0, so the status 1 below
  // comes from the failed write alone.
  write_file(work_ / "config.yaml",
             "triplet: t\npackages: [zlib]\noutputdir: out\n");
  ProgramRun run = run_of({"-c", "config.yaml", kGitHub});
  run.output = Output::kFull;
  ProgramResult result = run_program(run);
  // The warning still arrives, since only standard output is full, and the write error follows it.
  EXPECT_EQ(result.err,
            "tolvex: config.yaml:3:1: warning: unknown key \"outputdir\" is "
            "ignored; did you mean \"outputDir\"?\n"
            "tolvex: write error: No space left on device\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());
}

// Standard input is no file of the repository to annotate.
TEST_F(Tolvex, AnnotatesNothingReadFromStandardInput) {
  // In a named file the same text gets an ::error line; here the option is accepted and adds
  // nothing, while the refusal and its status stay.
  ProgramRun run = run_of({"-c", "-", kGitHub});
  run.input = "packages: [zlib]\nformat: tar\n";
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tolvex: <stdin>:2:9: format must be zip, 7zip or raw, not "
            "\"tar\"\n");
  EXPECT_EQ(result.exit_status, 1);
}

// The value must match exactly, case included, so "GitHub" is refused. It may follow "=" or be the
// next argument; with nothing after the option, the message says what is needed.
TEST_F(Tolvex, RefusesAnotherMessageFormat) {
  write_file(work_ / "config.yaml", kReadmeConfig);
  const std::string usage = "; tolvex --help shows the usage\n";
  const struct {
    Strings arguments;
    std::string err;
    // These mistakes end with 0, but with 1 under --strict, even where --strict stands after the
    // refused option, as in the second case.
    int status;
  } cases[] = {
      {{"-c", "config.yaml", "--message-format=json"},
       "tolvex: --message-format must be github, not \"json\"" + usage, 0},
      {{"--message-format", "GitHub", "-c", "config.yaml", "--strict"},
       "tolvex: --message-format must be github, not \"GitHub\"" + usage, 1},
      {{"-c", "config.yaml", "--message-format"},
       "tolvex: --message-format needs a message format: github" + usage, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    ProgramResult result = tolvex(c.arguments);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, c.status);
  }
  // One check after the loop covers the three cases. The file is a valid export, so it is the
  // option that keeps vcpkg from running.
  EXPECT_FALSE(vcpkg_arguments());
}

}  // namespace
