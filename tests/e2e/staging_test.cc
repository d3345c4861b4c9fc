// The folder vcpkg stages an export in, OUTPUTDIR/NAME, which it deletes
// first: only a finished export of its own there is replaced. A vcpkg
// root, a clone of vcpkg, the working directory, the file's folder, the
// home folder, anything holding one of them and an export that did not
// finish are refused before anything runs; a folder made while the
// install runs is refused before the export starts.

#include <algorithm>

#include "tolvex_fixture.h"

namespace {

// A file and the folders above it.
void write_file_in(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  write_file(path, content);
}

#ifdef _WIN32
const char kSeparator[] = "\\";
const char kProgram[] = "vcpkg.exe";
#else
const char kSeparator[] = "/";
const char kProgram[] = "vcpkg";
#endif

// What vcpkg writes where it stages an export, in the order it writes
// it; .vcpkg-root, last, only for a finished one.
void make_export(const fs::path& folder, bool finished) {
  write_file_in(folder / "installed" / "vcpkg" / "info" / "zlib_x64-linux.list",
             "x64-linux/include/zlib.h\n");
  write_file_in(folder / "installed" / "x64-linux" / "include" / "zlib.h", "");
  write_file_in(folder / "scripts" / "buildsystems" / "vcpkg.cmake", "");
  write_file_in(folder / "scripts" / "cmake" / "vcpkg_get_windows_sdk.cmake", "");
  write_file_in(folder / kProgram, "");
  if (finished)
    write_file_in(folder / ".vcpkg-root", "");
}

// A clone of vcpkg, as a submodule or a fork holds it.
void make_clone(const fs::path& folder) {
  write_file_in(folder / ".vcpkg-root", "");
  write_file_in(folder / "LICENSE.txt", "MIT\n");
  write_file_in(folder / "triplets" / "x64-linux.cmake", "");
  write_file_in(folder / "ports" / "our-lib" / "portfile.cmake", "");
  write_file_in(folder / "scripts" / "ports.cmake", "");
  write_file_in(folder / "scripts" / "buildsystems" / "vcpkg.cmake", "");
}

const char kKeptEnd[] =
    ", not an export of vcpkg's; choose another archiveName or outputDir";
const std::string kYours =
    " of yours, not an export of vcpkg's; choose another archiveName or "
    "outputDir, or move it";
const char kUnfinished[] =
    "is an export that vcpkg did not finish (it has no .vcpkg-root, which "
    "vcpkg writes last); remove that folder, or choose another archiveName "
    "or outputDir";

std::string staging_refusal(const std::string& name, const std::string& shown,
                            const std::string& loss) {
  return "archiveName \"" + name + "\" has vcpkg stage the export in \"" +
         shown + "\", and delete what is there first, which " + loss;
}

class StagingFolder : public Tolvex {
 protected:
  void clear_work() {
    for (const fs::directory_entry& entry : fs::directory_iterator(work_))
      fs::remove_all(entry.path());
  }

  static std::string config(const std::string& output_dir,
                            const std::string& name,
                            const std::string& more = "") {
    return "triplet: x64-linux\noutputDir: '" + output_dir +
           "'\narchiveName: " + name + "\n" + more + "packages: [zlib]\n";
  }
};

struct Layout {
  const char* name;
  void (*make)(const fs::path& work);
  Strings environment;    // "@" stands for the work directory
  const char* directory;  // where tolvex runs, in the work directory
  const char* config;     // the file, from there
  const char* output_dir;
  const char* archive;
  std::string loss;  // "" when the export runs
};

TEST_F(StagingFolder, ReplacesOnlyAFinishedExportOfVcpkgs) {
  const Layout layouts[] = {
      {"a vcpkg submodule that VCPKG_ROOT names",
       [](const fs::path& work) { make_clone(work / "vcpkg"); },
       {"VCPKG_ROOT=@/vcpkg"}, ".", "config.yaml", ".", "vcpkg",
       std::string("is the vcpkg root that VCPKG_ROOT names") + kKeptEnd},
      {"a raw export that VCPKG_ROOT names",
       [](const fs::path& work) { make_export(work / "sdk", true); },
       {"VCPKG_ROOT=@/sdk"}, ".", "config.yaml", ".", "sdk",
       std::string("is the vcpkg root that VCPKG_ROOT names") + kKeptEnd},
      {"a folder holding the root VCPKG_ROOT names",
       [](const fs::path& work) { make_clone(work / "tools" / "vcpkg"); },
       {"VCPKG_ROOT=@/tools/vcpkg"}, ".", "config.yaml", ".", "tools",
       std::string("holds the vcpkg root that VCPKG_ROOT names") + kKeptEnd},
      {"a second clone of vcpkg",
       [](const fs::path& work) { make_clone(work / "work" / "vcpkg-fork"); },
       {"VCPKG_ROOT=@/vcpkg"}, ".", "config.yaml", "work", "vcpkg-fork",
       "is a folder" + kYours},
      {"the root vcpkg finds from its own program",
       [](const fs::path& work) {
         make_export(work / "sdk", true);
         fs::copy_file(STAND_IN_BINARY, work / "sdk" / kProgram,
                       fs::copy_options::overwrite_existing);
       },
       {"PATH=@/sdk"}, ".", "config.yaml", ".", "sdk",
       std::string("is the vcpkg root that vcpkg finds from its own "
                   "program") +
           kKeptEnd},
      {"the root vcpkg finds from the working directory",
       [](const fs::path& work) { make_export(work / "sdk", true); },
       {}, "sdk/installed", "../../config.yaml", "../..", "sdk",
       std::string("is the vcpkg root that vcpkg finds from the working "
                   "directory") +
           kKeptEnd},
      {"the working directory",
       [](const fs::path& work) { make_export(work / "sdk", false); },
       {}, "sdk", "../config.yaml", "..", "sdk",
       std::string("is the working directory") + kKeptEnd},
      {"a folder holding the working directory",
       [](const fs::path& work) { make_export(work / "sdk", false); },
       {}, "sdk/installed", "../../config.yaml", "../..", "sdk",
       std::string("holds the working directory") + kKeptEnd},
      {"the configuration file's folder",
       [](const fs::path& work) { fs::create_directory(work / "ci"); },
       {}, ".", "ci/config.yaml", ".", "ci",
       std::string("is the configuration file's folder") + kKeptEnd},
      {"the home folder",
       [](const fs::path& work) { make_export(work / "home", true); },
       {"HOME=@/home"}, ".", "config.yaml", ".", "home",
       std::string("is your home folder") + kKeptEnd},
      {"a folder holding the home folder",
       [](const fs::path& work) {
         fs::create_directories(work / "users" / "me");
       },
       {"HOME=@/users/me"}, ".", "config.yaml", ".", "users",
       std::string("holds your home folder") + kKeptEnd},
      {"an export that did not finish",
       [](const fs::path& work) { make_export(work / "out" / "deps", false); },
       {}, ".", "config.yaml", "out", "deps", kUnfinished},
      {"an export with a file of the user's beside it",
       [](const fs::path& work) {
         make_export(work / "out" / "deps", true);
         write_file_in(work / "out" / "deps" / "notes.txt", "mine\n");
       },
       {}, ".", "config.yaml", "out", "deps", "is a folder" + kYours},
      {"an export whose scripts folder holds more",
       [](const fs::path& work) {
         make_export(work / "out" / "deps", true);
         write_file(work / "out" / "deps" / "scripts" / "ports.cmake", "");
       },
       {}, ".", "config.yaml", "out", "deps", "is a folder" + kYours},
      {"an export whose program is a folder",
       [](const fs::path& work) {
         fs::create_directories(work / "out" / "deps" / "installed");
         fs::create_directories(work / "out" / "deps" / kProgram);
         write_file(work / "out" / "deps" / ".vcpkg-root", "");
       },
       {}, ".", "config.yaml", "out", "deps", "is a folder" + kYours},
      {"an empty folder",
       [](const fs::path& work) {
         fs::create_directories(work / "out" / "deps");
       },
       {}, ".", "config.yaml", "out", "deps", "is a folder" + kYours},
      {"a finished export",
       [](const fs::path& work) { make_export(work / "out" / "deps", true); },
       {"VCPKG_ROOT=@/vcpkg", "HOME=@"}, ".", "config.yaml", "out", "deps",
       ""},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    clear_work();
    fs::remove(runs_);
    layout.make(work_);
    const std::string work = work_.string();
    const fs::path directory = work_ / fs::u8path(layout.directory);
    write_file_in(directory / fs::u8path(layout.config),
               config(layout.output_dir, layout.archive));
    ProgramRun run = run_of({"-c", layout.config});
    for (std::string variable : layout.environment) {
      variable.replace(variable.find('@'), 1, work);
      // In the place of the fixture's own, PATH's.
      const std::string name = variable.substr(0, variable.find('=') + 1);
      Strings& environment = run.environment;
      environment.erase(
          std::remove_if(environment.begin(), environment.end(),
                         [&name](const std::string& fixture) {
                           return fixture.rfind(name, 0) == 0;
                         }),
          environment.end());
      environment.push_back(variable);
    }
    run.directory = directory.string();
    ProgramResult result = run_program(run);
    const std::string shown =
        std::string(layout.output_dir) + kSeparator + layout.archive;
    if (layout.loss.empty()) {
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.exit_status, 0);
      EXPECT_EQ(vcpkg_runs().size(), 1u);
      continue;
    }
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, std::string("tolvex: ") + layout.config + ":3:14: " +
                              staging_refusal(layout.archive, shown,
                                              layout.loss) +
                              "\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_TRUE(vcpkg_runs().empty());
  }
}

// A folder made while the install runs (by a port's build, or the user)
// is looked at again right before the export starts: it is kept, and the
// export is not run.
TEST_F(StagingFolder, AFolderMadeDuringTheInstallIsKept) {
  extra_environment_ = {"STAND_IN_MAKE_INSTALL=" +
                        (work_ / "out" / "deps").string()};
  ProgramResult result =
      export_with(config("out", "deps", "install: true\n"));
  EXPECT_EQ(result.out,
            "Installing packages: vcpkg install --recurse zlib:x64-linux \n"
            "stand-in vcpkg: 3 arguments\n");
  EXPECT_EQ(result.err,
            "tolvex: " +
                staging_refusal("deps", std::string("out") + kSeparator + "deps",
                                "is a folder" + kYours) +
                "; the packages are installed, and nothing was exported\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(vcpkg_runs(), (std::vector<Strings>{{"install", "--recurse", "zlib:x64-linux"}}));
  EXPECT_EQ(read_file(work_ / "out" / "deps" / "report.txt"), "kept\n");

  // On a fresh root the install makes its installed/ folder, which is
  // not there when the file is read.
  fs::remove_all(work_ / "out");
  fs::remove(runs_);
  make_clone(work_ / "vcpkg");
  extra_environment_ = {
      "VCPKG_ROOT=" + (work_ / "vcpkg").string(),
      "STAND_IN_MAKE_INSTALL=" +
          (work_ / "vcpkg" / "installed" / "vcpkg").string()};
  result = export_with(config("vcpkg", "installed", "install: true\n"));
  EXPECT_EQ(result.err,
            "tolvex: " +
                staging_refusal("installed",
                                std::string("vcpkg") + kSeparator + "installed",
                                "is a folder" + kYours) +
                "; the packages are installed, and nothing was exported\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(vcpkg_runs().size(), 1u);
  EXPECT_TRUE(fs::exists(work_ / "vcpkg" / "installed" / "vcpkg" /
                         "report.txt"));
}

}  // namespace
