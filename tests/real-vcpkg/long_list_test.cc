// Package lists too long for a command line, against a real vcpkg: the
// list goes through a response file, whatever the umask.

#include <iterator>

#include "real_vcpkg_fixture.h"

namespace {

// Both fixture ports 4,000 times: more than a command line holds with a
// stack limit of 512 KiB.
Strings long_list() {
  Strings packages;
  for (int i = 0; i < 4000; ++i) {
    packages.push_back("tolvex-demo-a");
    packages.push_back("tolvex-demo-b");
  }
  return packages;
}

// Only tolvex's own folder for response files is left in `temp`, empty.
void expect_only_an_empty_own_folder(const fs::path& temp) {
  const fs::path own = temp / ("tolvex-" + std::to_string(geteuid()));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp),
                          fs::directory_iterator()),
            1)
      << "left in the temporary directory";
  EXPECT_TRUE(fs::is_empty(own)) << "left in tolvex's own folder";
}

// More than a command line holds with this stack limit (128 KiB of
// arguments): the list goes to vcpkg through a response file, for the
// install as for the export.
TEST_F(RealVcpkg, TakesAPackageListTooLongForACommandLine) {
  use_fixture_ports();
  const Strings packages = long_list();
  for (bool install : {false, true}) {
    SCOPED_TRACE(install ? "install and export" : "export");
    const fs::path output = case_ / (install ? "installed" : "out");
    ProgramResult result =
        tolvex(config_for(packages, output.string()) +
                   (install ? "install: true\n" : ""),
               512 * 1024);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_GT(result.out.size(), (install ? 256u : 128u) * 1024)
        << "not a long list";
    if (install) {
      EXPECT_NE(result.out.find("All requested installations completed "
                                "successfully"),
                std::string::npos);
    }
    Strings found = archives(output);
    ASSERT_EQ(found.size(), 1u);
    expect_both_headers(found[0]);
    expect_only_an_empty_own_folder(temp_);
  }
}

// Under "umask 777" the response file is still one vcpkg can read, run
// without root's leave to read any file: it takes the long list, for the
// install as for the export. A dry run, since the folders vcpkg itself
// would make under that umask would be closed to it.
TEST_F(RealVcpkg, TakesALongListWhateverTheUmask) {
  use_fixture_ports();
  umask_ = 0777;
  modes_bind_root_ = true;
  const Strings packages = long_list();
  for (bool install : {false, true}) {
    SCOPED_TRACE(install ? "install" : "export");
    ProgramResult result =
        tolvex(config_for(packages, (case_ / "out").string()) +
                   (install ? "install: true\n" : ""),
               512 * 1024, {}, {"--dry-run"});
    const std::string end =
        result.out.substr(result.out.size() - std::min<size_t>(
                                                   result.out.size(), 400));
    EXPECT_EQ(result.exit_status, 0) << end << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find(
                  install ? "The following packages are already installed:"
                          : "The following packages are already built and "
                            "will be exported:"),
              std::string::npos)
        << end;
    EXPECT_FALSE(fs::exists(case_ / "out"));
    expect_only_an_empty_own_folder(temp_);
  }
}

}  // namespace
