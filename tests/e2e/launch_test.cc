// Starting vcpkg: its arguments, how its end is passed on, what happens
// when it cannot be found or started, and output that cannot be written.

#include "tolvex_fixture.h"

namespace {

// What kReadmeConfig gives inside a manifest project.
const char kClassicExport[] =
    "Exporting packages: vcpkg export --classic --zip --output-dir=D:/export "
    "zlib:x64-windows fmt:x64-windows \n"
    "stand-in vcpkg: 6 arguments\n";

TEST_F(Tolvex, ExportAnnouncesAndRunsVcpkg) {
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.out, kReadmeExport);
  EXPECT_EQ(result.err, readme_warning());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(), kReadmeArguments);
}

// Inside a project with a vcpkg.json, in its root or below it, vcpkg
// takes package names only in classic mode; outside one the command has
// no --classic.
TEST_F(Tolvex, AsksForClassicModeInsideAManifestProject) {
  write_file(work_ / "vcpkg.json", "{}\n");
  fs::create_directories(work_ / "sub" / "dir");
  for (const fs::path& directory : {work_, work_ / "sub" / "dir"}) {
    SCOPED_TRACE(directory.string());
    fs::remove(record_);
    write_file(directory / "config.yaml", kReadmeConfig);
    ProgramRun run = run_of({"-c", "config.yaml"});
    run.directory = directory.string();
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.out, kClassicExport);
    EXPECT_EQ(result.err, readme_warning());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(vcpkg_arguments(),
              (Strings{"export", "--classic", "--zip", "--output-dir=D:/export",
                       "zlib:x64-windows", "fmt:x64-windows"}));
  }
}

// vcpkg takes manifest mode as soon as the name exists and only then
// fails to read it ("Failed to load manifest"), so whatever the name
// holds, vcpkg is told to work in classic mode.
TEST_F(Tolvex, AnyEntryNamedVcpkgJsonMakesAManifestProject) {
  const char* const kinds[] = {"a directory", "an empty file",
                               "a link to nothing"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    fs::remove_all(root_ / "vcpkg.json");
    fs::remove(record_);
    const std::string what = kind;
    if (what == "a directory") {
      fs::create_directory(root_ / "vcpkg.json");
    } else if (what == "an empty file") {
      write_file(root_ / "vcpkg.json", "");
    } else {
      std::string error =
          make_symlink(root_ / "missing.json", root_ / "vcpkg.json");
      if (!error.empty()) {
        ASSERT_TRUE(kWindows) << error;
        continue;  // Wine makes no symbolic links
      }
    }
    ProgramResult result = export_with(kReadmeConfig);
    EXPECT_EQ(result.out, kClassicExport);
    EXPECT_EQ(result.err, readme_warning());
    EXPECT_EQ(result.exit_status, 0);
  }
}

struct ArgumentCase {
  const char* name;
  std::string config;
  Strings arguments;
  std::string err_off_windows = "";  // the warning a drive path gets
};

TEST_F(Tolvex, EveryArgumentReachesVcpkgLiterally) {
  const ArgumentCase cases[] = {
      {"shell characters",
       "triplet: x64-linux\noutputDir: /tmp/out dir\npackages:\n"
       "  - 'a&b'\n  - 'c|d'\n  - 'e;f'\n  - '\"g\"'\n  - \"h'\"\n"
       "  - '$(touch${IFS}pwned)'\n  - '*'\n  - '`id`'\n  - '>x'\n",
       {"export", "--zip", "--output-dir=/tmp/out dir", "a&b:x64-linux",
        "c|d:x64-linux", "e;f:x64-linux", "\"g\":x64-linux", "h':x64-linux",
        "$(touch${IFS}pwned):x64-linux", "*:x64-linux", "`id`:x64-linux",
        ">x:x64-linux"}},
      {"order and duplicates", "triplet: t\npackages: [fmt, zlib, fmt]\n",
       {"export", "--zip", "--output-dir=", "fmt:t", "zlib:t", "fmt:t"}},
      {"no triplet, an empty directory",
       "outputDir: ''\npackages: [zlib]\n",
       {"export", "--zip", "--output-dir=", "zlib:"}},
      {"Windows quoting: quotes, backslashes, cmd.exe characters",
       "triplet: 'x\\'\noutputDir: 'C:\\out dir\\'\npackages:\n"
       "  - 'a\\b'\n  - '\"q\"'\n  - 'b\\\"c'\n  - '%PATH%'\n"
       "  - '^&^|!x!'\n  - 'd\\\\\"e'\n",
       {"export", "--zip", "--output-dir=C:\\out dir\\", "a\\b:x\\",
        "\"q\":x\\", "b\\\"c:x\\", "%PATH%:x\\", "^&^|!x!:x\\",
        "d\\\\\"e:x\\"},
       "tolvex: config.yaml:2:12: warning: outputDir \"C:\\out dir\\\" is a "
       "Windows drive path; here it is a folder \"C:\\out dir\\\" in the "
       "working directory\n"},
      {"bytes beyond ASCII and blanks",
       "triplet: t\noutputDir: \"D:/ \\u00e9x  port\"\npackages: [\"\\u00e9\"]\n",
       {"export", "--zip", "--output-dir=D:/ \xc3\xa9x  port", "\xc3\xa9:t"},
       "tolvex: config.yaml:2:12: warning: outputDir \"D:/ \xc3\xa9x  port\" is "
       "a Windows drive path; here it is a folder \"D:\" in the working "
       "directory\n"},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(record_);
    ProgramResult result = export_with(c.config);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, kWindows ? "" : c.err_off_windows);
    EXPECT_EQ(vcpkg_arguments(), c.arguments);
  }
  EXPECT_EQ(work_entries(), Strings{"config.yaml"});
}

struct StatusCase {
  const char* environment;
  int exit_status;  // -1 when it ends by a signal
  int signal;       // a POSIX signal, not a Windows condition
};

TEST_F(Tolvex, PassesOnHowVcpkgEnded) {
  const StatusCase cases[] = {
      {"STAND_IN_EXIT=0", 0, 0},
      {"STAND_IN_EXIT=1", 1, 0},
      {"STAND_IN_EXIT=3", 3, 0},
      {"STAND_IN_EXIT=255", 255, 0},
      // tolvex has become vcpkg: whoever started it sees the signal, as a
      // shell would show it (128+N).
      {"STAND_IN_SIGNAL=15", -1, 15},
      {"STAND_IN_SIGNAL=9", -1, 9},
      // Ctrl-C, sent to the whole process group.
      {"STAND_IN_INTERRUPT=1", -1, 2},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.environment);
    if (c.signal != 0 && kWindows)
      continue;
    extra_environment_ = {c.environment};
    ProgramResult result = export_with(kReadmeConfig);
    EXPECT_EQ(result.signal, c.signal);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.err, readme_warning());
    EXPECT_EQ(result.out.rfind("Exporting packages: vcpkg export", 0), 0u);
  }
}

TEST_F(Tolvex, VcpkgGetsTheDefaultSignalActions) {
  SKIP_ON_WINDOWS();
  extra_environment_ = {"STAND_IN_SIGNALS=1"};
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_NE(result.out.find("SIGINT default, SIGQUIT default, "
                            "SIGPIPE default\n"),
            std::string::npos)
      << result.out;
}

// The failed start is reported after the announcement of the run that
// could not start, the install's where there is one, which then exports
// nothing.
struct StartCase {
  const char* name;
  std::string config;
  std::string announcement;
};

const StartCase kStartCases[] = {
    {"the export", kReadmeConfig,
     "Exporting packages: vcpkg export --zip --output-dir=D:/export "
     "zlib:x64-windows fmt:x64-windows \n"},
    {"the install", std::string(kReadmeConfig) + "install: true\n",
     "Installing packages: vcpkg install --recurse zlib:x64-windows fmt:x64-windows \n"},
};

TEST_F(Tolvex, VcpkgNotFoundIs127) {
  fs::create_directory(root_ / "empty");
  path_ = (root_ / "empty").string();
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(c.name);
    ProgramResult result = export_with(c.config);
    EXPECT_EQ(result.out, c.announcement);
    EXPECT_EQ(result.err,
              readme_warning() +
                  (kWindows ? "tolvex: cannot run vcpkg: vcpkg.exe was not "
                              "found in the directories of PATH\n"
                            : "tolvex: cannot run vcpkg: vcpkg was not found "
                              "in the directories of PATH\n"));
    EXPECT_EQ(result.exit_status, 127);
  }
}

// The hint names VCPKG_ROOT only where vcpkg is there to be put on PATH;
// what runs is still only what PATH finds.
TEST_F(Tolvex, VcpkgNotFoundNamesAVcpkgRootHoldingIt) {
  const std::string program = kWindows ? "vcpkg.exe" : "vcpkg";
  fs::create_directories(root_ / "empty");
  fs::create_directories(root_ / "vcpkg root");
  fs::create_directories(root_ / "no program");
  fs::create_directories(root_ / "a directory" / program);
  fs::copy_file(STAND_IN_BINARY, root_ / "vcpkg root" / program);
  path_ = (root_ / "empty").string();
  const std::string not_found = "tolvex: cannot run vcpkg: " + program +
                                " was not found in the directories of PATH";
  const struct {
    std::string root;
    std::string err;
  } cases[] = {
      {(root_ / "vcpkg root").string(),
       not_found + "; VCPKG_ROOT is set: add \"" +
           (root_ / "vcpkg root").string() + "\" to PATH\n"},
      {(root_ / "no program").string(), not_found + "\n"},
      {(root_ / "a directory").string(), not_found + "\n"},
      {"", not_found + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    extra_environment_ = {"VCPKG_ROOT=" + c.root};
    ProgramResult result = export_with(kReadmeConfig);
    EXPECT_EQ(result.err, readme_warning() + c.err);
    EXPECT_EQ(result.exit_status, 127);
    EXPECT_FALSE(vcpkg_arguments());
  }
}

TEST_F(Tolvex, VcpkgNotExecutableIs126) {
  fs::create_directory(root_ / "bin");
  const fs::path program = root_ / "bin" / (kWindows ? "vcpkg.exe" : "vcpkg");
  write_file(program, "not a program\n");
  fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
  path_ = (root_ / "bin").string();
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(c.name);
    ProgramResult result = export_with(c.config);
    EXPECT_EQ(result.out, c.announcement);
    if (kWindows) {
      // The system's words, which name the program by its path.
      EXPECT_EQ(result.err.rfind("tolvex: cannot run vcpkg: ", 0), 0u);
      EXPECT_NE(result.err.find(program.string()), std::string::npos)
          << result.err;
      EXPECT_EQ(result.err.find("%1"), std::string::npos) << result.err;
    } else
      EXPECT_EQ(result.err, readme_warning() + "tolvex: cannot run vcpkg: " +
                                program.string() + ": Permission denied\n");
    EXPECT_EQ(result.exit_status, 126);
  }
}

// Found, but what it needs to start is missing: that is 126 as well, and
// the message says what is missing.
TEST_F(Tolvex, VcpkgWhoseInterpreterIsMissingIs126) {
  SKIP_ON_WINDOWS();
  fs::create_directory(root_ / "bin");
  const fs::path program = root_ / "bin" / "vcpkg";
  write_file(program, "#!/nonexistent/interpreter\n");
  fs::permissions(program, fs::perms::owner_all);
  path_ = (root_ / "bin").string();
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.err, readme_warning() + "tolvex: cannot run vcpkg: " +
                            program.string() + ": its interpreter (the \"#!\" line) or program "
                            "loader was not found\n");
  EXPECT_EQ(result.exit_status, 126);

  write_file(program, "no program at all\n");
  result = export_with(kReadmeConfig);
  EXPECT_EQ(result.err, readme_warning() + "tolvex: cannot run vcpkg: " +
                            program.string() + ": it is not in a format this system can run\n");
  EXPECT_EQ(result.exit_status, 126);
}

TEST_F(Tolvex, AFailedWriteToStandardOutputIsAnError) {
  SKIP_ON_WINDOWS();
  const char kFull[] = "tolvex: write error: No space left on device\n";
  write_file(work_ / "config.yaml", kReadmeConfig);
  write_file(work_ / "empty.yaml", "");

  ProgramRun run = run_of({});
  run.output = Output::kFull;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.err, kFull);
  EXPECT_EQ(result.exit_status, 1);
  // The template is what usage mode is for; it is still written.
  EXPECT_EQ(read_file(work_ / "export-config.yaml"), kTemplate);

  run = run_of({"-c", "empty.yaml"});
  run.output = Output::kFull;
  result = run_program(run);
  EXPECT_EQ(result.err, no_packages_key_warning("empty.yaml") + kFull);
  EXPECT_EQ(result.exit_status, 1);

  // An export whose announcement could not be shown is not run, nor is
  // a dry run.
  for (const Strings& arguments :
       {Strings{"-c", "config.yaml"}, Strings{"--dry-run", "-c", "config.yaml"},
        Strings{"--version"}}) {
    SCOPED_TRACE(arguments[0]);
    run = run_of(arguments);
    run.output = Output::kFull;
    result = run_program(run);
    EXPECT_EQ(result.err,
              (arguments[0] == "--version" ? "" : readme_warning()) + kFull);
    EXPECT_EQ(result.exit_status, 1);
  }

  EXPECT_FALSE(vcpkg_arguments());
}

TEST_F(Tolvex, AReaderThatWentAwayIsAWriteError) {
  write_file(work_ / "config.yaml", kReadmeConfig);
  ProgramRun run = run_of({"-c", "config.yaml"});
  run.output = Output::kClosedPipe;
  ProgramResult result = run_program(run);
  if (kWindows)
    EXPECT_EQ(result.err.rfind("tolvex: write error: ", 0), 0u) << result.err;
  else
    EXPECT_EQ(result.err, readme_warning() + "tolvex: write error: Broken pipe\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.signal, 0);
  EXPECT_FALSE(vcpkg_arguments());
}

// As execvp and a POSIX shell search: an empty entry of PATH, at its
// start, its end or between two, is the working directory.
TEST_F(Tolvex, AnEmptyPathEntryIsTheWorkingDirectory) {
  SKIP_ON_WINDOWS();
  fs::copy_file(STAND_IN_BINARY, work_ / "vcpkg");
  for (const char* path : {":/usr/bin", "/usr/bin:", "/usr/bin::/bin"}) {
    SCOPED_TRACE(path);
    fs::remove(record_);
    path_ = path;
    ProgramResult result = export_with(kReadmeConfig);
    EXPECT_EQ(result.err, readme_warning());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(vcpkg_arguments(),
              (Strings{"export", "--zip", "--output-dir=D:/export",
                       "zlib:x64-windows", "fmt:x64-windows"}));
  }
}

TEST_F(Tolvex, FindsVcpkgThroughTheDirectoriesOfPathInOrder) {
  fs::create_directories(root_ / "empty");
  fs::create_directories(root_ / "decoy" / (kWindows ? "vcpkg.exe" : "vcpkg"));
  path_ = (root_ / "empty").string() + kPathSeparator +
          (root_ / "decoy").string() + kPathSeparator + STAND_IN_DIR;
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.out, kReadmeExport);
  EXPECT_EQ(result.err, readme_warning());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(), kReadmeArguments);
}

}  // namespace
