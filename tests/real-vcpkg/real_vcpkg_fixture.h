// The fixture of the tests that run the built tolvex against a real
// vcpkg, as a user would: two header-only ports of our own are installed
// in classic mode into a copy of a vcpkg root, for two triplets, and a
// third for the second triplet only, then exported through tolvex, and
// the archives on disk are checked. The vcpkg comes from
// TOLVEX_REAL_VCPKG, a folder holding bin/vcpkg and root/; without it
// the suite reports itself skipped. Each test program that includes it
// makes a root of its own.

#ifndef TOLVEX_TESTS_REAL_VCPKG_REAL_VCPKG_FIXTURE_H_
#define TOLVEX_TESTS_REAL_VCPKG_REAL_VCPKG_FIXTURE_H_

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "test_files.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

inline const int kSkipped = 77;  // SKIP_RETURN_CODE in CTest
inline const char kTriplet[] = "x64-linux";
// A community triplet of the registry's root, as a team's second target.
inline const char kSecondTriplet[] = "x64-linux-release";
// One that nothing installs before a test of install: true does.
inline const char kTripletToInstall[] = "x64-linux-dynamic";
inline const Strings kBothPorts = {"tolvex-demo-a", "tolvex-demo-b"};
// Installed for the second triplet only, as a package that exists on one
// of a team's systems.
inline const char kSecondOnly[] = "tolvex-demo-c";

inline std::string equipment() {
  const char* folder = std::getenv("TOLVEX_REAL_VCPKG");
  return folder ? folder : "";
}

inline std::string config_for(const Strings& packages,
                              const std::string& output) {
  std::string config = std::string("triplet: ") + kTriplet + "\n";
  if (!output.empty())
    config += "outputDir: '" + output + "'\n";
  config += "packages:\n";
  for (const std::string& package : packages)
    config += "  - " + package + "\n";
  return config;
}

// vcpkg writes into its root, and the equipment may be read-only: the
// copy's directories and files are made anew, so that they are writable
// whatever the originals' modes.
inline void copy_writable(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::copy_file(entry.path(), target);
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                      fs::perm_options::add);
    }
  }
}

class RealVcpkg : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    suite_ = make_temp_root("tolvex-real-vcpkg-");
    copy_writable(fs::path(equipment()) / "root", suite_ / "root");
    fs::create_directory(suite_ / "home");

    ProgramRun install;
    install.argv = {(fs::path(equipment()) / "bin" / "vcpkg").string(),
                    "install", "--classic",
                    "--overlay-ports=" TOLVEX_TEST_PORTS};
    for (const char* triplet : {kTriplet, kSecondTriplet}) {
      for (const char* port : {"tolvex-demo-a", "tolvex-demo-b"})
        install.argv.push_back(std::string(port) + ":" + triplet);
    }
    install.argv.push_back(std::string(kSecondOnly) + ":" + kSecondTriplet);
    install.environment = environment(suite_);
    install.directory = suite_.string();
    install_result_ = new ProgramResult(run_program(install));
  }

  static void TearDownTestSuite() {
    delete install_result_;
    install_result_ = nullptr;
    std::error_code ignored;
    fs::remove_all(suite_, ignored);
  }

  // What a self-contained run needs: vcpkg first on PATH, cmake (which
  // makes the zip) after it, a root, a home, no downloads, no caches, no
  // telemetry.
  static Strings environment(const fs::path& temp) {
    return {"PATH=" + (fs::path(equipment()) / "bin").string() +
                ":/usr/bin:/bin",
            "VCPKG_ROOT=" + (suite_ / "root").string(),
            "HOME=" + (suite_ / "home").string(),
            "VCPKG_FORCE_SYSTEM_BINARIES=1",
            "VCPKG_BINARY_SOURCES=clear",
            "VCPKG_DISABLE_METRICS=1",
            "TMPDIR=" + temp.string()};
  }

  void SetUp() override {
    ASSERT_EQ(install_result_->exit_status, 0)
        << "installing the fixture ports failed:\n"
        << install_result_->out << install_result_->err;
    const std::string name =
        testing::UnitTest::GetInstance()->current_test_info()->name();
    case_ = suite_ / name;
    fs::create_directory(case_);
    work_ = case_ / "work";
    temp_ = case_ / "tmp";
    fs::create_directory(work_);
    fs::create_directory(temp_);
  }

  ProgramResult tolvex(const std::string& config, long stack_limit = -1,
                       const fs::path& directory = {},
                       const Strings& more_arguments = {}) {
    write_file(case_ / "config.yaml", config);
    ProgramRun run;
    run.argv = {TOLVEX_BINARY, "-c", (case_ / "config.yaml").string()};
    run.argv.insert(run.argv.end(), more_arguments.begin(),
                    more_arguments.end());
    run.environment = environment(temp_);
    // A variable of the test's own takes the place of the suite's.
    for (const std::string& variable : extra_environment_) {
      const std::string name = variable.substr(0, variable.find('=') + 1);
      run.environment.erase(
          std::remove_if(run.environment.begin(), run.environment.end(),
                         [&name](const std::string& suite) {
                           return suite.rfind(name, 0) == 0;
                         }),
          run.environment.end());
      run.environment.push_back(variable);
    }
    run.directory = directory.empty() ? work_.string() : directory.string();
    run.stack_limit = stack_limit;
    run.umask = umask_;
    run.modes_bind_root = modes_bind_root_;
    return run_program(run);
  }

  static Strings archives(const fs::path& directory) {
    Strings found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory, error)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("vcpkg-export-", 0) == 0 &&
          name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0)
        found.push_back(entry.path().string());
    }
    return found;
  }

  // The archive's file names, as cmake (which made it) lists them.
  static std::string listing(const std::string& archive) {
    ProgramRun list;
    // By its plain name, from its directory: cmake in the C locale does not
    // open a path with letters beyond ASCII.
    list.argv = {"/usr/bin/env", "cmake", "-E", "tar", "tf",
                 fs::path(archive).filename().string()};
    list.environment = {"PATH=/usr/bin:/bin"};
    list.directory = fs::path(archive).parent_path().string();
    ProgramResult result = run_program(list);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
  }

  static void expect_both_headers(const std::string& archive,
                                  const std::string& triplet = kTriplet) {
    expect_headers(archive, triplet, {"tolvex-demo-a", "tolvex-demo-b"}, {});
  }

  // The archive holds the headers of `held` for `triplet`, and none of
  // `not_held`.
  static void expect_headers(const std::string& archive,
                             const std::string& triplet, const Strings& held,
                             const Strings& not_held) {
    std::string names = listing(archive);
    for (const std::string& port : held) {
      std::string header =
          "/installed/" + triplet + "/include/" + port + ".h";
      EXPECT_NE(names.find(header), std::string::npos) << header << " in\n"
                                                       << names;
    }
    for (const std::string& port : not_held) {
      std::string header =
          "/installed/" + triplet + "/include/" + port + ".h";
      EXPECT_EQ(names.find(header), std::string::npos) << header << " in\n"
                                                       << names;
    }
  }

  // The first line of the output is the announcement of `command`.
  static void expect_announced(const ProgramResult& result,
                               const std::string& command) {
    EXPECT_EQ(result.out.rfind("Exporting packages: " + command + " \n", 0),
              0u)
        << result.out;
  }

  // The names in `directory`, sorted.
  static Strings entries(const fs::path& directory) {
    Strings names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory, error))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // vcpkg takes its overlay ports from the environment as well, which is
  // how a run of tolvex finds the fixture ports.
  void use_fixture_ports() {
    extra_environment_ = {"VCPKG_OVERLAY_PORTS=" TOLVEX_TEST_PORTS};
  }

  inline static fs::path suite_;
  inline static ProgramResult* install_result_ = nullptr;
  fs::path case_, work_, temp_;
  Strings extra_environment_;
  int umask_ = -1;                // ProgramRun::umask of tolvex's runs
  bool modes_bind_root_ = false;  // ProgramRun::modes_bind_root
};

#endif  // TOLVEX_TESTS_REAL_VCPKG_REAL_VCPKG_FIXTURE_H_
