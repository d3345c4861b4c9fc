// The messages of a run against the manual page's DIAGNOSTICS: each line
// the built tolvex writes on standard error, run as a user would with the
// stand-in vcpkg, is the tag of an entry under its own heading (the
// template's, the launch's, a key's), its variable parts in the page's
// placeholders. A message left out, reworded on one side only or listed
// under another heading fails here.

#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#endif

#include "diagnostic_entries.h"
#include "manual_page.h"
#include "tolvex_fixture.h"

namespace {

// What a run finds around it, beside its file and environment.
enum class Around {
  // message_of() changes nothing for it beyond the row's file and environment.
  kPlain,
  kTemplateThere,     // export-config.yaml already in the work directory
  kDirectoryGone,     // POSIX: a working directory removed just before
  kNoVcpkg,           // no vcpkg in the directories of PATH
  kVcpkgRootOffPath,  // that, with VCPKG_ROOT naming ROOT/clone
  kVcpkgNoProgram,    // ROOT/bin/vcpkg first on PATH, a file of mode 0600
  kOutputFull,        // standard output on /dev/full
  kTerminal,          // POSIX: a terminal on standard input
  kInputClosed,       // POSIX: no standard input
  kInputLarge,        // 4 MiB and one byte on standard input
  // POSIX, each with the 8,000 packages of long_export() (the row's file
  // added to them) and a command line of 128 KiB:
  kLongList,            // as it is
  kLongListByName,      // with no /dev/fd: the response file by its name
  kResponseFolderOpen,  // tolvex's folder in TMPDIR of mode 0755
  kResponseFolderLink,  // a link there
  // POSIX: a command line of 128 KiB and 100,000 bytes of environment.
  kRoomTaken,
  // POSIX: SIGTERM sent to tolvex once vcpkg waits (with
  // STAND_IN_WAIT=ROOT/wait and STAND_IN_CAUGHT=0 for one subcommand).
  kStopped,
};

// One run of tolvex and the line it must write: message_of() sets up and runs the row,
// expect_listed() holds the line against the manual page. The rows are filled by position, so a
// field added or moved here shifts the values of the rows that reach that far.
struct RunMessage {
  const char* heading;
  Strings arguments;
  std::string config;  // written to config.yaml when not empty
  // Added after the variables the run already has. The first ROOT in each becomes the test's root,
  // so STAND_IN_WAIT_INSTALL=ROOT/wait points into it.
  Strings environment = {};
  Around around = Around::kPlain;
  // The line of standard error, from 0, and its variable parts; ROOT in
  // it stands for the test's root.
  size_t line = 0;
  MessageParts parts = {};
  // Passed to expect_entry_under() beside the message with its own values still in it, before
  // `parts` are put in.
  MessageParts listed = {};
};

const char kTemplateHeading[] = "The template";
const char kLaunchHeading[] = "The launch";
const char kFileHeading[] = "The file and its values";
const char kZlib[] = "triplet: x64-linux\npackages: [zlib]\n";
const char kInstall[] = "triplet: x64-linux\ninstall: true\npackages: [zlib]\n";
// The versionsFile is why messages of these rows name v.json, and why their parts map it to
// "file".
const char kVersions[] =
    "triplet: x64-linux\nversionsFile: v.json\npackages: [zlib]\n";
const Strings kConfig = {"-c", "config.yaml"};
// On Windows the program looked for is vcpkg.exe.
const MessageParts kNotFound = {
    {kWindows ? "vcpkg.exe was" : "vcpkg was", "vcpkg was"}};
const MessageParts kNotFoundListed = {
    {kWindows ? "vcpkg.exe was not found" : "", "vcpkg.exe was not found"}};

std::vector<RunMessage> run_messages() {
  std::vector<RunMessage> messages = {
      {kTemplateHeading, {}, "", {}, Around::kTemplateThere},
      {kLaunchHeading,
       kConfig,
       kZlib,
       {},
       Around::kNoVcpkg,
       0,
       kNotFound,
       kNotFoundListed},
      {kLaunchHeading,
       kConfig,
       kZlib,
       {},
       Around::kVcpkgRootOffPath,
       0,
       {kNotFound[0], {"directories of PATH" + std::string(kRest), ""}},
       {{"; VCPKG_ROOT is set: add \"ROOT",
         "; VCPKG_ROOT is set: add \"dir\" to PATH"}}},
      {kLaunchHeading,
       kConfig,
       kInstall,
       {"STAND_IN_EXIT_INSTALL=3"},
       Around::kPlain,
       0,
       {{"(status 3)", "(status n)"}}},
      {kLaunchHeading,
       {"--only-binarycaching", "-c", "config.yaml"},
       kInstall,
       {"STAND_IN_EXIT_INSTALL=1"},
       Around::kPlain,
       1},
      {kLaunchHeading,
       kConfig,
       "triplet: x64-linux\ninstall: true\nupgrade: true\npackages: [zlib]\n",
       {"STAND_IN_EXIT_UPGRADE=2"},
       Around::kPlain,
       0,
       {{"(status 2)", "(status n)"}}},
      {kLaunchHeading,
       kConfig,
       kVersions,
       {"STAND_IN_EXIT_EXPORT=4"},
       Around::kPlain,
       0,
       {{"(status 4)", "(status n)"}, {"v.json", "file"}}},
      {kLaunchHeading,
       kConfig,
       kVersions,
       {},
       Around::kPlain,
       0,
       {{"v.json", "file"}, {": " + std::string(kRest), "reason"}},
       {{"no archive vcpkg-export-DATE-TIME.zip is new in ",
         "no archive vcpkg-export-DATE-TIME.zip is new in dir"}}},
      {kLaunchHeading,
       kConfig,
       "triplet: x64-linux\nversionsFile: v.json\narchiveName: deps\n"
       "packages: [zlib]\n",
       {"STAND_IN_EXIT_X_PACKAGE_INFO=1"},
       Around::kPlain,
       0,
       {{"v.json", "file"}, {": " + std::string(kRest), "reason"}},
       {{"vcpkg x-package-info ended with status 1, and its output is not "
         "JSON",
         "vcpkg x-package-info ended with status n, and its output problem"},
        {"is not JSON", "is not JSON"}}},
      {kLaunchHeading,
       kConfig,
       kVersions,
       {"STAND_IN_CREATE_EXPORT=vcpkg-export-20270104-101500.zip|"
        "vcpkg-export-20270104-101501.zip"},
       Around::kPlain,
       0,
       {{"v.json", "file"}, {": " + std::string(kRest), "reason"}},
       {{"cannot tell which archive vcpkg wrote: 2 in the working directory "
         "are new, ",
         "cannot tell which archive vcpkg wrote: n in dir are new, a and b"},
        {"the working directory", "the working directory without outputDir"}}},
      {kFileHeading,
       {"-c", "-"},
       "",
       {},
       Around::kInputLarge,
       0,
       {{"standard input: " + std::string(kRest), "reason"}},
       {{"it is larger than 4 MiB, the most tolvex reads",
         "it is larger than 4 MiB, the most tolvex reads"}}},
      {"archiveName",
       kConfig,
       "triplet: x64-linux\ninstall: true\narchiveName: deps\n"
       "packages: [zlib]\n",
       {"STAND_IN_MAKE_INSTALL=ROOT/work/deps"},
       Around::kPlain,
       0,
       {{"\"deps\"", "\"name\""}, {"\"deps\"", "\"dir/name\""}}},
      {"packages",
       {"--strict", "-c", "config.yaml"},
       "triplet: x64-linux\npackages: []\n",
       {},
       Around::kPlain,
       0,
       {{"config.yaml", "file"}}},
      {"packages",
       {"--strict", "--triplet", "x64-linux", "-c", "config.yaml"},
       "triplet: [x64-linux, arm64-linux]\n"
       "packages: [{name: zlib, triplet: arm64-linux}]\n",
       {},
       Around::kPlain,
       0,
       {{"config.yaml", "file"}, {" for the chosen triplets", ""}},
       {{"nothing to export for the chosen triplets",
         "nothing to export for the chosen triplets"}}},
  };
  // The rows below rely on things such as signals, file modes, links and /dev/full, so Windows
  // stops at the ones above.
  if (kWindows)
    return messages;
  // message_of() has already put ROOT for the test's root when the parts are replaced, so the
  // folder is spelled with ROOT here and not with its real path.
  const std::string folder = "ROOT/tmp/" + own_temp_folder_name();
  // The row with an outputDir of 140000 letters makes an argument of size 140013, which the
  // message sets against 131071 as the longest. The row with 60000 letters relies instead on the
  // 100000 bytes kRoomTaken adds to the environment, and gives its two counts as kNumber rather
  // than as fixed figures.
  const std::vector<RunMessage> posix = {
      {kTemplateHeading,
       {},
       "",
       {},
       Around::kDirectoryGone,
       0,
       {{"No such file or directory", "reason"}}},
      {kLaunchHeading,
       kConfig,
       kZlib,
       {},
       Around::kVcpkgNoProgram,
       0,
       {{"ROOT/bin/vcpkg", "path"}, {"Permission denied", "reason"}}},
      {kLaunchHeading,
       kConfig,
       kZlib,
       {},
       Around::kOutputFull,
       0,
       {{"No space left on device", "reason"}}},
      {kLaunchHeading,
       kConfig,
       kInstall,
       {"STAND_IN_SIGNAL_INSTALL=9"},
       Around::kPlain,
       0,
       {{"9", "n"}, {"Killed", "name"}}},
      {kLaunchHeading,
       kConfig,
       "triplet: x64-linux\ninstall: true\nupgrade: true\npackages: [zlib]\n",
       {"STAND_IN_SIGNAL_UPGRADE=9"},
       Around::kPlain,
       0,
       {{"signal 9, Killed", "status n"}},
       {{"signal 9, Killed", "also with a signal"}}},
      {kLaunchHeading,
       kConfig,
       kVersions,
       {"STAND_IN_SIGNAL_EXPORT=9"},
       Around::kPlain,
       0,
       {{"signal 9, Killed", "status n"}, {"v.json", "file"}},
       {{"signal 9, Killed", "signal n, name"}}},
      {kLaunchHeading,
       kConfig,
       "triplet: x64-linux\nversionsFile: v.json\narchiveName: deps\n"
       "packages: [zlib]\n",
       {"STAND_IN_SIGNAL_X_PACKAGE_INFO=15"},
       Around::kPlain,
       0,
       {{"v.json", "file"}, {": " + std::string(kRest), "reason"}},
       {{"vcpkg x-package-info was ended by signal 15, Terminated",
         "vcpkg x-package-info was ended by signal n, name"}}},
      {kLaunchHeading,
       kConfig,
       "triplet: x64-linux\noutputDir: " + std::string(140000, 'd') +
           "\npackages: [zlib]\n",
       {},
       Around::kPlain,
       0,
       {{"3", "n"}, {"140013", "size"}, {"131071", "longest"}}},
      {kLaunchHeading,
       kConfig,
       "",
       {},
       Around::kResponseFolderOpen,
       0,
       {{folder, "folder"}, {"open to other users (mode 0755)", "what"}},
       {{"open to other users (mode 0755)",
         "open to other users (mode mode)"}}},
      {kLaunchHeading,
       kConfig,
       "",
       {},
       Around::kResponseFolderLink,
       0,
       {{folder, "folder"}, {"a link", "what"}},
       {{"a link", "a link"}}},
      {kLaunchHeading,
       kConfig,
       "triplet: x64-linux\noutputDir: " + std::string(60000, 'd') +
           "\npackages: [zlib]\n",
       {},
       Around::kRoomTaken,
       0,
       {{kNumber, "n"}, {kNumber, "m"}}},
      {kLaunchHeading,
       kConfig,
       kInstall,
       {"STAND_IN_WAIT_INSTALL=ROOT/wait", "STAND_IN_CAUGHT_INSTALL=0"},
       Around::kStopped,
       0,
       {{"15", "n"}, {"Terminated", "name"}, {"status 0", "ending"}}},
      {kLaunchHeading,
       kConfig,
       kVersions,
       {"STAND_IN_WAIT_EXPORT=ROOT/wait", "STAND_IN_CAUGHT_EXPORT=0"},
       Around::kStopped,
       0,
       {{"15", "n"},
        {"Terminated", "name"},
        {"status 0", "ending"},
        {"v.json", "file"}}},
      {kFileHeading, {"-c", "-"}, "", {}, Around::kTerminal},
      {kFileHeading,
       {"-c", "-"},
       "",
       {},
       Around::kInputClosed,
       0,
       {{"Bad file descriptor", "reason"}}},
  };
  messages.insert(messages.end(), posix.begin(), posix.end());
  return messages;
}

// Runs rows one at a time in folders it rebuilds itself. One fixture object serves a whole TEST_F,
// and the first test below runs its rows in a loop with no SetUp() between them, so message_of()
// has to clear what the row before left behind.
class RunMessages : public LongPackageList {
 protected:
  // The line of standard error `c` asks for, or what there was instead.
  std::string message_of(const RunMessage& c) {
    fs::remove_all(work_);
    fs::create_directory(work_);
    // A wait.pid from an earlier kStopped row could be taken for that of the new vcpkg, and a
    // vcpkg left in bin would be found by a row that expects none.
    for (const char* made : {"wait.pid", "wait.signals", "bin", "clone"})
      fs::remove_all(root_ / made);
    // After kResponseFolderLink temp_ is a link; remove_all() deletes the link itself, not the
    // folder it leads to.
    fs::remove_all(temp_);
    fs::create_directory(temp_);
    // create_directory() leaves the mode to the umask; the common 022 would give 0755, the very
    // mode kResponseFolderOpen expects a message about.
    fs::permissions(temp_, fs::perms::owner_all, fs::perm_options::replace);
    ProgramRun run = run_of(c.arguments);
    const bool long_list = c.around == Around::kLongList ||
                           c.around == Around::kLongListByName ||
                           c.around == Around::kResponseFolderOpen ||
                           c.around == Around::kResponseFolderLink;
    // These rows get a run made by export_run() in place of the one above, so their `arguments`
    // appear in the trace alone. This has to come before the environment and `around` are applied,
    // or those changes would be lost with the old run.
    if (long_list || c.around == Around::kRoomTaken) {
      ExportCase config;
      // The row's text is appended to the long list; for kRoomTaken it is the whole file.
      config.config = (long_list ? long_export().config : "") + c.config;
      run = export_run(config);
    } else if (!c.config.empty()) {
      write_file(work_ / "config.yaml", c.config);
    }
    for (std::string variable : c.environment) {
      // The first ROOT is replaced wherever it stands, so VCPKG_ROOT cannot be given in a row's
      // environment: its own name would be changed. The switch below adds it with the path already
      // in place.
      const size_t at = variable.find("ROOT");
      if (at != std::string::npos)
        variable.replace(at, 4, root_.string());
      run.environment.push_back(variable);
    }
    const fs::path bin = root_ / "bin";
    switch (c.around) {
      case Around::kPlain:
      case Around::kLongList:
      case Around::kStopped:
        break;
      case Around::kTemplateThere:
        write_file(work_ / "export-config.yaml", "mine\n");
        break;
      case Around::kDirectoryGone:
        run.directory = (work_ / "gone").string();
        fs::create_directory(run.directory);
        run.remove_directory = true;
        break;
      case Around::kVcpkgRootOffPath:
        fs::create_directories(root_ / "clone");
        // An empty file will do, since the row expects tolvex to point to the folder, not to start
        // the program.
        write_file(root_ / "clone" / (kWindows ? "vcpkg.exe" : "vcpkg"), "");
        run.environment.push_back("VCPKG_ROOT=" + (root_ / "clone").string());
        // This row also needs a PATH without vcpkg, which the next case sets up.
        [[fallthrough]];
      case Around::kNoVcpkg:
        fs::create_directories(bin);
        // Overwrites the first variable, which therefore has to be PATH in what run_of() returns;
        // appending would leave two of that name. bin is empty here, having been removed above.
        run.environment[0] = "PATH=" + bin.string();
        break;
      case Around::kVcpkgNoProgram:
        fs::create_directories(bin);
        write_file(bin / "vcpkg", "not a program\n");
        // With no execute bit set, starting the file fails with "Permission denied", the reason
        // the row expects, even for root.
        fs::permissions(bin / "vcpkg",
                        fs::perms::owner_read | fs::perms::owner_write);
        run.environment[0] = "PATH=" + bin.string();
        break;
      case Around::kOutputFull:
        run.output = Output::kFull;
        break;
      case Around::kTerminal:
        run.terminal = true;
        break;
      case Around::kInputClosed:
        run.stdin_closed = true;
        break;
      case Around::kInputLarge:
        // 4194305 bytes, one more than the 4 MiB the message names.
        run.input = std::string(4 * 1024 * 1024 + 1, '#');
        break;
      case Around::kLongListByName:
        run.hide_dev_fd = true;
        break;
      case Around::kResponseFolderOpen:
        // 0700 for the owner, 050 for the group and 005 for others make 0755, the mode quoted in
        // the row.
        fs::permissions(temp_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec |
                                   fs::perms::others_read |
                                   fs::perms::others_exec);
        break;
      case Around::kResponseFolderLink:
        // The folder has to go first, as a link cannot be made over an existing name; remove() can
        // take it because it was made empty above.
        fs::remove(temp_);
        fs::create_directory(root_ / "elsewhere");
        fs::create_directory_symlink(root_ / "elsewhere", temp_);
        break;
      case Around::kRoomTaken:
        run.environment.push_back("PADDING=" + std::string(100000, 'x'));
        break;
    }
    StartedProgram started = start_program(run);
#ifndef _WIN32
    // The signal goes to tolvex, not to the pid in wait.pid, which merely shows that vcpkg has got
    // as far as waiting. Sent earlier, it could reach tolvex before there is a vcpkg to wait for.
    if (c.around == Around::kStopped) {
      // ADD_FAILURE() does not leave the function, so tolvex is still signalled and its output
      // collected. A fatal ASSERT would not compile here, as the function returns a string.
      if (wait_for_pid((root_ / "wait.pid").string()) == 0)
        ADD_FAILURE() << "vcpkg did not start waiting";
      kill(static_cast<pid_t>(started.id), SIGTERM);
    }
#endif
    std::string err = finish_program(&started).err;
    // Makes paths independent of where the test's root lies: a vcpkg in its bin folder reads
    // ROOT/bin/vcpkg, as the rows spell it.
    for (size_t at = err.find(root_.string()); at != std::string::npos;
         at = err.find(root_.string(), at))
      err.replace(at, root_.string().size(), "ROOT");
    size_t start = 0;
    for (size_t i = 0; i < c.line && start < err.size(); ++i)
      start = err.find('\n', start) + 1;
    const size_t end = err.find('\n', start);
    // A last line without its line break counts as missing. The reply quotes the whole output, so
    // a failed comparison shows what tolvex did write.
    if (start >= err.size() || end == std::string::npos)
      return "(no line " + std::to_string(c.line) + " in \"" + err + "\")";
    return err.substr(start, end - start);
  }

  void expect_listed(const std::vector<ManualEntry>& entries,
                     const RunMessage& c) {
    std::string given;
    for (const std::string& argument : c.arguments)
      given += " " + argument;
    // The configuration is cut to 200 characters because some rows carry up to 140000 letters.
    SCOPED_TRACE(std::string(c.heading) + ": tolvex" + given + " with " +
                 folded(c.config.substr(0, 200)));
    const std::string message = message_of(c);
    // The parts are replaced first, as they are written for the message as tolvex gives it; the
    // result is folded because the tags of the entries are.
    expect_entry_under(entries, c.heading,
                       folded(with_placeholders(message, c.parts)), message,
                       c.listed);
  }
};

TEST_F(RunMessages, GiveEachMessageUnderItsHeading) {
  // Read once for all rows, since each call parses the whole page again.
  const std::vector<ManualEntry> entries = manual_entries("DIAGNOSTICS");
  for (const RunMessage& c : run_messages())
    expect_listed(entries, c);
}

// Where the response file keeps its name, tolvex stays vcpkg's parent and
// says what ended it.
TEST_F(RunMessages, GiveTheSignalThatEndedVcpkgUnderTheLaunch) {
  SKIP_ON_WINDOWS();
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  // Standing apart from run_messages(), this row can be skipped without the others.
  // kLongListByName makes message_of() use export_run(), so with an empty config the file is that
  // of long_export() unchanged.
  expect_listed(manual_entries("DIAGNOSTICS"),
                {kLaunchHeading,
                 kConfig,
                 "",
                 {"STAND_IN_SIGNAL=15"},
                 Around::kLongListByName,
                 0,
                 {{"15", "n"}, {"Terminated", "name"}}});
}

}  // namespace
