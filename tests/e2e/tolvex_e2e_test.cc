// Runs the built tolvex as a user would: in an empty directory of its
// own, with the stand-in vcpkg first on PATH, checking the exact output,
// diagnostics, exit status, files and the arguments vcpkg received.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <string.h>
#include <unistd.h>
#endif

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

#ifdef _WIN32
// An ordinary constant rather than a macro, so both sides of an if on it are compiled on both
// systems. Code that calls functions of one system still needs #ifdef.
const bool kWindows = true;
const char kPathSeparator[] = ";";
#else
const bool kWindows = false;
const char kPathSeparator[] = ":";
#endif

// Signals, /dev/full, resource limits, symbolic links and removing the
// working directory are POSIX matters; Windows has its own tests below.
#define SKIP_ON_WINDOWS()                             \
  do {                                                \
    if (kWindows)                                     \
      GTEST_SKIP() << "not a Windows condition";      \
  } while (0)

const char kUsage[] =
    "Usage command as listed below:\n"
    "tolvex --help\n"
    "tolvex -c <config-file-path>\n";
// Compared byte for byte with the file tolvex writes, which has no line break at its end. The
// empty list matters: a template used as it is must export nothing.
const char kTemplate[] =
    "triplet: x64-windows\npackages:\n  []\noutputDir: D:/export";
const char kNoPackages[] = "No packages specified in config file.\n";
const char kNothingToDo[] =
    "tolvex: these arguments select nothing to do; tolvex --help shows the "
    "usage\n";
// Goes directly after a message, hence the semicolon at the start. It has no line break of its
// own, so each expected text adds one.
const char kBackslashHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";
const char kReadmeConfig[] =
    "triplet: x64-windows\n"
    "outputDir: D:/export\n"
    "packages:\n"
    "  - zlib\n"
    "  - fmt\n";

// Binary mode keeps the bytes as they are on Windows, where text mode would change line ends. A
// file that cannot be opened reads as "", so a test that must tell missing from empty has to check
// for existence separately.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The stream is a temporary that is closed at the end of the statement, so the content is complete
// before a program is started on it. An existing file is replaced, and the folder must already
// exist.
void write_file(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Asks about the name itself and not about what it leads to, so a dangling link counts as a link,
// where fs::exists would say that nothing is there.
bool is_link(const fs::path& path) {
#ifdef _WIN32
  DWORD attributes = GetFileAttributesW(path.wstring().c_str());
  // The comparison has to come first: the value for a failed call has all its bits set and would
  // pass the test for the reparse point.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
  return fs::is_symlink(path);
#endif
}

// "" or why the link could not be made; the C++ library of mingw-w64 has
// no symbolic links, Windows itself does.
std::string make_symlink(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
  if (!CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
    return "error " + std::to_string(GetLastError());
  // Wine 8 reports success and makes nothing.
  return is_link(link) ? "" : "CreateSymbolicLinkW made no link";
#else
  std::error_code error;
  // The overload with an error code does not throw, so the caller can decide whether a missing
  // link is a reason to skip or a failure.
  fs::create_symlink(target, link, error);
  return error ? error.message() : "";
#endif
}

class Tolvex : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // create_directory returns true only when it made the directory. If another run already has
    // that number, the loop draws a new one instead of sharing the directory.
    do {
      root_ = fs::temp_directory_path() /
              ("tolvex-e2e-" + std::to_string(random()));
    } while (!fs::create_directory(root_));
    work_ = root_ / "work";
    fs::create_directory(work_);
    record_ = root_ / "vcpkg.args";
    path_ = std::string(STAND_IN_DIR) + (kWindows ? "" : ":/usr/bin:/bin");
  }

  void TearDown() override {
    std::error_code ignored;
    // A directory without owner permissions could not be emptied. Errors are ignored here and
    // below, so a failed cleanup does not turn into a failed test.
    fs::permissions(work_, fs::perms::owner_all, fs::perm_options::add,
                    ignored);
    fs::remove_all(root_, ignored);
  }

  // Returns a description that a test may still change, such as its directory, output or limits,
  // before run_program gets it. path_ and extra_environment_ are read at each call, so a test can
  // set them between two runs.
  ProgramRun run_of(const Strings& arguments) const {
    ProgramRun run;
    run.argv = {TOLVEX_BINARY};
    run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
    run.environment = {"PATH=" + path_, "STAND_IN_RECORD=" + record_.string()};
    run.environment.insert(run.environment.end(), extra_environment_.begin(),
                           extra_environment_.end());
    run.directory = work_.string();
    return run;
  }

  ProgramResult tolvex(const Strings& arguments) const {
    return run_program(run_of(arguments));
  }

  // Writes over config.yaml each time, so a loop over configurations leaves one file behind and
  // positions in messages refer to the latest content.
  ProgramResult export_with(const std::string& config) const {
    write_file(work_ / "config.yaml", config);
    return tolvex({"-c", "config.yaml"});
  }

  // The arguments the stand-in got, or nothing if it never ran.
  std::optional<Strings> vcpkg_arguments() const {
    // No record means that vcpkg was not started, which differs from a record with no arguments. A
    // test that runs tolvex repeatedly has to remove the record itself when a stale one could
    // mislead it.
    if (!fs::exists(record_))
      return std::nullopt;
    Strings arguments;
    std::string recorded = read_file(record_);
    // Each argument in the record ends with a NUL byte, which an argument cannot contain, so
    // spaces, line breaks and empty arguments survive. For "export" and "--zip" the ends are found
    // at 6 and 12, and the loop stops at 13, the size of the record.
    for (size_t start = 0; start < recorded.size();) {
      size_t end = recorded.find('\0', start);
      arguments.push_back(recorded.substr(start, end - start));
      start = end + 1;
    }
    return arguments;
  }

  // The order of a directory listing is unspecified, so this is compared with a list of one name
  // or tested for being empty. More names would need sorting first.
  Strings work_entries() const {
    Strings names;
    for (const fs::directory_entry& entry : fs::directory_iterator(work_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path root_, work_, record_;
  std::string path_;
  Strings extra_environment_;
};

TEST_F(Tolvex, UsagePrintsTheLinesAndWritesTheTemplate) {
  for (const Strings& arguments : {Strings{}, Strings{"--help"}}) {
    SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments[0]);
    // A template left by the first round would be kept and reported on standard error, so the
    // second round needs an empty place again.
    fs::remove(work_ / "export-config.yaml");
    ProgramResult result = tolvex(arguments);
    EXPECT_EQ(result.out, kUsage);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(work_ / "export-config.yaml"), kTemplate);
  }
  EXPECT_FALSE(vcpkg_arguments());
}

// Near misses of the two valid forms must neither export nor write the template. They are not
// failures either: the status is 0 and the hint goes to standard error.
TEST_F(Tolvex, OtherArgumentsDoNothingButSaySo) {
  const Strings cases[] = {
      {"--HELP"}, {"-h"},          {"help"},          {"-c"},
      {""},       {"--help", "x"}, {"-c", "a", "b"},  {"x", "-c"},
      {"-C", "config.yaml"},       {"--help", "--help", "--help"},
  };
  // A usable configuration lies ready, so {"-C", "config.yaml"} would export something if the case
  // of the letter were ignored.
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

TEST_F(Tolvex, ExportAnnouncesAndRunsVcpkg) {
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.out,
            "Exporting packages: vcpkg export --zip --output-dir=D:/export "
            "zlib:x64-windows fmt:x64-windows \n"
            "stand-in vcpkg: 5 arguments\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(),
            (Strings{"export", "--zip", "--output-dir=D:/export",
                     "zlib:x64-windows", "fmt:x64-windows"}));
}

// Inside a project with a vcpkg.json, vcpkg refuses package names; the
// command stays as it is, and one line says why it will fail.
TEST_F(Tolvex, WarnsInsideAManifestProject) {
  const char kWarning[] =
      "vcpkg.json puts vcpkg in manifest mode here, and exporting packages "
      "by name needs classic mode: run tolvex outside that project\n";
  // The file goes into the parent of the working directory, so the warning appears only if tolvex
  // looks upward as well.
  write_file(root_ / "vcpkg.json", "{}\n");
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.out,
            "Exporting packages: vcpkg export --zip --output-dir=D:/export "
            "zlib:x64-windows fmt:x64-windows \n"
            "stand-in vcpkg: 5 arguments\n");
  // On Windows only the part after the path is looked for; on POSIX the whole line must match,
  // including the directory where vcpkg.json was found.
  if (kWindows)
    EXPECT_NE(result.err.find(kWarning), std::string::npos) << result.err;
  else
    EXPECT_EQ(result.err, "tolvex: warning: " + root_.string() + "/" +
                              kWarning);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(),
            (Strings{"export", "--zip", "--output-dir=D:/export",
                     "zlib:x64-windows", "fmt:x64-windows"}));
}

TEST_F(Tolvex, AConfigPathBeyondTheLegacyCodePageIsFound) {
  // On Windows this holds only when the program runs with UTF-8 as its
  // code page: no legacy code page has both of these characters.
  const std::string name = "\xe6\xbc\xa2\xce\xa9.yaml";
  // u8path says that the bytes are UTF-8. A plain std::string would be read in the current code
  // page on Windows and could create a file of another name.
  write_file(work_ / fs::u8path(name), kReadmeConfig);
  ProgramResult result = tolvex({"-c", name});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(vcpkg_arguments());

  // A name that cannot be opened must come back in the message with its bytes unchanged, and not
  // be escaped as a control character would be.
  result = tolvex({"-c", "missing-\xce\xa9.yaml"});
  EXPECT_EQ(result.err, "tolvex: missing-\xce\xa9.yaml: cannot read the "
                        "file: No such file or directory\n");
}

struct ArgumentCase {
  const char* name;
  std::string config;
  Strings arguments;
};

// Values pass from YAML to vcpkg without a shell or a quoting rule changing them. The order and
// duplicates of the list stay: fmt, zlib, fmt arrives as three packages. A missing outputDir gives
// "--output-dir=", whereas an explicit null arrives as the word null.
TEST_F(Tolvex, EveryArgumentReachesVcpkgLiterally) {
  const ArgumentCase cases[] = {
      {"shell characters",
       "triplet: x64-linux\noutputDir: /tmp/out dir\npackages:\n"
       "  - 'a&b'\n  - 'c|d'\n  - 'e;f'\n  - '\"g\"'\n  - \"h'\"\n"
       "  - '$(touch pwned)'\n  - '*'\n  - '`id`'\n  - '>x'\n",
       {"export", "--zip", "--output-dir=/tmp/out dir", "a&b:x64-linux",
        "c|d:x64-linux", "e;f:x64-linux", "\"g\":x64-linux", "h':x64-linux",
        "$(touch pwned):x64-linux", "*:x64-linux", "`id`:x64-linux",
        ">x:x64-linux"}},
      {"order and duplicates", "triplet: t\npackages: [fmt, zlib, fmt]\n",
       {"export", "--zip", "--output-dir=", "fmt:t", "zlib:t", "fmt:t"}},
      {"no triplet, null values",
       "outputDir: ~\npackages: [zlib, ~]\n",
       {"export", "--zip", "--output-dir=null", "zlib:", "null:"}},
      {"Windows quoting: quotes, backslashes, cmd.exe characters",
       "triplet: 'x\\'\noutputDir: 'C:\\out dir\\'\npackages:\n"
       "  - 'a b'\n  - '\"q\"'\n  - 'b\\\"c'\n  - '%PATH%'\n"
       "  - '^&^|!x!'\n  - 'd\\\\ e'\n",
       {"export", "--zip", "--output-dir=C:\\out dir\\", "a b:x\\",
        "\"q\":x\\", "b\\\"c:x\\", "%PATH%:x\\", "^&^|!x!:x\\",
        "d\\\\ e:x\\"}},
      {"bytes beyond ASCII and blanks",
       "triplet: t\noutputDir: \"D:/\\u00e9xport \\t\"\npackages: [' a ']\n",
       {"export", "--zip", "--output-dir=D:/\xc3\xa9xport \t", " a :t"}},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a run that failed to start vcpkg would be compared with the arguments of the
    // case before.
    fs::remove(record_);
    ProgramResult result = export_with(c.config);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(vcpkg_arguments(), c.arguments);
  }
  // If a shell had seen the arguments, $(touch pwned) or >x would have left a file here.
  EXPECT_EQ(work_entries(), Strings{"config.yaml"});
}

// As Windows PowerShell 5.1 writes a file: UTF-16 LE with a byte order
// mark. K (U+041A) and E with caron (U+011A) each hold a 0x1A byte, where
// a text-mode read on Windows would stop.
TEST_F(Tolvex, ReadsAUtf16FileWhole) {
  const std::u16string text =
      u"# \u041a\r\ntriplet: t\r\noutputDir: D:/\u011axport\r\n"
      u"packages:\r\n  - zlib\r\n  - boost\r\n";
  std::string bytes = "\xff\xfe";
  // The low byte goes first, as the byte order mark announces. U+041A becomes 1A 04 and U+011A
  // becomes 1A 01, so the critical byte comes once in the comment line and once in a value. The
  // second character reaches vcpkg as the UTF-8 bytes C4 9A.
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xff));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  ProgramResult result = export_with(bytes);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(vcpkg_arguments(),
            (Strings{"export", "--zip", "--output-dir=D:/\xc4\x9axport",
                     "zlib:t", "boost:t"}));
}

// An empty file, an empty list and a single value in place of the list all count as no packages,
// with status 0. A mapping there is refused instead, as a later test shows.
TEST_F(Tolvex, NoPackagesLaunchesNothing) {
  for (const char* config : {"", "triplet: t\npackages: []\n", "packages: x"}) {
    SCOPED_TRACE(config);
    ProgramResult result = export_with(config);
    EXPECT_EQ(result.out, kNoPackages);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
  }
  EXPECT_FALSE(vcpkg_arguments());
}

TEST_F(Tolvex, AFreshTemplateHasNoPackagesToExport) {
  // ASSERT, because the second run reads the file that this one writes.
  ASSERT_EQ(tolvex({}).exit_status, 0);
  ProgramResult result = tolvex({"-c", "export-config.yaml"});
  EXPECT_EQ(result.out, kNoPackages);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_FALSE(vcpkg_arguments());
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
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind("Exporting packages: vcpkg export", 0), 0u);
  }
}

// A signal that is ignored stays ignored across exec. Whatever tolvex sets for its own use must
// therefore be put back first, or vcpkg would not stop on Ctrl-C or on a closed pipe.
TEST_F(Tolvex, VcpkgGetsTheDefaultSignalActions) {
  SKIP_ON_WINDOWS();
  extra_environment_ = {"STAND_IN_SIGNALS=1"};
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_NE(result.out.find("SIGINT default, SIGQUIT default, "
                            "SIGPIPE default\n"),
            std::string::npos)
      << result.out;
}

TEST_F(Tolvex, VcpkgNotFoundIs127) {
  fs::create_directory(root_ / "empty");
  // The directory exists but is empty, and PATH holds nothing else. The announcement is still
  // expected, because the search fails only after it has been printed.
  path_ = (root_ / "empty").string();
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.out,
            "Exporting packages: vcpkg export --zip --output-dir=D:/export "
            "zlib:x64-windows fmt:x64-windows \n");
  EXPECT_EQ(result.err,
            kWindows ? "tolvex: cannot run vcpkg: vcpkg.exe was not found in "
                       "the directories of PATH\n"
                     : "tolvex: cannot run vcpkg: vcpkg was not found in the "
                       "directories of PATH\n");
  EXPECT_EQ(result.exit_status, 127);
}

TEST_F(Tolvex, VcpkgNotExecutableIs126) {
  fs::create_directory(root_ / "bin");
  const fs::path program = root_ / "bin" / (kWindows ? "vcpkg.exe" : "vcpkg");
  write_file(program, "not a program\n");
  // The file is there but has no execute permission, which separates 126, found but not runnable,
  // from 127, not found. On Windows the content is what keeps it from running, so only the
  // beginning of the message is compared.
  fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
  path_ = (root_ / "bin").string();
  ProgramResult result = export_with(kReadmeConfig);
  if (kWindows)
    EXPECT_EQ(result.err.rfind("tolvex: cannot run vcpkg: ", 0), 0u);
  else
    EXPECT_EQ(result.err, "tolvex: cannot run vcpkg: " + program.string() +
                              ": Permission denied\n");
  EXPECT_EQ(result.exit_status, 126);
}

// Found, but what it needs to start is missing: that is 126 as well, and
// the message says what is missing.
TEST_F(Tolvex, VcpkgWhoseInterpreterIsMissingIs126) {
  SKIP_ON_WINDOWS();
  fs::create_directory(root_ / "bin");
  const fs::path program = root_ / "bin" / "vcpkg";
  // For a script whose interpreter is missing, exec reports the same error as for a missing file.
  // The expected message shows that tolvex must tell the two apart, since the script itself was
  // found.
  write_file(program, "#!/nonexistent/interpreter\n");
  fs::permissions(program, fs::perms::owner_all);
  path_ = (root_ / "bin").string();
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.err, "tolvex: cannot run vcpkg: " + program.string() +
                            ": its interpreter (the \"#!\" line) or program "
                            "loader was not found\n");
  EXPECT_EQ(result.exit_status, 126);

  // Writing over the file keeps its permissions, so it is still executable. Now it has neither a
  // "#!" line nor a program header, and the format is what fails.
  write_file(program, "no program at all\n");
  result = export_with(kReadmeConfig);
  EXPECT_EQ(result.err, "tolvex: cannot run vcpkg: " + program.string() +
                            ": it is not in a format this system can run\n");
  EXPECT_EQ(result.exit_status, 126);
}

// One refused configuration and the exact message for it. In the second table that uses this type
// the path is config.yaml throughout, because export_with writes to that name.
struct ConfigErrorCase {
  const char* name;
  std::string path;
  std::string content;  // written to `path` unless empty
  std::string err;
};

TEST_F(Tolvex, AConfigThatCannotBeReadIsReportedAndNothingRuns) {
  fs::create_directory(work_ / "a directory");
  // The 3000 open brackets would drive a parser that calls itself for each level deep into its
  // stack. The test wants a message and status 1, not an end by a signal.
  const std::string deep = "packages: " + std::string(3000, '[') + "\n";
  const ConfigErrorCase cases[] = {
      {"missing file", "missing.yaml", "",
       "tolvex: missing.yaml: cannot read the file: No such file or "
       "directory\n"},
      {"directory", "a directory", "",
       "tolvex: a directory: cannot read the file: Is a directory\n"},
      {"parse error", "bad.yaml", "triplet: t\npackages: [zlib\n",
       "tolvex: bad.yaml:3:1: this is not valid YAML (end of sequence flow "
       "not found)\n"},
      {"scalar root", "scalar.yaml", "zlib fmt\n",
       "tolvex: scalar.yaml:1:1: the file holds a single value; it must be a "
       "mapping with the keys triplet, outputDir and packages\n"},
      {"sequence triplet", "kind.yaml", "triplet: [x64]\n",
       "tolvex: kind.yaml:1:10: triplet must be a single value, not a "
       "list\n"},
      {"mapping packages", "map.yaml", "packages:\n  zlib: 1\n",
       "tolvex: map.yaml:2:3: packages must be a list of package names, not "
       "a mapping\n"},
      {"nesting too deep", "deep.yaml", deep,
       "tolvex: deep.yaml:2:1: values are nested too deeply\n"},
      // Windows allows no such name at all.
      {"a line break in the file name", "two\nlines.yaml", "",
       std::string("tolvex: two\\x0alines.yaml: cannot read the file: ") +
           (kWindows ? "Invalid argument\n"
                     : "No such file or directory\n")},
  };
  for (const ConfigErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases without content need the path as it is: missing, or a directory that a write could
    // not replace.
    if (!c.content.empty())
      write_file(work_ / c.path, c.content);
    ProgramResult result = tolvex({"-c", c.path});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.signal, 0);
  }
  EXPECT_FALSE(vcpkg_arguments());
}

// A value that would pass a control character, or a package that vcpkg
// would read as an option, is refused before anything is announced.
TEST_F(Tolvex, ValuesThatCannotBeExportedAreRefusedBeforeTheAnnouncement) {
  // The C++ literals are escaped once more than the file. The first case writes "D:\export" in
  // double quotes, where YAML reads \e as the escape character 0x1B, and the message shows it as
  // \x1b. In the second, \U asks for hex digits and finds "sers". The hint about backslashes is
  // expected where the value stood in double quotes, and not for the block scalar.
  const ConfigErrorCase cases[] = {
      {"escape in a double-quoted directory", "config.yaml",
       "triplet: t\noutputDir: \"D:\\export\"\npackages: [zlib]\n",
       "tolvex: config.yaml:2:12: outputDir holds a control character: "
       "\"D:\\x1bxport\"" + std::string(kBackslashHint) + "\n"},
      {"a backslash that is no escape", "config.yaml",
       "outputDir: \"C:\\Users\\me\"\npackages: [zlib]\n",
       "tolvex: config.yaml:1:25: this is not valid YAML (bad character "
       "found while scanning hex number)" + std::string(kBackslashHint) +
           "\n"},
      {"a block scalar's line break in the triplet", "config.yaml",
       "triplet: |\n  x64\npackages: [zlib]\n",
       "tolvex: config.yaml:1:10: triplet holds a control character: "
       "\"x64\\x0a\"\n"},
      {"a NUL byte in a package", "config.yaml",
       "triplet: t\npackages: [ok, \"zlib\\0;rm -rf\"]\n",
       "tolvex: config.yaml:2:16: packages entry 2 holds a control "
       "character: \"zlib\\x00;rm -rf\"" + std::string(kBackslashHint) +
           "\n"},
      {"an option as a package", "config.yaml",
       "packages: [zlib, --x-install-root=/elsewhere]\n",
       "tolvex: config.yaml:1:18: packages entry 2 begins with \"-\", so "
       "vcpkg would take it as an option: \"--x-install-root=/elsewhere\"\n"},
      {"a response file as a package", "config.yaml",
       "packages: ['@/etc/list']\n",
       "tolvex: config.yaml:1:12: packages entry 1 begins with \"@\", so "
       "vcpkg would read arguments from a file of that name: "
       "\"@/etc/list\"\n"},
  };
  for (const ConfigErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramResult result = export_with(c.content);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, 1);
  }
  // Checked once after the loop: the record is not removed in between, so a single start of vcpkg
  // by one of the cases would show.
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
  // The file has to make way for a directory of the same name. Anything under that name counts as
  // existing, so the message and the status stay the same.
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
  // Creating links can be forbidden to a user on Windows, which is a reason to skip. On POSIX a
  // failure here is a fault of the setup, and the ASSERT below reports it.
  if (!error.empty() && kWindows)
    GTEST_SKIP() << "no symbolic links here: " << error;
  ASSERT_EQ(error, "");
  ProgramResult result = tolvex({});
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err,
            "tolvex: export-config.yaml already exists; it was kept as it "
            "is\n");
  EXPECT_EQ(result.exit_status, 0);
  // The link must neither be followed nor replaced: its target stays absent and the link itself
  // stays in place.
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(is_link(config));
}

TEST_F(Tolvex, UsageReportsATemplateThatCannotBeCreated) {
  SKIP_ON_WINDOWS();
  ProgramRun run = run_of({});
  run.directory = (work_ / "gone").string();
  fs::create_directory(run.directory);
  // The program runs in a directory that has been removed, so no file can be created there. The
  // usage must still be printed, and the status tells of the missing template.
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
  // Ten bytes are fewer than the 56 of the template, so the write begins and then fails. A partial
  // file would be kept by the next run as an existing template, which is why it has to be gone
  // afterwards.
  run.file_size_limit = 10;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err, "tolvex: cannot write export-config.yaml: File too large\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(work_entries().empty());
}

TEST_F(Tolvex, AFailedWriteToStandardOutputIsAnError) {
  SKIP_ON_WINDOWS();
  const char kFull[] = "tolvex: write error: No space left on device\n";
  write_file(work_ / "config.yaml", kReadmeConfig);
  // An empty configuration leads to the line about no packages, so this run tests a failed write
  // on a path that has nothing to do with vcpkg.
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
  EXPECT_EQ(result.err, kFull);
  EXPECT_EQ(result.exit_status, 1);

  // An export whose announcement could not be shown is not run.
  run = run_of({"-c", "config.yaml"});
  run.output = Output::kFull;
  result = run_program(run);
  EXPECT_EQ(result.err, kFull);
  EXPECT_EQ(result.exit_status, 1);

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
    EXPECT_EQ(result.err, "tolvex: write error: Broken pipe\n");
  EXPECT_EQ(result.exit_status, 1);
  // Writing to a pipe without a reader raises SIGPIPE, which ends a program by default. The signal
  // 0 here means that tolvex got the error from the write and could report it.
  EXPECT_EQ(result.signal, 0);
  EXPECT_FALSE(vcpkg_arguments());
}

TEST_F(Tolvex, FindsVcpkgThroughTheDirectoriesOfPathInOrder) {
  fs::create_directories(root_ / "empty");
  fs::create_directories(root_ / "decoy" / (kWindows ? "vcpkg.exe" : "vcpkg"));
  path_ = (root_ / "empty").string() + kPathSeparator +
          (root_ / "decoy").string() + kPathSeparator + STAND_IN_DIR;
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(vcpkg_arguments());
}

TEST_F(Tolvex, NeverRunsAVcpkgOutsideThePath) {
  if (!kWindows)
    GTEST_SKIP() << "Windows' own search order is the risk here";
  // Windows itself would look beside the program and in the working
  // directory before PATH.
  fs::create_directories(root_ / "app");
  fs::create_directories(root_ / "empty");
  // A copy of tolvex is started from app, with a vcpkg.exe beside it and another in the working
  // directory. PATH holds neither of these places, so the right answer is 127 although two
  // candidates are close by.
  fs::copy_file(TOLVEX_BINARY, root_ / "app" / "tolvex.exe");
  fs::copy_file(STAND_IN_BINARY, root_ / "app" / "vcpkg.exe");
  fs::copy_file(STAND_IN_BINARY, work_ / "vcpkg.exe");
  // A batch file would run through cmd.exe, which parses the arguments
  // again.
  fs::create_directories(root_ / "scripts");
  // None of these names may stand in for vcpkg.exe, though they are on PATH. A script that ran
  // would leave ran.txt in the working directory, which the last check looks for.
  for (const char* name : {"vcpkg.bat", "vcpkg.cmd", "vcpkg.com"})
    write_file(root_ / "scripts" / name, "echo ran > ran.txt\r\n");
  path_ = (root_ / "empty").string() + ";" + (root_ / "scripts").string();

  write_file(work_ / "config.yaml", kReadmeConfig);
  ProgramRun run = run_of({"-c", "config.yaml"});
  run.argv[0] = (root_ / "app" / "tolvex.exe").string();
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.exit_status, 127);
  EXPECT_EQ(result.err,
            "tolvex: cannot run vcpkg: vcpkg.exe was not found in the "
            "directories of PATH\n");
  EXPECT_FALSE(vcpkg_arguments());
  EXPECT_FALSE(fs::exists(work_ / "ran.txt"));
}

// The process id a waiting stand-in wrote to `path`, or 0 if none came
// within ten seconds.
long wait_for_pid(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    // Opened anew in each round, because the file may not exist yet or may still be empty. In both
    // cases reading a number fails and the loop waits 20 milliseconds more.
    std::ifstream in(path);
    long pid = 0;
    if (in >> pid)
      return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// Enough packages to overflow a Windows command line (32,767 characters)
// and, with the stack limit below, a Linux argument list (128 KiB).
struct LongExport {
  // The same export in three forms: the file to write, the arguments vcpkg must receive, and the
  // line tolvex must print for them.
  std::string config;
  Strings arguments;
  std::string announcement;
};

LongExport long_export(const std::string& odd_package = "") {
  LongExport result;
  result.config = "triplet: x64-linux\noutputDir: out dir\npackages:\n";
  result.arguments = {"export", "--zip", "--output-dir=out dir"};
  for (int i = 0; i < 8000; ++i) {
    std::string name = "package-" + std::to_string(100000 + i);
    if (i == 4321 && !odd_package.empty())
      name = odd_package;
    std::string quoted = name;
    // The file needs a line break written as \n inside the double quotes, which YAML turns back
    // into a line break. The arguments keep the raw name, since that is what vcpkg would receive.
    for (size_t at = quoted.find('\n'); at != std::string::npos;
         at = quoted.find('\n', at))
      quoted.replace(at, 1, "\\n");
    result.config += "  - \"" + quoted + "\"\n";
    result.arguments.push_back(name + ":x64-linux");
  }
  result.announcement = "Exporting packages: vcpkg";
  for (const std::string& argument : result.arguments)
    result.announcement += " " + argument;
  result.announcement += " \n";
  return result;
}

// Runs exports too long for a command line. The temporary directory belongs to the test alone, so
// whatever is found in it is a response file that tolvex made or left behind.
class LongPackageList : public Tolvex {
 protected:
  void SetUp() override {
    Tolvex::SetUp();
    temp_ = root_ / "tmp";
    fs::create_directory(temp_);
    response_record_ = root_ / "response.txt";
  }

  // A run of tolvex on `config` with this test's own temporary directory
  // and a stack limit under which the arguments may take 128 KiB.
  ProgramRun long_run(const LongExport& config) const {
    write_file(work_ / "config.yaml", config.config);
    ProgramRun run = run_of({"-c", "config.yaml"});
    // Linux allows the arguments and environment a quarter of the stack limit: 512 KiB leaves 128
    // KiB.
    run.stack_limit = 512 * 1024;
    // POSIX programs look at TMPDIR, Windows ones at TMP and TEMP. Setting the three of them makes
    // the test work alike on both.
    for (const char* name : {"TMPDIR=", "TMP=", "TEMP="})
      run.environment.push_back(name + temp_.string());
    return run;
  }

  ProgramResult export_long(const LongExport& config) const {
    ProgramRun run = long_run(config);
    run.environment.push_back("STAND_IN_RESPONSE=" +
                              response_record_.string());
    return run_program(run);
  }

  fs::path temp_, response_record_;
};

TEST_F(LongPackageList, GoesThroughAPrivateResponseFile) {
  LongExport config = long_export();
  ProgramResult result = export_long(config);
  EXPECT_EQ(result.out, config.announcement + "stand-in vcpkg: 4 arguments\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(), config.arguments);

  std::istringstream response(read_file(response_record_));
  std::string path, mode;
  std::getline(response, path);
  std::getline(response, mode);
#ifdef _WIN32
  EXPECT_EQ(fs::path(path).parent_path(), temp_);
#else
  // An open descriptor whose file has no name left to leave behind.
  EXPECT_EQ(path.rfind("/dev/fd/", 0), 0u) << path;
  // Reading and writing for the owner, nothing for others, since the file decides what vcpkg is
  // told to do.
  EXPECT_EQ(mode, "600");
#endif
  EXPECT_TRUE(fs::is_empty(temp_)) << "the response file was left behind";
}

TEST_F(LongPackageList, RemovesTheResponseFileHoweverVcpkgEnds) {
  LongExport config = long_export();
  for (const char* environment :
       {"STAND_IN_EXIT=2", "STAND_IN_SIGNAL=15", "STAND_IN_INTERRUPT=1"}) {
    SCOPED_TRACE(environment);
    if (kWindows && std::string(environment) != "STAND_IN_EXIT=2")
      continue;
    extra_environment_ = {environment};
    ProgramResult result = export_long(config);
    EXPECT_TRUE(result.exit_status > 0 || result.signal != 0);
    // Without this check an empty temporary directory would prove little: it shows that a response
    // file was really used. The note is removed after each case so that the next one has to write
    // its own.
    EXPECT_TRUE(fs::exists(response_record_));
    EXPECT_TRUE(fs::is_empty(temp_));
    fs::remove(response_record_);
  }
}

TEST_F(LongPackageList, RefusesBeforeTheAnnouncement) {
  // The odd package is far down the list, yet nothing may be printed first. So the whole list has
  // to be checked before the announcement begins.
  LongExport config = long_export("two\nlines");
  ProgramResult result = export_long(config);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tolvex: config.yaml:4325:5: packages entry 4322 holds a control "
            "character: \"two\\x0alines\"" + std::string(kBackslashHint) +
                "\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());

  // A response file that cannot be made refuses the run, too.
  temp_ = root_ / "no such directory";
  // temp_ is read when the run is put together, so the new value takes effect here. Only the
  // beginning of the message is compared, up to the start of the file name.
  result = export_long(long_export());
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tolvex: cannot write a response file: " +
                                 (temp_ / "tolvex-").string(),
                             0),
            0u)
      << result.err;
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());
}

// A stopped tolvex stops its export: the stand-in waits for a signal,
// notes each one it gets and ends by it.
// Killed outright (taskkill /F, a CI timeout that ends only the top
// process), tolvex takes vcpkg with it. POSIX has its own test below.
TEST_F(LongPackageList, AKilledTolvexTakesVcpkgWithIt) {
  if (!kWindows)
    GTEST_SKIP() << "on POSIX tolvex is vcpkg; see Signals";
  LongExport config = long_export();
  ProgramRun run = long_run(config);
  run.environment.push_back("STAND_IN_WAIT=" + (root_ / "wait").string());
  run.output = Output::kDiscarded;
  StartedProgram started = start_program(run);
  // The wait for the process id makes sure that vcpkg is running before tolvex is killed. Killing
  // earlier would test nothing, as there would be no vcpkg to take along.
  long vcpkg = wait_for_pid((root_ / "wait").string() + ".pid");
  ASSERT_NE(vcpkg, 0) << finish_program(&started).err;
  kill_program(started);
  finish_program(&started);
  EXPECT_TRUE(process_ends_within(vcpkg, 5000)) << "vcpkg is still running";

  // Its response file could not be removed by it; the next run that
  // writes one removes it, and its own.
  EXPECT_FALSE(fs::is_empty(temp_));
  ProgramResult result = export_long(config);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(fs::is_empty(temp_));
}

#ifndef _WIN32
// Sends a signal to a running export and looks at both sides. Usually tolvex has become vcpkg
// through exec and one process gets the signal. With /dev/fd hidden, tolvex stays as the parent
// and has to relay it. The tests compare these two ways through the same Outcome.
class Signals : public LongPackageList {
 protected:
  struct Outcome {
    bool skipped = false;
    ProgramResult result;
    std::string received;  // the signals the stand-in noted, one a line
    bool vcpkg_alive = false;
    // Tells the two ways apart: a response file without a name leaves the directory empty during
    // the run, a named one is visible until tolvex removes it.
    bool temp_empty_while_running = false;
  };

  enum class Sender {
    kTolvexAlone,  // kill PID: a supervisor, a CI timeout
    kWholeGroup,   // kill -PGID
    kTerminalKey,  // Ctrl-C or Ctrl-\ typed on its terminal
  };

  // Starts an export of `config`, and once vcpkg waits sends `signal` as
  // `sender` does.
  Outcome interrupt(const LongExport& config, int signal_number,
                    Sender sender, bool hide_dev_fd = false) {
    const fs::path wait = root_ / "wait";
    // A process id left from an earlier round would be taken for the new one at once, and the
    // signal would be sent before the new vcpkg is waiting.
    for (const char* suffix : {".pid", ".signals"})
      fs::remove(wait.string() + suffix);
    ProgramRun run = long_run(config);
    run.hide_dev_fd = hide_dev_fd;
    run.terminal = sender == Sender::kTerminalKey;
    // A pipe nobody reads yet would stall the long announcement.
    run.output = Output::kDiscarded;
    run.environment.push_back("STAND_IN_WAIT=" + wait.string());
    StartedProgram started = start_program(run);

    Outcome outcome;
    long vcpkg = wait_for_pid(wait.string() + ".pid");
    // No process id means that vcpkg never came to wait. One status stands for a system where the
    // namespace could not be made, and the test may skip; any other end is recorded as a failure
    // together with its output.
    if (vcpkg == 0) {
      outcome.result = finish_program(&started);
      outcome.skipped = outcome.result.exit_status == kNoNamespace;
      if (!outcome.skipped)
        ADD_FAILURE() << "vcpkg never waited: " << outcome.result.exit_status
                      << " " << outcome.result.out.substr(0, 200)
                      << outcome.result.err;
      return outcome;
    }
    outcome.temp_empty_while_running = fs::is_empty(temp_);
    // The terminal turns the typed bytes 0x03 and 0x1C into SIGINT and SIGQUIT for its foreground
    // group. For kill, a negative id means the process group with that number, a positive one the
    // single process.
    if (signal_number == SIGKILL)
      kill_program(started);
    else if (sender == Sender::kTerminalKey)
      type_on_terminal(started, signal_number == SIGINT ? "\x03" : "\x1c");
    else
      kill(static_cast<pid_t>(sender == Sender::kWholeGroup ? -started.id
                                                            : started.id),
           signal_number);
    outcome.result = finish_program(&started);
    outcome.received = read_file(wait.string() + ".signals");
    outcome.vcpkg_alive = kill(static_cast<pid_t>(vcpkg), 0) == 0;
    if (outcome.vcpkg_alive)
      kill(static_cast<pid_t>(vcpkg), SIGKILL);
    return outcome;
  }

  // Only the configuration is filled in. The empty argument list is also how the test below
  // recognizes the short list when it names a round.
  LongExport short_export() const {
    LongExport config;
    config.config = kReadmeConfig;
    return config;
  }
};

const int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Two lists, four signals and two senders make 16 runs. The received text must be the number once,
// such as "15" and a line break: an empty text would mean that the signal was lost, two lines that
// it was delivered twice.
TEST_F(Signals, ReachVcpkgOnceAndEndTolvexTheSameWay) {
  const LongExport lists[] = {short_export(), long_export()};
  for (const LongExport& config : lists) {
    for (int signal_number : kStopSignals) {
      for (bool to_group : {false, true}) {
        SCOPED_TRACE(std::string(config.arguments.empty() ? "short" : "long") +
                     " list, signal " + std::to_string(signal_number) +
                     (to_group ? " to the group" : " to tolvex alone"));
        Outcome outcome = interrupt(
            config, signal_number,
            to_group ? Sender::kWholeGroup : Sender::kTolvexAlone);
        EXPECT_EQ(outcome.result.signal, signal_number);
        EXPECT_EQ(outcome.received, std::to_string(signal_number) + "\n");
        EXPECT_EQ(outcome.result.err, "");
        EXPECT_FALSE(outcome.vcpkg_alive);
        EXPECT_TRUE(outcome.temp_empty_while_running);
        EXPECT_TRUE(fs::is_empty(temp_));
      }
    }
  }
}

// SIGKILL cannot be caught, so no code of tolvex can clean up after it. The test holds because
// there is a single process left to kill and the response file has no name to remove.
TEST_F(Signals, KillingTolvexLeavesNothingBehind) {
  Outcome outcome = interrupt(long_export(), SIGKILL, Sender::kTolvexAlone);
  EXPECT_EQ(outcome.result.signal, SIGKILL);
  EXPECT_FALSE(outcome.vcpkg_alive);
  EXPECT_TRUE(fs::is_empty(temp_));
}

// Where /dev/fd cannot reopen the response file, tolvex stays as vcpkg's
// parent to remove it, and passes each signal sent to it on.
TEST_F(Signals, AreRelayedWhereTheResponseFileMustBeRemovedAfterwards) {
  for (int signal_number : kStopSignals) {
    SCOPED_TRACE("signal " + std::to_string(signal_number));
    Outcome outcome =
        interrupt(long_export(), signal_number, Sender::kTolvexAlone, true);
    if (outcome.skipped)
      GTEST_SKIP() << "needs root, for a mount namespace without /proc";
    // The opposite of the runs above: here the file must be visible while vcpkg runs, which proves
    // that the relaying way was taken.
    EXPECT_FALSE(outcome.temp_empty_while_running);
    EXPECT_EQ(outcome.result.signal, signal_number);
    EXPECT_EQ(outcome.received, std::to_string(signal_number) + "\n");
    // An interrupt was asked for by the user and needs no explanation, so tolvex stays silent. For
    // the other three signals it says what ended vcpkg, and then ends by the same signal itself.
    EXPECT_EQ(outcome.result.err,
              signal_number == SIGINT
                  ? ""
                  : "tolvex: vcpkg was ended by signal " +
                        std::to_string(signal_number) + " (" +
                        strsignal(signal_number) + ")\n");
    EXPECT_FALSE(outcome.vcpkg_alive);
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}
// A stop signal that comes after the named response file was made but
// before vcpkg runs (here: while the long announcement waits for a reader)
// is held back, and then ends the run without starting vcpkg, the file
// removed.
TEST_F(Signals, BeforeVcpkgStartsLeaveNothingBehind) {
  ProgramRun run = long_run(long_export());
  run.hide_dev_fd = true;
  StartedProgram started = start_program(run);
  // Waits up to five seconds, 500 rounds of 10 milliseconds, for the response file to appear. The
  // signal is to arrive after that moment, not during the start of the program.
  for (int i = 0; i < 500 && fs::is_empty(temp_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Noted before the signal is sent, because the file should be gone afterwards. The check waits
  // until the skip has been ruled out, as a run without the namespace makes no file.
  bool file_was_made = !fs::is_empty(temp_);
  kill(static_cast<pid_t>(started.id), SIGTERM);
  ProgramResult result = finish_program(&started);
  if (result.exit_status == kNoNamespace)
    GTEST_SKIP() << "needs root, for a mount namespace without /proc";
  EXPECT_TRUE(file_was_made);
  EXPECT_EQ(result.signal, SIGTERM);
  EXPECT_FALSE(vcpkg_arguments()) << "vcpkg was started";
  EXPECT_TRUE(fs::is_empty(temp_));
}

// Ctrl-C and Ctrl-\ on the terminal reach tolvex and vcpkg alike; tolvex
// must not pass them on a second time.
TEST_F(Signals, FromTheTerminalReachVcpkgOnce) {
  for (bool hide_dev_fd : {false, true}) {
    for (int signal_number : {SIGINT, SIGQUIT}) {
      SCOPED_TRACE(std::string(hide_dev_fd ? "relayed" : "exec") +
                   ", signal " + std::to_string(signal_number));
      Outcome outcome = interrupt(long_export(), signal_number,
                                  Sender::kTerminalKey, hide_dev_fd);
      if (outcome.skipped)
        GTEST_SKIP() << "needs root, for a mount namespace without /proc";
      EXPECT_EQ(outcome.result.signal, signal_number);
      // With tolvex as the parent, both processes get the key from the terminal. Relaying it as
      // well would show here as a second line.
      EXPECT_EQ(outcome.received, std::to_string(signal_number) + "\n");
      EXPECT_FALSE(outcome.vcpkg_alive);
      EXPECT_TRUE(fs::is_empty(temp_));
    }
  }
}
#endif  // !_WIN32

}  // namespace
