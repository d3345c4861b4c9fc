/*
 * Checks how vcpkg's package information is requested and read, and how an archive's name and path
 * are judged and joined. A reply is parsed into a PackageVersions keyed by name and triplet, and
 * the reader returns a problem text that is empty on success. Further replies add to the same
 * collection, so a caller can ask again for missing dependencies until none are left.
 */
#include "export/package_versions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"

namespace {

// The name must match as a whole: prefix, eight digits, hyphen, six digits, then the ending of the
// format. The row 2027010-4101500 has the right length but the hyphen one place early, so checking
// the length alone would not do.
TEST(PackageVersions, KnowsTheArchivesVcpkgNamesByItself) {
  const struct {
    const char* name;
    // Decides the ending: .zip, .7z, or none for raw. Case counts, so .ZIP is refused.
    ExportFormat format;
    bool is_vcpkgs;
  } cases[] = {
      {"vcpkg-export-20270104-101500.zip", ExportFormat::kZip, true},
      {"vcpkg-export-20270104-101500.7z", ExportFormat::k7Zip, true},
      {"vcpkg-export-20270104-101500", ExportFormat::kRaw, true},
      {"vcpkg-export-20270104-101500.zip", ExportFormat::k7Zip, false},
      {"vcpkg-export-20270104-101500.zip", ExportFormat::kRaw, false},
      {"vcpkg-export-20270104-101500", ExportFormat::kZip, false},
      {"vcpkg-export-2027010-4101500.zip", ExportFormat::kZip, false},
      {"vcpkg-export-2027010x-101500.zip", ExportFormat::kZip, false},
      {"vcpkg-export-20270104-1015000.zip", ExportFormat::kZip, false},
      {"vcpkg-export-20270104-101500.ZIP", ExportFormat::kZip, false},
      {"xcpkg-export-20270104-101500.zip", ExportFormat::kZip, false},
      {"deps.zip", ExportFormat::kZip, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_vcpkg_archive_name(c.name, c.format), c.is_vcpkgs);
  }
}

// An empty directory gives the bare name. Otherwise a slash is put between, unless the directory
// already ends in a slash or backslash; D:\exports without one becomes D:\exports/deps.
TEST(PackageVersions, PutsTheArchiveInOutputDirAsVcpkgDoes) {
  EXPECT_EQ(in_output_dir("", "deps.zip"), "deps.zip");
  EXPECT_EQ(in_output_dir("exports", "deps.zip"), "exports/deps.zip");
  EXPECT_EQ(in_output_dir("exports/", "deps.zip"), "exports/deps.zip");
  EXPECT_EQ(in_output_dir("D:\\exports\\", "deps.7z"), "D:\\exports\\deps.7z");
  EXPECT_EQ(in_output_dir("D:\\exports", "deps"), "D:\\exports/deps");
}

// What is read of each package, dependencies included, and the packages
// still to ask about.
TEST(PackageVersions, ReadsWhatVcpkgSaysOfEachPackage) {
  // Shared by both reads below, which shows that the second keeps the entry of the first.
  PackageVersions found;
  ASSERT_EQ(read_package_info(
                R"json({"results": {"curl:x64-linux": {
                  "version-string": "8.11.0", "port-version": 2,
                  "triplet": "x64-linux", "abi": "cc33",
                  "features": ["ssl"], "owns": [1, 2],
                  "dependencies": ["zlib:x64-linux", "b:x64-linux"]}}})json",
                &found),
            "");
  ASSERT_EQ(found.size(), 1u);
  // This reference is last used before the second read changes the collection.
  const PackageVersion& curl = found["curl:x64-linux"];
  EXPECT_EQ(curl.name, "curl");
  EXPECT_EQ(curl.triplet, "x64-linux");
  EXPECT_EQ(curl.version, "8.11.0");
  EXPECT_EQ(curl.port_version, 2);
  EXPECT_EQ(curl.features, std::vector<std::string>{"ssl"});
  EXPECT_EQ(curl.abi, "cc33");
  // Lists dependencies that have no entry of their own. The reply names zlib first, yet b is
  // expected first.
  EXPECT_EQ(missing_dependencies(found),
            (std::vector<std::string>{"b:x64-linux", "zlib:x64-linux"}));
  EXPECT_EQ(first_missing({"curl:x64-linux", "fmt:x64-linux"}, found),
            "fmt:x64-linux");
  // This entry has neither features nor dependencies, and the read still succeeds: both may be
  // absent.
  ASSERT_EQ(read_package_info(
                R"json({"results": {"zlib:x64-linux": {
                  "version-string": "1", "port-version": 0,
                  "triplet": "x64-linux", "abi": "aa"}}})json",
                &found),
            "");
  EXPECT_EQ(missing_dependencies(found),
            std::vector<std::string>{"b:x64-linux"});
  // With an entry for each requested package the answer is an empty string, not a name.
  EXPECT_EQ(first_missing({"curl:x64-linux", "zlib:x64-linux"}, found), "");
}

TEST(PackageVersions, SaysWhatIsWrongWithWhatVcpkgPrinted) {
  // Leaves two objects open. A row therefore ends in two closing braces, or in three when its
  // entry is an object too.
  const std::string kZlib = "{\"results\": {\"zlib:t\": ";
  const struct {
    std::string printed;
    std::string problem;
  } cases[] = {
      {"", "is not JSON"},
      {"{\"results\": {}} x", "is not JSON"},
      {"[]", "holds no \"results\""},
      {"{\"results\": 1}", "holds no \"results\""},
      {kZlib + "[]}}", "gives an entry for zlib:t that is no object"},
      {kZlib + "{\"version-string\": \"1\", \"port-version\": 0, "
               "\"abi\": \"a\"}}}",
       "gives no text \"triplet\" for zlib:t"},
      {kZlib + "{\"version-string\": 1, \"port-version\": 0, "
               "\"triplet\": \"t\", \"abi\": \"a\"}}}",
       "gives no text \"version-string\" for zlib:t"},
      {kZlib + "{\"version-string\": \"1\", \"port-version\": 0, "
               "\"triplet\": \"t\"}}}",
       "gives no text \"abi\" for zlib:t"},
      {kZlib + "{\"version-string\": \"1\", \"port-version\": 1.5, "
               "\"triplet\": \"t\", \"abi\": \"a\"}}}",
       "gives no port-version for zlib:t"},
      {kZlib + "{\"version-string\": \"1\", \"triplet\": \"t\", "
               "\"abi\": \"a\"}}}",
       "gives no port-version for zlib:t"},
      {kZlib + "{\"version-string\": \"1\", \"port-version\": 0, "
               "\"triplet\": \"t\", \"abi\": \"a\", "
               "\"dependencies\": [\"a:t\", 2]}}}",
       "gives a \"dependencies\" for zlib:t that holds something other "
       "than text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    // A fresh collection per row keeps one reply from affecting the next.
    PackageVersions found;
    EXPECT_EQ(read_package_info(c.printed, &found), c.problem);
  }
}

TEST(PackageVersions, AsksVcpkgInClassicModeWhereTheExportDoes) {
  const std::vector<std::string> packages = {"a:t", "b:t"};
  Command command = package_info_command(packages, false);
  EXPECT_EQ(command.program, "vcpkg");
  EXPECT_EQ(command.options, (std::vector<std::string>{
                                 "x-package-info", "--x-json",
                                 "--x-installed"}));
  // The command points at the caller's own list, which must therefore outlive it.
  EXPECT_EQ(command.operands, &packages);
  // The --classic option goes directly behind the subcommand, as it does for an export without a
  // dry run.
  EXPECT_EQ(package_info_command(packages, true).options,
            (std::vector<std::string>{"x-package-info", "--classic",
                                      "--x-json", "--x-installed"}));
}

}  // namespace
