// versionsFile: after the export, what vcpkg says of every exported
// package is written as JSON: the runs it takes and their arguments, the
// exact file, which archive it names, and a file that is never half
// written, nor written at all when anything failed.

#ifndef _WIN32
#include <signal.h>
#endif

#include "tolvex_fixture.h"

namespace {

// What the stand-in knows as installed: zlib, curl with its dependencies
// (zlib, and openssl, which needs nothing), and fmt, which nothing names.
// vcpkg's usage text and list of files are dropped.
const char kInstalled[] = R"json({
  "zlib:x64-linux": {"version-string": "1.3.1", "port-version": 0,
    "triplet": "x64-linux", "abi": "aa11",
    "usage": "find_package(ZLIB)", "owns": ["x64-linux/include/zlib.h"]},
  "curl:x64-linux": {"version-string": "8.11.0", "port-version": 2,
    "triplet": "x64-linux", "abi": "cc33", "features": ["non-http", "ssl"],
    "dependencies": ["zlib:x64-linux", "openssl:x64-linux"]},
  "openssl:x64-linux": {"version-string": "3.4.0", "port-version": 1,
    "triplet": "x64-linux", "abi": "bb22"},
  "fmt:x64-linux": {"version-string": "11.0.2", "port-version": 0,
    "triplet": "x64-linux", "abi": "dd44"}
})json";

const char kConfig[] =
    "triplet: x64-linux\n"
    "outputDir: exports\n"
    "packages: [zlib, curl]\n"
    "versionsFile: meta/versions.json\n";

const char kExportAnnouncement[] =
    "Exporting packages: vcpkg export --zip --output-dir=exports "
    "zlib:x64-linux curl:x64-linux \n"
    "stand-in vcpkg: 5 arguments\n";
const char kFirstInfo[] =
    "Reading package versions: vcpkg x-package-info --x-json --x-installed "
    "zlib:x64-linux curl:x64-linux \n";
const Strings kExportArguments = {"export", "--zip", "--output-dir=exports",
                                  "zlib:x64-linux", "curl:x64-linux"};
const Strings kFirstInfoArguments = {"x-package-info", "--x-json",
                                     "--x-installed", "zlib:x64-linux",
                                     "curl:x64-linux"};
const Strings kSecondInfoArguments = {"x-package-info", "--x-json",
                                      "--x-installed", "openssl:x64-linux"};

// The versions file of those three packages, each in `archive`.
std::string versions_json(const std::string& archive) {
  const std::string in = "      \"archive\": \"" + archive + "\"\n";
  return "{\n"
         "  \"packages\": [\n"
         "    {\n"
         "      \"spec\": \"curl:x64-linux\",\n"
         "      \"name\": \"curl\",\n"
         "      \"triplet\": \"x64-linux\",\n"
         "      \"version\": \"8.11.0\",\n"
         "      \"port-version\": 2,\n"
         "      \"features\": [\n"
         "        \"non-http\",\n"
         "        \"ssl\"\n"
         "      ],\n"
         "      \"abi\": \"cc33\",\n" +
         in +
         "    },\n"
         "    {\n"
         "      \"spec\": \"openssl:x64-linux\",\n"
         "      \"name\": \"openssl\",\n"
         "      \"triplet\": \"x64-linux\",\n"
         "      \"version\": \"3.4.0\",\n"
         "      \"port-version\": 1,\n"
         "      \"features\": [],\n"
         "      \"abi\": \"bb22\",\n" +
         in +
         "    },\n"
         "    {\n"
         "      \"spec\": \"zlib:x64-linux\",\n"
         "      \"name\": \"zlib\",\n"
         "      \"triplet\": \"x64-linux\",\n"
         "      \"version\": \"1.3.1\",\n"
         "      \"port-version\": 0,\n"
         "      \"features\": [],\n"
         "      \"abi\": \"aa11\",\n" +
         in +
         "    }\n"
         "  ]\n"
         "}\n";
}

class VersionsFile : public Tolvex {
 protected:
  void SetUp() override {
    Tolvex::SetUp();
    installed_ = root_ / "installed.json";
    write_file(installed_, kInstalled);
    // As vcpkg does: full results, yet status 1.
    extra_environment_ = {
        "STAND_IN_INSTALLED_X_PACKAGE_INFO=" + installed_.string(),
        "STAND_IN_EXIT_X_PACKAGE_INFO=1"};
  }

  // The names in `folder` of the working directory, sorted.
  Strings entries_of(const std::string& folder) const {
    Strings names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(work_ / folder, error))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path installed_;
};

// Every exported package, those the file names and the dependencies
// vcpkg names for them, asked for until none is new; the archive as
// vcpkg names it, of the user's name or of its own.
TEST_F(VersionsFile, ListsEveryExportedPackageWithItsArchive) {
  const struct {
    const char* name;
    std::string more_config;
    Strings more_environment;
    std::string export_option;  // the export's, after --output-dir
    std::string archive;
  } cases[] = {
      {"an archive name", "archiveName: deps\n", {}, "--output=deps",
       "exports/deps.zip"},
      {"7zip", "archiveName: deps\nformat: 7zip\n", {}, "--output=deps",
       "exports/deps.7z"},
      {"a raw folder", "archiveName: deps\nformat: raw\n", {}, "--output=deps",
       "exports/deps"},
      // The archive vcpkg names by itself is the one new in outputDir; an
      // older one there, and one of another format, are not it.
      {"vcpkg's own name", "",
       {"STAND_IN_CREATE_EXPORT=exports/vcpkg-export-20270104-101500.zip"},
       "", "exports/vcpkg-export-20270104-101500.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    fs::create_directories(work_ / "exports");
    write_file(work_ / "exports" / "vcpkg-export-20260101-000000.zip", "old");
    write_file(work_ / "exports" / "vcpkg-export-20990101-000000.7z", "7z");
    fs::remove(runs_);
    Strings environment = extra_environment_;
    extra_environment_.insert(extra_environment_.end(),
                              c.more_environment.begin(),
                              c.more_environment.end());
    ProgramResult result = export_with(kConfig + c.more_config);
    extra_environment_ = environment;

    Strings export_arguments = kExportArguments;
    std::string export_announcement = kExportAnnouncement;
    if (c.more_config.find("7zip") != std::string::npos)
      export_arguments[1] = "--7zip";
    if (c.more_config.find("raw") != std::string::npos)
      export_arguments[1] = "--raw";
    if (!c.export_option.empty())
      export_arguments.insert(export_arguments.begin() + 3, c.export_option);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(vcpkg_runs(), (std::vector<Strings>{export_arguments,
                                                  kFirstInfoArguments,
                                                  kSecondInfoArguments}));
    std::string shown = "Exporting packages: vcpkg";
    for (const std::string& argument : export_arguments)
      shown += " " + argument;
    EXPECT_EQ(result.out,
              shown + " \nstand-in vcpkg: " +
                  std::to_string(export_arguments.size()) + " arguments\n" +
                  kFirstInfo +
                  "Reading package versions: vcpkg x-package-info --x-json "
                  "--x-installed openssl:x64-linux \n"
                  "Versions of 3 packages written to meta/versions.json\n");
    EXPECT_EQ(read_file(work_ / "meta" / "versions.json"),
              versions_json(c.archive));
    EXPECT_EQ(entries_of("meta"), Strings{"versions.json"});
  }
}

// The file is replaced whole on the next run; a run in a manifest
// project asks in classic mode, as the export does.
TEST_F(VersionsFile, ReplacesTheFileAndAsksInClassicModeInAProject) {
  write_file(work_ / "vcpkg.json", "{}");
  fs::create_directories(work_ / "meta");
  write_file(work_ / "meta" / "versions.json", std::string(100000, 'x'));
  ProgramResult result =
      export_with(std::string(kConfig) + "archiveName: deps\n");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(vcpkg_runs(),
            (std::vector<Strings>{
                {"export", "--classic", "--zip", "--output-dir=exports",
                 "--output=deps", "zlib:x64-linux", "curl:x64-linux"},
                {"x-package-info", "--classic", "--x-json", "--x-installed",
                 "zlib:x64-linux", "curl:x64-linux"},
                {"x-package-info", "--classic", "--x-json", "--x-installed",
                 "openssl:x64-linux"}}));
  EXPECT_EQ(read_file(work_ / "meta" / "versions.json"),
            versions_json("exports/deps.zip"));
  EXPECT_EQ(entries_of("meta"), Strings{"versions.json"});
}

// A dry run exports nothing, so there is nothing to list: the runs and
// the output are those of a file without the key.
TEST_F(VersionsFile, ADryRunWritesNone) {
  write_file(work_ / "config.yaml", kConfig);
  ProgramResult result = tolvex({"-c", "config.yaml", "--dry-run"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out,
            "Exporting packages: vcpkg export --dry-run --zip "
            "--output-dir=exports zlib:x64-linux curl:x64-linux \n"
            "stand-in vcpkg: 6 arguments\n");
  EXPECT_EQ(vcpkg_runs().size(), 1u);
  EXPECT_EQ(work_entries(), Strings{"config.yaml"});
}

// Whatever keeps the file from being written says so in one line that
// names it, with status 1 (the archive was made, and stays); a file
// there before is left as it was, and nothing half written is left.
TEST_F(VersionsFile, WritesNothingWhenTheVersionsCannotBeHad) {
  const std::string kCannot =
      "tolvex: cannot write the versions file meta/versions.json: ";
  const struct {
    const char* name;
    std::string printed;  // in place of x-package-info's answer, or ""
    Strings environment;
    std::string config;
    std::string err;
    size_t runs;
  } cases[] = {
      {"not JSON", "error: something\n", {}, "archiveName: deps\n",
       kCannot + "vcpkg x-package-info ended with status 1, and its output "
                 "is not JSON\n",
       2},
      {"no results", "{\"results\": []}", {}, "archiveName: deps\n",
       kCannot + "vcpkg x-package-info ended with status 1, and its output "
                 "holds no \"results\"\n",
       2},
      {"a package it does not list", "{\"results\": {}}", {},
       "archiveName: deps\n",
       kCannot + "vcpkg x-package-info ended with status 1, and its output "
                 "does not list zlib:x64-linux\n",
       2},
      {"no version",
       R"json({"results": {"zlib:x64-linux": {"port-version": 0,
           "triplet": "x64-linux", "abi": "aa11"}}})json",
       {}, "archiveName: deps\n",
       kCannot + "vcpkg x-package-info ended with status 1, and its output "
                 "gives no text \"version-string\" for zlib:x64-linux\n",
       2},
      {"a negative port-version",
       R"json({"results": {"zlib:x64-linux": {"version-string": "1",
           "port-version": -1, "triplet": "x64-linux", "abi": "aa11"}}})json",
       {}, "archiveName: deps\n",
       kCannot + "vcpkg x-package-info ended with status 1, and its output "
                 "gives no port-version for zlib:x64-linux\n",
       2},
      {"features that are no list",
       R"json({"results": {"zlib:x64-linux": {"version-string": "1",
           "port-version": 0, "triplet": "x64-linux", "abi": "aa11",
           "features": "ssl"}}})json",
       {}, "archiveName: deps\n",
       kCannot + "vcpkg x-package-info ended with status 1, and its output "
                 "gives a \"features\" for zlib:x64-linux that is no list\n",
       2},
      {"no archive of vcpkg's naming is new", "", {}, "",
       kCannot + "no archive vcpkg-export-DATE-TIME.zip is new in "
                 "\"exports\"\n",
       1},
      {"two are new", "",
       {"STAND_IN_CREATE_EXPORT=exports/vcpkg-export-20270104-101500.zip|"
        "exports/vcpkg-export-20200101-000000.zip"},
       "",
       kCannot + "cannot tell which archive vcpkg wrote: 2 in \"exports\" "
                 "are new, vcpkg-export-20200101-000000.zip and "
                 "vcpkg-export-20270104-101500.zip\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    fs::create_directories(work_ / "meta");
    fs::create_directories(work_ / "exports");
    write_file(work_ / "meta" / "versions.json", "as it was");
    fs::remove(runs_);
    Strings environment = extra_environment_;
    extra_environment_.insert(extra_environment_.end(),
                              c.environment.begin(), c.environment.end());
    if (!c.printed.empty()) {
      write_file(root_ / "printed", c.printed);
      extra_environment_.push_back("STAND_IN_PRINT_X_PACKAGE_INFO=" +
                                   (root_ / "printed").string());
    }
    ProgramResult result = export_with(kConfig + c.config);
    extra_environment_ = environment;
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(vcpkg_runs().size(), c.runs);
    EXPECT_EQ(read_file(work_ / "meta" / "versions.json"), "as it was");
    EXPECT_EQ(entries_of("meta"), Strings{"versions.json"});
  }
}

// A failed export is passed on as it ended, and nothing is asked.
TEST_F(VersionsFile, AFailedExportWritesNone) {
  extra_environment_.push_back("STAND_IN_EXIT_EXPORT=3");
  ProgramResult result = export_with(kConfig);
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.out, kExportAnnouncement);
  EXPECT_EQ(result.err,
            "tolvex: vcpkg export failed (status 3); the versions file "
            "meta/versions.json was not written\n");
  EXPECT_EQ(vcpkg_runs(), std::vector<Strings>{kExportArguments});
  EXPECT_FALSE(fs::exists(work_ / "meta"));
}

// A folder in the way of the file is a failure of its own, said so.
TEST_F(VersionsFile, SaysWhyTheFileCannotBeWritten) {
  write_file(work_ / "meta", "a file where the folder would be");
  ProgramResult result =
      export_with(std::string(kConfig) + "archiveName: deps\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err.rfind("tolvex: cannot write the versions file "
                             "meta/versions.json: cannot make the folder "
                             "meta: ",
                             0),
            0u)
      << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  EXPECT_EQ(read_file(work_ / "meta"), "a file where the folder would be");
}

// vcpkg ended by a signal ends tolvex the same way, once it has said
// that the file was not written.
TEST_F(VersionsFile, EndsAsVcpkgWasEndedBySignal) {
  SKIP_ON_WINDOWS();
  extra_environment_.push_back("STAND_IN_SIGNAL_X_PACKAGE_INFO=15");
  ProgramResult result =
      export_with(std::string(kConfig) + "archiveName: deps\n");
  EXPECT_EQ(result.signal, 15);
  EXPECT_EQ(result.err,
            "tolvex: cannot write the versions file meta/versions.json: "
            "vcpkg x-package-info was ended by signal 15, Terminated\n");
  EXPECT_FALSE(fs::exists(work_ / "meta"));
}

// A stop while the export or x-package-info runs is a stop, however the
// run then ends (here it catches the signal and exits 0): nothing more
// starts, no file is written, and tolvex ends by that signal.
TEST_F(VersionsFile, AStopDuringEitherRunStartsNothingMore) {
  SKIP_ON_WINDOWS();
#ifndef _WIN32
  const struct {
    const char* run;     // as the stand-in's settings name it
    size_t runs;         // how many vcpkg runs there were
    std::string err;
  } cases[] = {
      {"EXPORT", 1,
       "tolvex: stopped by signal 15 (Terminated) while vcpkg export ran "
       "(it ended with status 0); the versions file meta/versions.json was "
       "not written\n"},
      {"X_PACKAGE_INFO", 2,
       "tolvex: cannot write the versions file meta/versions.json: stopped "
       "by signal 15 (Terminated) while vcpkg x-package-info ran\n"},
  };
  write_file(work_ / "config.yaml",
             std::string(kConfig) + "archiveName: deps\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    fs::remove(runs_);
    const fs::path wait = root_ / "wait";
    for (const char* suffix : {".pid", ".signals"})
      fs::remove(wait.string() + suffix);
    ProgramRun run = run_of({"-c", "config.yaml"});
    run.output = Output::kDiscarded;
    run.environment.push_back("STAND_IN_WAIT_" + std::string(c.run) + "=" +
                              wait.string());
    run.environment.push_back("STAND_IN_CAUGHT_" + std::string(c.run) +
                              "=0");
    StartedProgram started = start_program(run);
    ASSERT_NE(wait_for_pid(wait.string() + ".pid"), 0)
        << finish_program(&started).err;
    kill(static_cast<pid_t>(started.id), SIGTERM);
    ProgramResult result = finish_program(&started);
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(vcpkg_runs().size(), c.runs);
    EXPECT_FALSE(fs::exists(work_ / "meta"));
  }
#endif
}

// What vcpkg printed is read once it has ended, though a process it left
// behind still holds its output open.
TEST_F(VersionsFile, DoesNotWaitForWhatVcpkgLeftRunning) {
  SKIP_ON_WINDOWS();
  const std::string linger = (root_ / "linger").string();
  extra_environment_.push_back("STAND_IN_LINGER_X_PACKAGE_INFO=" + linger);
  ProgramResult result =
      export_with(std::string(kConfig) + "archiveName: deps\n");
  long pid = wait_for_pid(linger + ".pid");
  ASSERT_NE(pid, 0);
  EXPECT_FALSE(fs::exists(linger + ".done")) << "tolvex waited for it";
#ifndef _WIN32
  kill(static_cast<pid_t>(pid), SIGKILL);
#endif
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(read_file(work_ / "meta" / "versions.json"),
            versions_json("exports/deps.zip"));
}

// One package, said so.
TEST_F(VersionsFile, NamesOnePackageAsOne) {
  ProgramResult result = export_with(
      "triplet: x64-linux\npackages: [zlib]\narchiveName: deps\n"
      "versionsFile: v.json\n");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out.substr(result.out.rfind("Versions")),
            "Versions of 1 package written to v.json\n");
}

// The key is refused where it is written, before anything runs.
TEST_F(VersionsFile, RefusesAFolderBeforeAnythingRuns) {
  fs::create_directories(work_ / "meta");
  const struct {
    std::string value;
    std::string err;
  } cases[] = {
      {"meta", "tolvex: config.yaml:4:15: versionsFile \"meta\" names a "
               "folder; name the file to write, such as versionsFile: "
               "exports/versions.json\n"},
      {"new/", "tolvex: config.yaml:4:15: versionsFile \"new/\" names a "
               "folder; name the file to write, such as versionsFile: "
               "exports/versions.json\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ProgramResult result = export_with(
        "triplet: x64-linux\noutputDir: exports\npackages: [zlib]\n"
        "versionsFile: " + c.value + "\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(vcpkg_runs().empty());
  }
}

}  // namespace
