// install: true, the packages installed before they are exported: the
// order of the two runs and their arguments, a failed install that
// exports nothing, and everything that refuses before either starts.

#include "tolvex_fixture.h"

namespace {

const char kExportConfig[] =
    "triplet: x64-linux\n"
    "outputDir: exports\n"
    "packages:\n"
    "  - zlib\n"
    "  - fmt\n";
const std::string kInstallConfig = std::string(kExportConfig) +
                                   "install: true\n";
const char kInstallAnnouncement[] =
    "Installing packages: vcpkg install --recurse zlib:x64-linux fmt:x64-linux \n";
const char kExportAnnouncement[] =
    "Exporting packages: vcpkg export --zip --output-dir=exports "
    "zlib:x64-linux fmt:x64-linux \n";
const Strings kInstallArguments = {"install", "--recurse", "zlib:x64-linux",
                                   "fmt:x64-linux"};
const Strings kExportArguments = {"export", "--zip", "--output-dir=exports",
                                  "zlib:x64-linux", "fmt:x64-linux"};

TEST_F(Tolvex, InstallsThenExportsTheSamePackages) {
  const TableRun cases[] = {
      {"install: true",
       kInstallConfig,
       std::string(kInstallAnnouncement) + "stand-in vcpkg: 4 arguments\n" +
           kExportAnnouncement + "stand-in vcpkg: 5 arguments\n",
       "",
       0,
       {kInstallArguments, kExportArguments}},
      {"YAML's other words for true, the key first",
       "install: Yes\ntriplet: t\npackages: [b, a, b]\n",
       "Installing packages: vcpkg install --recurse b:t a:t b:t \n"
       "stand-in vcpkg: 5 arguments\n"
       "Exporting packages: vcpkg export --zip --output-dir= b:t a:t b:t \n"
       "stand-in vcpkg: 6 arguments\n",
       "",
       0,
       {{"install", "--recurse", "b:t", "a:t", "b:t"},
        {"export", "--zip", "--output-dir=", "b:t", "a:t", "b:t"}}},
      {"a list of triplets, grouped by triplet, and the export's options",
       "triplet: [x64-linux, arm64-linux]\npackages: [zlib, fmt]\n"
       "format: 7zip\narchiveName: deps\ninstall: on\n",
       "Installing packages: vcpkg install --recurse zlib:x64-linux "
       "fmt:x64-linux "
       "zlib:arm64-linux fmt:arm64-linux \n"
       "stand-in vcpkg: 6 arguments\n"
       "Exporting packages: vcpkg export --7zip --output-dir= --output=deps "
       "zlib:x64-linux fmt:x64-linux zlib:arm64-linux fmt:arm64-linux \n"
       "stand-in vcpkg: 8 arguments\n",
       "",
       0,
       {{"install", "--recurse", "zlib:x64-linux", "fmt:x64-linux",
         "zlib:arm64-linux", "fmt:arm64-linux"},
        {"export", "--7zip", "--output-dir=", "--output=deps", "zlib:x64-linux",
         "fmt:x64-linux", "zlib:arm64-linux", "fmt:arm64-linux"}}},
      {"a package entry for one triplet: installed for it alone",
       "triplet: [x64-linux, arm64-linux]\npackages:\n  - zlib\n"
       "  - {name: fmt, triplet: arm64-linux}\ninstall: true\n",
       "Installing packages: vcpkg install --recurse zlib:x64-linux "
       "zlib:arm64-linux "
       "fmt:arm64-linux \n"
       "stand-in vcpkg: 5 arguments\n"
       "Exporting packages: vcpkg export --zip --output-dir= zlib:x64-linux "
       "zlib:arm64-linux fmt:arm64-linux \n"
       "stand-in vcpkg: 6 arguments\n",
       "",
       0,
       {{"install", "--recurse", "zlib:x64-linux", "zlib:arm64-linux",
         "fmt:arm64-linux"},
        {"export", "--zip", "--output-dir=", "zlib:x64-linux",
         "zlib:arm64-linux", "fmt:arm64-linux"}}},
      {"install: false is the export alone",
       std::string(kExportConfig) + "install: false\n",
       std::string(kExportAnnouncement) + "stand-in vcpkg: 5 arguments\n",
       "",
       0,
       {kExportArguments}},
      {"no packages: nothing to install either",
       "triplet: t\npackages: []\ninstall: true\n",
       kNoPackages,
       "",
       0,
       {}},
  };
  expect_runs(cases);
}

// --triplet chooses among the file's triplets for both commands, each
// from its own packages: the install holds an entry with features that
// the export folds into its plain name, so its triplets' groups differ.
TEST_F(Tolvex, InstallOfAChosenTripletGetsThatTripletsPackagesOnly) {
  write_file(work_ / "config.yaml",
             "triplet: [t, u]\ninstall: true\n"
             "packages: ['curl[ssl]', curl, zlib]\n");
  ProgramResult result = tolvex({"-c", "config.yaml", "--triplet", "u"});
  EXPECT_EQ(result.out,
            "Installing packages: vcpkg install --recurse curl[ssl]:u curl:u "
            "zlib:u \n"
            "stand-in vcpkg: 5 arguments\n"
            "Exporting packages: vcpkg export --zip --output-dir= curl:u "
            "zlib:u \n"
            "stand-in vcpkg: 5 arguments\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_runs(),
            (std::vector<Strings>{
                {"install", "--recurse", "curl[ssl]:u", "curl:u", "zlib:u"},
                {"export", "--zip", "--output-dir=", "curl:u", "zlib:u"}}));
}

// Inside a manifest project both commands ask for classic mode, right
// after their subcommand.
TEST_F(Tolvex, InstallAsksForClassicModeInsideAManifestProject) {
  write_file(root_ / "vcpkg.json", "{}\n");
  ProgramResult result = export_with(kInstallConfig);
  EXPECT_EQ(result.out,
            "Installing packages: vcpkg install --classic --recurse zlib:x64-linux "
            "fmt:x64-linux \n"
            "stand-in vcpkg: 5 arguments\n"
            "Exporting packages: vcpkg export --classic --zip "
            "--output-dir=exports zlib:x64-linux fmt:x64-linux \n"
            "stand-in vcpkg: 6 arguments\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_runs(),
            (std::vector<Strings>{
                {"install", "--classic", "--recurse", "zlib:x64-linux", "fmt:x64-linux"},
                {"export", "--classic", "--zip", "--output-dir=exports",
                 "zlib:x64-linux", "fmt:x64-linux"}}));
}

struct FailedInstallCase {
  const char* environment;
  int exit_status;  // -1 when it ends by a signal
  int signal;       // a POSIX signal, not a Windows condition
  std::string err;
};

// A failed install: one line, no export, and tolvex ends as the install
// ended.
TEST_F(Tolvex, AFailedInstallExportsNothingAndPassesItsEndOn) {
  const FailedInstallCase cases[] = {
      {"STAND_IN_EXIT_INSTALL=1", 1, 0,
       "tolvex: vcpkg install failed (status 1); nothing was exported\n"},
      {"STAND_IN_EXIT_INSTALL=3", 3, 0,
       "tolvex: vcpkg install failed (status 3); nothing was exported\n"},
      {"STAND_IN_EXIT_INSTALL=255", 255, 0,
       "tolvex: vcpkg install failed (status 255); nothing was exported\n"},
      // Windows writes such a status as the NTSTATUS code it is; POSIX
      // keeps its low eight bits.
      {"STAND_IN_EXIT_INSTALL=-1073741510", kWindows ? -1073741510 : 58, 0,
       kWindows ? "tolvex: vcpkg install failed (status 0xC000013A); nothing "
                  "was exported\n"
                : "tolvex: vcpkg install failed (status 58); nothing was "
                  "exported\n"},
      {"STAND_IN_SIGNAL_INSTALL=15", -1, 15,
       "tolvex: vcpkg install failed (signal 15, Terminated); nothing was "
       "exported\n"},
      {"STAND_IN_SIGNAL_INSTALL=9", -1, 9,
       "tolvex: vcpkg install failed (signal 9, Killed); nothing was "
       "exported\n"},
      // Ctrl-C, sent to the whole process group, tolvex included.
      {"STAND_IN_INTERRUPT_INSTALL=1", -1, 2,
       "tolvex: vcpkg install failed (signal 2, Interrupt); nothing was "
       "exported\n"},
  };
  for (const FailedInstallCase& c : cases) {
    SCOPED_TRACE(c.environment);
    if (c.signal != 0 && kWindows)
      continue;
    fs::remove(runs_);
    extra_environment_ = {c.environment};
    ProgramResult result = export_with(kInstallConfig);
    EXPECT_EQ(result.out,
              std::string(kInstallAnnouncement) +
                  "stand-in vcpkg: 4 arguments\n");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.signal, c.signal);
    EXPECT_FALSE(result.core_dumped);
    EXPECT_EQ(vcpkg_runs(), std::vector<Strings>{kInstallArguments});
  }

  // A failed export after a good install ends with the export's status.
  fs::remove(runs_);
  extra_environment_ = {"STAND_IN_EXIT_EXPORT=4"};
  ProgramResult result = export_with(kInstallConfig);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_EQ(vcpkg_runs(),
            (std::vector<Strings>{kInstallArguments, kExportArguments}));
}

// A dry run with an install: the install gets --dry-run and shows its
// plan, and the export is not run, since it would only find the packages
// not installed yet; the status is the install's.
TEST_F(Tolvex, ADryRunInstallsNothingAndExportsNothing) {
  const struct {
    const char* name;
    bool manifest;
    const char* environment;
    std::string out, err;
    int exit_status;
  } cases[] = {
      {"a dry run", false, "STAND_IN_EXIT=0",
       "Installing packages: vcpkg install --dry-run --recurse zlib:x64-linux "
       "fmt:x64-linux \nstand-in vcpkg: 5 arguments\n",
       "", 0},
      {"in a manifest project: --dry-run, then --classic", true,
       "STAND_IN_EXIT=0",
       "Installing packages: vcpkg install --dry-run --classic --recurse "
       "zlib:x64-linux fmt:x64-linux \nstand-in vcpkg: 6 arguments\n",
       "", 0},
      {"the dry-run install fails", false, "STAND_IN_EXIT_INSTALL=1",
       "Installing packages: vcpkg install --dry-run --recurse zlib:x64-linux "
       "fmt:x64-linux \nstand-in vcpkg: 5 arguments\n",
       "tolvex: vcpkg install failed (status 1); nothing was exported\n", 1},
  };
  write_file(work_ / "config.yaml", kInstallConfig);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(runs_);
    fs::remove(root_ / "vcpkg.json");
    if (c.manifest)
      write_file(root_ / "vcpkg.json", "{}\n");
    extra_environment_ = {c.environment};
    for (const Strings& arguments :
         {Strings{"--dry-run", "-c", "config.yaml"},
          Strings{"-c", "config.yaml", "--dry-run"}}) {
      fs::remove(runs_);
      ProgramResult result = tolvex(arguments);
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
      EXPECT_EQ(result.exit_status, c.exit_status);
      Strings install = {"install", "--dry-run", "--recurse", "zlib:x64-linux",
                         "fmt:x64-linux"};
      if (c.manifest)
        install.insert(install.begin() + 2, "--classic");
      EXPECT_EQ(vcpkg_runs(), std::vector<Strings>{install});
    }
  }

  // What a real run would refuse of the export, a dry run refuses too.
  fs::remove(root_ / "vcpkg.json");
  fs::remove(runs_);
  write_file(work_ / "config.yaml",
             "packages: [a]\ninstall: true\noutputDir: " +
                 std::string(kWindows ? 33000 : 140000, 'd') + "\n");
  ProgramResult result = tolvex({"--dry-run", "-c", "config.yaml"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tolvex: cannot pass ", 0), 0u) << result.err;
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(vcpkg_runs(), std::vector<Strings>{});
}

// What can refuse the run refuses before the first announcement: the
// reader, and a command no command line can carry, which here is the
// export's alone.
TEST_F(Tolvex, InstallRefusesBeforeEitherAnnouncement) {
  const struct {
    const char* name;
    std::string config;
    std::string err;
  } cases[] = {
      {"install: maybe", std::string(kExportConfig) + "install: maybe\n",
       "tolvex: config.yaml:6:10: install must be true or false, not "
       "\"maybe\"\n"},
      {"install with no value", std::string(kExportConfig) + "install:\n",
       "tolvex: config.yaml:6:1: install has no value; it must be true or "
       "false\n"},
      {"an output directory no command line carries",
       "packages: [a]\ninstall: true\noutputDir: " +
           std::string(kWindows ? 33000 : 140000, 'd') + "\n",
       kWindows ? "tolvex: cannot pass the arguments to vcpkg: "
                : "tolvex: cannot pass argument 3 to vcpkg: it holds "
                  "140013 bytes, and no command line takes more than "
                  "131071 in one argument\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramResult result = export_with(c.config);
    EXPECT_EQ(result.out, "");
    if (kWindows && c.err.back() != '\n')  // the start of a long message
      EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
    else
      EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(vcpkg_runs(), std::vector<Strings>{});
  }
}

// An install nobody was told about is not run, nor the export after it.
TEST_F(Tolvex, InstallWhoseAnnouncementCannotBeWrittenIsNotRun) {
  SKIP_ON_WINDOWS();
  write_file(work_ / "config.yaml", kInstallConfig);
  ProgramRun run = run_of({"-c", "config.yaml"});
  run.output = Output::kFull;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.err, "tolvex: write error: No space left on device\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(vcpkg_runs(), std::vector<Strings>{});
}

// Both lists too long for a command line: each goes through a response
// file of its own, and neither is left behind, however the install ends.
// A dry run runs the install alone, and the export's file, made so that
// the export refuses what a real run would, is removed all the same.
TEST_F(LongPackageList, InstallAndExportEachGoThroughAResponseFile) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  ExportCase config = long_export();
  config.config += "install: true\n";
  Strings install = {"install", "--recurse"};
  install.insert(install.end(), config.arguments.begin() + 3,
                 config.arguments.end());
  const fs::path install_response = root_ / "install-response.txt";
  for (bool dry_run : {false, true}) {
    for (bool by_name : {false, true}) {
      if (by_name && kWindows)
        continue;  // there it is always passed by name
      SCOPED_TRACE(std::string(dry_run ? "a dry run, " : "") +
                   (by_name ? "by name" : "as /dev/fd/N"));
      fs::remove(runs_);
      fs::remove(install_response);
      fs::remove(response_record_);
      ProgramRun run = export_run(config);
      if (dry_run)
        run.argv.push_back("--dry-run");
      run.hide_dev_fd = by_name;
      run.environment.push_back("STAND_IN_RESPONSE_INSTALL=" +
                                install_response.string());
      run.environment.push_back("STAND_IN_RESPONSE_EXPORT=" +
                                response_record_.string());
      ProgramResult result = run_program(run);
      Strings installed = install;
      if (dry_run)
        installed.insert(installed.begin() + 1, "--dry-run");
      std::string out = "Installing packages: vcpkg";
      for (const std::string& argument : installed)
        out += " " + argument;
      out += " \nstand-in vcpkg: " + std::to_string(dry_run ? 4 : 3) +
             " arguments\n";
      if (!dry_run)
        out += config.announcement + "stand-in vcpkg: 4 arguments\n";
      EXPECT_EQ(result.out, out);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.exit_status, 0);
      std::vector<Strings> runs = {installed};
      if (!dry_run)
        runs.push_back(config.arguments);
      EXPECT_EQ(vcpkg_runs(), runs);
      EXPECT_TRUE(fs::exists(install_response));
      EXPECT_EQ(fs::exists(response_record_), !dry_run);
      if (!dry_run) {
        EXPECT_NE(read_file(install_response), read_file(response_record_));
      }
      EXPECT_TRUE(fs::is_empty(temp_)) << "a response file was left behind";
    }
  }

  const struct {
    const char* environment;
    int exit_status;  // -1 when it ends by a signal
    int signal;       // a POSIX signal, not a Windows condition
  } endings[] = {{"STAND_IN_EXIT_INSTALL=2", 2, 0},
                 {"STAND_IN_SIGNAL_INSTALL=15", -1, 15}};
  for (const auto& ending : endings) {
    for (bool by_name : {false, true}) {
      if (kWindows && (by_name || ending.signal != 0))
        continue;
      const char* environment = ending.environment;
      SCOPED_TRACE(std::string(environment) + (by_name ? ", by name" : ""));
      fs::remove(runs_);
      ProgramRun run = export_run(config);
      run.hide_dev_fd = by_name;
      run.output = Output::kDiscarded;
      run.environment.push_back(environment);
      ProgramResult result = run_program(run);
      EXPECT_EQ(result.exit_status, ending.exit_status);
      EXPECT_EQ(result.signal, ending.signal);
      EXPECT_EQ(vcpkg_runs(), std::vector<Strings>{install});
      EXPECT_TRUE(fs::is_empty(temp_)) << "a response file was left behind";
    }
  }
}

}  // namespace
