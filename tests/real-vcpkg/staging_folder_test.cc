// The folder vcpkg stages an export in, against a real vcpkg: it holds
// nothing of the user's to delete.

#include "real_vcpkg_fixture.h"

namespace {

using StagingFolder = RealVcpkg;

// vcpkg stages an export in OUTPUTDIR/NAME and deletes what is there first,
// in every format: a folder of the user's there is kept and the run
// refused; an export of vcpkg's there before is replaced.
TEST_F(StagingFolder, TheStagingFolderHoldsNothingOfTheUsers) {
  fs::create_directories(work_ / "src");
  write_file(work_ / "src" / "main.cc", "int main() {}\n");
  for (const char* format : {"zip", "7zip", "raw"}) {
    SCOPED_TRACE(format);
    ProgramResult result =
        tolvex(std::string("triplet: x64-linux\noutputDir: .\narchiveName: "
                           "src\nformat: ") +
               format + "\npackages: [tolvex-demo-a]\n");
    EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read_file(work_ / "src" / "main.cc"), "int main() {}\n");
    EXPECT_EQ(entries(work_), Strings{"src"});
  }
  const std::string raw =
      "triplet: x64-linux\noutputDir: .\narchiveName: sdk\nformat: raw\n"
      "packages: [tolvex-demo-a]\n";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("raw export " + std::to_string(run));
    ProgramResult result = tolvex(raw);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_TRUE(fs::is_regular_file(work_ / "sdk" / "installed" / kTriplet /
                                    "include" / "tolvex-demo-a.h"));
  }
}

// The files under `folder`, counted.
size_t file_count(const fs::path& folder) {
  size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory())
      ++count;
  }
  return count;
}

std::string staging_refusal(const std::string& name, const std::string& shown,
                            const std::string& loss) {
  return "archiveName \"" + name + "\" has vcpkg stage the export in \"" +
         shown + "\", and delete what is there first, which " + loss;
}

const char kYours[] =
    "is a folder of yours, not an export of vcpkg's; choose another "
    "archiveName or outputDir, or move it";

// A project with vcpkg as a submodule in ./vcpkg, which VCPKG_ROOT names,
// and a second clone of vcpkg in work/vcpkg-fork: an export named like
// either would delete it. Both are kept, in every format, and the run is
// refused before the install.
TEST_F(StagingFolder, AVcpkgRootAndAClonesAreKept) {
  const fs::path project = case_ / "project";
  copy_writable(fs::path(equipment()) / "root", project / "vcpkg");
  write_file(project / "vcpkg" / "local.patch", "our change\n");
  copy_writable(fs::path(equipment()) / "root",
                project / "work" / "vcpkg-fork");
  fs::create_directory(project / "work" / "vcpkg-fork" / "ports");
  fs::copy(TOLVEX_TEST_PORTS "/tolvex-demo-a",
           project / "work" / "vcpkg-fork" / "ports" / "our-lib",
           fs::copy_options::recursive);
  const size_t root_files = file_count(project / "vcpkg");
  const size_t fork_files = file_count(project / "work" / "vcpkg-fork");
  use_fixture_ports();
  struct Clone {
    const char* output_dir;
    const char* name;
    std::string error;
  };
  const Clone clones[] = {
      {".", "vcpkg",
       "tolvex: " + (case_ / "config.yaml").string() + ":3:14: " +
           staging_refusal("vcpkg", "./vcpkg",
                           "is the vcpkg root that VCPKG_ROOT names, not an "
                           "export of vcpkg's; choose another archiveName "
                           "or outputDir") +
           "\n"},
      {"work", "vcpkg-fork",
       "tolvex: " + (case_ / "config.yaml").string() + ":3:14: " +
           staging_refusal("vcpkg-fork", "work/vcpkg-fork", kYours) + "\n"},
  };
  extra_environment_.push_back("VCPKG_ROOT=" + (project / "vcpkg").string());
  for (const Clone& clone : clones) {
    for (const char* format : {"zip", "7zip", "raw"}) {
      SCOPED_TRACE(std::string(clone.name) + ", " + format);
      ProgramResult result =
          tolvex(std::string("triplet: x64-linux\noutputDir: ") +
                     clone.output_dir + "\narchiveName: " + clone.name +
                     "\nformat: " + format +
                     "\ninstall: true\npackages: [tolvex-demo-a]\n",
                 -1, project);
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, clone.error);
      EXPECT_EQ(file_count(project / "vcpkg"), root_files);
      EXPECT_EQ(file_count(project / "work" / "vcpkg-fork"), fork_files);
      EXPECT_EQ(read_file(project / "vcpkg" / "local.patch"), "our change\n");
    }
  }
}

// A port whose build makes out/deps with a file in it: the folder is
// looked at again before the export starts, kept, and nothing exported.
TEST_F(StagingFolder, AFolderMadeDuringTheInstallIsKept) {
  use_fixture_ports();
  extra_environment_.push_back("VCPKG_KEEP_ENV_VARS=TOLVEX_TEST_MAKE_FOLDER");
  extra_environment_.push_back("TOLVEX_TEST_MAKE_FOLDER=" +
                               (work_ / "out" / "deps").string());
  ProgramResult result = tolvex(
      "triplet: x64-linux\noutputDir: out\narchiveName: deps\ninstall: true\n"
      "packages: [tolvex-demo-m]\n");
  EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
  EXPECT_EQ(result.out.rfind(
                "Installing packages: vcpkg install --recurse "
                "tolvex-demo-m:x64-linux \n",
                0),
            0u)
      << result.out;
  EXPECT_EQ(result.out.find("Exporting packages:"), std::string::npos)
      << result.out;
  EXPECT_EQ(result.err,
            "tolvex: " + staging_refusal("deps", "out/deps", kYours) +
                "; the packages are installed, and nothing was exported\n");
  EXPECT_EQ(read_file(work_ / "out" / "deps" / "report.txt"),
            "made during the install\n");
  EXPECT_EQ(entries(work_ / "out"), Strings{"deps"});
}

// An export that did not finish: a raw export without the .vcpkg-root
// vcpkg writes last is named so in every format; once removed, the next
// run exports, and a finished export there is replaced.
TEST_F(StagingFolder, AnExportThatDidNotFinishIsNamedSo) {
  const std::string raw =
      "triplet: x64-linux\noutputDir: out\narchiveName: deps\nformat: raw\n"
      "packages: [tolvex-demo-a]\n";
  ProgramResult result = tolvex(raw);
  ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(entries(work_ / "out" / "deps"),
            (Strings{".vcpkg-root", "installed", "scripts", "vcpkg"}));
  EXPECT_EQ(entries(work_ / "out" / "deps" / "scripts"),
            (Strings{"buildsystems", "cmake"}));
  fs::remove(work_ / "out" / "deps" / ".vcpkg-root");
  for (const char* format : {"zip", "7zip", "raw"}) {
    SCOPED_TRACE(format);
    result = tolvex(std::string("triplet: x64-linux\noutputDir: out\n"
                                "archiveName: deps\nformat: ") +
                    format + "\npackages: [tolvex-demo-a]\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "tolvex: " + (case_ / "config.yaml").string() + ":3:14: " +
                  staging_refusal(
                      "deps", "out/deps",
                      "is an export that vcpkg did not finish (it has no "
                      ".vcpkg-root, which vcpkg writes last); remove that "
                      "folder, or choose another archiveName or outputDir") +
                  "\n");
  }
  // Removed, as the message says, the folder is a finished export again
  // after a raw export, which each format then replaces.
  fs::remove_all(work_ / "out" / "deps");
  for (const char* format : {"zip", "7zip", "raw"}) {
    SCOPED_TRACE(std::string("then ") + format);
    ASSERT_EQ(tolvex(raw).exit_status, 0);
    ASSERT_TRUE(fs::exists(work_ / "out" / "deps" / ".vcpkg-root"));
    result = tolvex(std::string("triplet: x64-linux\noutputDir: out\n"
                                "archiveName: deps\nformat: ") +
                    format + "\npackages: [tolvex-demo-a]\n");
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  }
  EXPECT_EQ(entries(work_ / "out"), (Strings{"deps", "deps.7z", "deps.zip"}));
}

}  // namespace
