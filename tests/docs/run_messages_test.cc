// The messages of a run against the manual page's DIAGNOSTICS: each line
// the built tolvex writes on standard error, run as a user would with the
// stand-in vcpkg, is the tag of an entry under its own heading (the
// template's, the launch's, a key's), its variable parts in the page's
// placeholders. A message left out, reworded on one side only or listed
// under another heading fails here.

#include <string>
#include <vector>

#include "diagnostic_entries.h"
#include "manual_page.h"
#include "tolvex_fixture.h"

namespace {

// What a run finds around it, beside its file and environment.
enum class Around {
  kPlain,
  kTemplateThere,    // export-config.yaml already in the work directory
  kDirectoryGone,    // POSIX: a working directory removed just before
  kNoVcpkg,          // no vcpkg in the directories of PATH
  kVcpkgRootOffPath, // that, with VCPKG_ROOT naming ROOT/clone
  kVcpkgNoProgram,   // ROOT/bin/vcpkg first on PATH, a file of mode 0600
  kOutputFull,       // standard output on /dev/full
  kTerminal,         // POSIX: a terminal on standard input
  kInputClosed,      // POSIX: no standard input
};

struct RunMessage {
  const char *heading;
  Strings arguments;
  std::string config; // written to config.yaml when not empty
  Strings environment = {};
  Around around = Around::kPlain;
  // The line of standard error, from 0, and its variable parts; ROOT in
  // it stands for the test's root.
  size_t line = 0;
  MessageParts parts = {};
  MessageParts listed = {};
};

const char kTemplateHeading[] = "The template";
const char kLaunchHeading[] = "The launch";
const char kFileHeading[] = "The file and its values";
const char kZlib[] = "triplet: x64-linux\npackages: [zlib]\n";
const char kInstall[] = "triplet: x64-linux\ninstall: true\npackages: [zlib]\n";
const char kVersions[] =
    "triplet: x64-linux\nversionsFile: v.json\npackages: [zlib]\n";
const Strings kConfig = {"-c", "config.yaml"};

std::vector<RunMessage> run_messages() {
  std::vector<RunMessage> messages = {
      {kTemplateHeading, {}, "", {}, Around::kTemplateThere},
      {kLaunchHeading, kConfig, kZlib, {}, Around::kNoVcpkg},
      {kLaunchHeading,
       kConfig,
       kZlib,
       {},
       Around::kVcpkgRootOffPath,
       0,
       {{"directories of PATH" + std::string(kRest), ""}},
       {{"; VCPKG_ROOT is set: add \"ROOT/clone\" to PATH",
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
       kZlib,
       {},
       Around::kOutputFull,
       0,
       {{"No space left on device", "reason"}}},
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
  if (!kWindows) {
    messages.push_back({kTemplateHeading,
                        {},
                        "",
                        {},
                        Around::kDirectoryGone,
                        0,
                        {{"No such file or directory", "reason"}}});
    messages.push_back(
        {kLaunchHeading,
         kConfig,
         kZlib,
         {},
         Around::kVcpkgNoProgram,
         0,
         {{"ROOT/bin/vcpkg", "path"}, {"Permission denied", "reason"}}});
    messages.push_back({kFileHeading, {"-c", "-"}, "", {}, Around::kTerminal});
    messages.push_back({kFileHeading,
                        {"-c", "-"},
                        "",
                        {},
                        Around::kInputClosed,
                        0,
                        {{"Bad file descriptor", "reason"}}});
  }
  return messages;
}

class RunMessages : public Tolvex {
protected:
  // The line of standard error `c` asks for, or what there was instead.
  std::string message_of(const RunMessage &c) {
    fs::remove_all(work_);
    fs::create_directory(work_);
    if (!c.config.empty())
      write_file(work_ / "config.yaml", c.config);
    ProgramRun run = run_of(c.arguments);
    for (std::string variable : c.environment) {
      const size_t at = variable.find("ROOT");
      if (at != std::string::npos)
        variable.replace(at, 4, root_.string());
      run.environment.push_back(variable);
    }
    const fs::path bin = root_ / "bin";
    switch (c.around) {
    case Around::kPlain:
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
      write_file(root_ / "clone" / (kWindows ? "vcpkg.exe" : "vcpkg"), "");
      run.environment.push_back("VCPKG_ROOT=" + (root_ / "clone").string());
      [[fallthrough]];
    case Around::kNoVcpkg:
      fs::create_directories(bin);
      run.environment[0] = "PATH=" + bin.string();
      break;
    case Around::kVcpkgNoProgram:
      fs::create_directories(bin);
      write_file(bin / "vcpkg", "not a program\n");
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
    }
    std::string err = run_program(run).err;
    for (size_t at = err.find(root_.string()); at != std::string::npos;
         at = err.find(root_.string(), at))
      err.replace(at, root_.string().size(), "ROOT");
    size_t start = 0;
    for (size_t i = 0; i < c.line && start < err.size(); ++i)
      start = err.find('\n', start) + 1;
    const size_t end = err.find('\n', start);
    if (start >= err.size() || end == std::string::npos)
      return "(no line " + std::to_string(c.line) + " in \"" + err + "\")";
    return err.substr(start, end - start);
  }
};

TEST_F(RunMessages, GiveEachMessageUnderItsHeading) {
  const std::vector<ManualEntry> entries = manual_entries("DIAGNOSTICS");
  for (const RunMessage &c : run_messages()) {
    std::string given;
    for (const std::string &argument : c.arguments)
      given += " " + argument;
    SCOPED_TRACE(std::string(c.heading) + ": tolvex" + given + " with " +
                 folded(c.config));
    const std::string message = message_of(c);
    expect_entry_under(entries, c.heading,
                       folded(with_placeholders(message, c.parts)), message,
                       c.listed);
  }
}

} // namespace
