// The versions file against a real vcpkg: every package that went into
// the archive, dependencies included, with the ABI hash that its
// vcpkg_abi_info.txt in the archive has, and the archive as vcpkg named
// it.

#include <nlohmann/json.hpp>

#include "real_vcpkg_fixture.h"

namespace {

// Needs tolvex-demo-a and tolvex-demo-f[tls]; tolvex-demo-b needs
// nothing.
const char kWithDependencies[] = "tolvex-demo-with-deps";

class VersionsFile : public RealVcpkg {
 protected:
  // The SHA-256 of `file`, in hexadecimal, as sha256sum gives it.
  static std::string sha256(const fs::path& file) {
    ProgramRun hash;
    hash.argv = {"/usr/bin/env", "sha256sum", file.filename().string()};
    hash.environment = {"PATH=/usr/bin:/bin"};
    hash.directory = file.parent_path().string();
    ProgramResult result = run_program(hash);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out.substr(0, result.out.find(' '));
  }

  // `archive` unpacked into `into`, by cmake, as vcpkg made it.
  static void unpack(const fs::path& archive, const fs::path& into) {
    fs::create_directories(into);
    ProgramRun unpack;
    unpack.argv = {"/usr/bin/env", "cmake", "-E", "tar", "xf",
                   archive.string()};
    unpack.environment = {"PATH=/usr/bin:/bin"};
    unpack.directory = into.string();
    ProgramResult result = run_program(unpack);
    ASSERT_EQ(result.exit_status, 0) << result.err;
  }

  // Every package the unpacked export in `folder` holds for `triplet`,
  // by the hash of its vcpkg_abi_info.txt.
  static std::map<std::string, std::string> abi_of_each(
      const fs::path& folder, const std::string& triplet) {
    std::map<std::string, std::string> packages;
    for (const auto& top : fs::directory_iterator(folder)) {
      const fs::path share = top.path() / "installed" / triplet / "share";
      if (!fs::is_directory(share))
        continue;
      for (const auto& port : fs::directory_iterator(share)) {
        const fs::path abi_info = port.path() / "vcpkg_abi_info.txt";
        if (fs::exists(abi_info))
          packages[port.path().filename().string()] = sha256(abi_info);
      }
    }
    return packages;
  }

  // Checks the versions file at `versions` against the export unpacked
  // in `unpacked` and the archive named `archive`.
  static void expect_versions(const fs::path& versions,
                              const fs::path& unpacked,
                              const std::string& archive) {
    nlohmann::json file = nlohmann::json::parse(read_file(versions));
    std::map<std::string, std::string> listed;
    for (const auto& package : file.at("packages")) {
      const std::string name = package.at("name");
      SCOPED_TRACE(name);
      listed[name] = package.at("abi");
      EXPECT_EQ(package.at("spec"), name + ":" + kTriplet);
      EXPECT_EQ(package.at("triplet"), kTriplet);
      EXPECT_EQ(package.at("archive"), archive);
      const bool main_port = name == kWithDependencies;
      EXPECT_EQ(package.at("version"), main_port ? "2.1.0" : "1.0.0");
      EXPECT_EQ(package.at("port-version"), main_port ? 3 : 0);
      EXPECT_EQ(package.at("features"),
                name == "tolvex-demo-f" ? nlohmann::json{"tls"}
                                        : nlohmann::json::array());
    }
    const std::map<std::string, std::string> in_archive =
        abi_of_each(unpacked, kTriplet);
    EXPECT_EQ(in_archive.size(), 4u);
    EXPECT_EQ(listed, in_archive);
  }
};

TEST_F(VersionsFile, ListsEveryPackageOfTheArchiveWithItsAbi) {
  use_fixture_ports();
  const std::string config =
      std::string("triplet: ") + kTriplet +
      "\noutputDir: out\ninstall: true\nversionsFile: meta/versions.json\n"
      "packages: [" + kWithDependencies + ", tolvex-demo-b]\n";
  const struct {
    const char* name;
    std::string more;
  } cases[] = {
      {"an archive name", "archiveName: deps\n"},
      {"vcpkg's own name", ""},
      {"a raw folder", "format: raw\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_ / "out");
    ProgramResult result = tolvex(config + c.more);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("\nReading package versions: vcpkg "
                              "x-package-info --x-json --x-installed " +
                              std::string(kWithDependencies) + ":" +
                              kTriplet + " tolvex-demo-b:" + kTriplet +
                              " \n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nVersions of 4 packages written to "
                              "meta/versions.json\n"),
              std::string::npos)
        << result.out;
    const Strings written = entries(work_ / "out");
    ASSERT_EQ(written.size(), 1u);
    if (c.more == "archiveName: deps\n") {
      EXPECT_EQ(written[0], "deps.zip");
    }
    // A raw export is the folder itself.
    fs::path unpacked = work_ / "out";
    if (c.more != "format: raw\n") {
      unpacked = case_ / "unpacked" / written[0];
      unpack(work_ / "out" / written[0], unpacked);
    }
    expect_versions(work_ / "meta" / "versions.json", unpacked,
                    "out/" + written[0]);
    EXPECT_EQ(entries(work_ / "meta"), Strings{"versions.json"});
    EXPECT_TRUE(fs::is_empty(temp_)) << "left in the temporary directory";
  }
}

}  // namespace
