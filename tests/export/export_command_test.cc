#include "export/export_command.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

// What the program gets after its name: the options, then the operands.
Arguments arguments_of(const Command& command) {
  Arguments arguments = command.options;
  arguments.insert(arguments.end(), command.operands->begin(),
                   command.operands->end());
  return arguments;
}

RunOptions run_of(bool dry_run, bool only_binary_caching = false) {
  RunOptions run;
  run.dry_run = dry_run;
  run.only_binary_caching = only_binary_caching;
  return run;
}

struct CommandCase {
  const char* name;
  ExportSettings settings;
  Arguments arguments;
  std::string display;
  bool classic = false;  // inside a manifest project
  bool dry_run = false;
};

TEST(ExportCommand, ComposesArgumentsAndDisplayText) {
  const CommandCase cases[] = {
      {"one package",
       {{"x64-windows"}, "D:/export", {"zlib:x64-windows"}},
       {"export", "--zip", "--output-dir=D:/export", "zlib:x64-windows"},
       "vcpkg export --zip --output-dir=D:/export zlib:x64-windows "},
      {"order and duplicates kept",
       {{"t"}, "out", {"fmt:t", "zlib:t", "fmt:t"}},
       {"export", "--zip", "--output-dir=out", "fmt:t", "zlib:t", "fmt:t"},
       "vcpkg export --zip --output-dir=out fmt:t zlib:t fmt:t "},
      {"empty output directory",
       {{"t"}, "", {"zlib:t"}},
       {"export", "--zip", "--output-dir=", "zlib:t"},
       "vcpkg export --zip --output-dir= zlib:t "},
      {"blank in the directory stays in one argument, unquoted",
       {{"t"}, "C:/My Exports", {"zlib:t"}},
       {"export", "--zip", "--output-dir=C:/My Exports", "zlib:t"},
       "vcpkg export --zip --output-dir=C:/My Exports zlib:t "},
      {"shell characters pass unchanged",
       {{"t"}, "$HOME", {"a&b|c;d:t", "\"q'`x`:t"}},
       {"export", "--zip", "--output-dir=$HOME", "a&b|c;d:t", "\"q'`x`:t"},
       "vcpkg export --zip --output-dir=$HOME a&b|c;d:t \"q'`x`:t "},
      {"package arguments are not rebuilt from the triplet",
       {{"ignored"}, "o", {"zlib:other"}},
       {"export", "--zip", "--output-dir=o", "zlib:other"},
       "vcpkg export --zip --output-dir=o zlib:other "},
      {"7zip, an archive name",
       {{"t"}, "out", {"zlib:t"}, ExportFormat::k7Zip, "zlib-fmt"},
       {"export", "--7zip", "--output-dir=out", "--output=zlib-fmt", "zlib:t"},
       "vcpkg export --7zip --output-dir=out --output=zlib-fmt zlib:t "},
      {"raw, classic: the order of the options",
       {{"t"}, "", {"a:t", "b:t"}, ExportFormat::kRaw, "my dir"},
       {"export", "--classic", "--raw", "--output-dir=", "--output=my dir",
        "a:t", "b:t"},
       "vcpkg export --classic --raw --output-dir= --output=my dir a:t b:t ",
       true},
      {"inside a manifest project: classic mode, right after export",
       {{"t"}, "out", {"zlib:t"}},
       {"export", "--classic", "--zip", "--output-dir=out", "zlib:t"},
       "vcpkg export --classic --zip --output-dir=out zlib:t ",
       true},
      {"a dry run: right after export, before everything else",
       {{"t"}, "out", {"zlib:t"}, ExportFormat::k7Zip, "name"},
       {"export", "--dry-run", "--7zip", "--output-dir=out", "--output=name",
        "zlib:t"},
       "vcpkg export --dry-run --7zip --output-dir=out --output=name zlib:t ",
       false, true},
      {"a dry run inside a manifest project: --dry-run, then --classic",
       {{"t"}, "out", {"zlib:t"}},
       {"export", "--dry-run", "--classic", "--zip", "--output-dir=out",
        "zlib:t"},
       "vcpkg export --dry-run --classic --zip --output-dir=out zlib:t ",
       true, true},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    Command command = export_command(c.settings, c.classic, run_of(c.dry_run));
    EXPECT_EQ(command.program, "vcpkg");
    EXPECT_EQ(arguments_of(command), c.arguments);
    // Only the packages may go to a response file; they are the
    // settings' own, not a copy.
    EXPECT_EQ(command.operands, &c.settings.packages);
    EXPECT_EQ(display_command(command), c.display);
  }
}

// The install takes exactly the export's packages, in its order, and
// none of its options but a dry run and classic mode, in the export's
// order; then --recurse always, and --only-binarycaching when asked.
TEST(ExportCommand, InstallTakesTheExportsPackages) {
  ExportSettings settings = {{"t", "u"}, "out", {"b:t", "a:t", "b:u", "a:u"},
                             ExportFormat::kRaw, "name"};
  settings.install = true;
  const struct {
    bool classic, dry_run, only_binary_caching;
    Arguments options;
    std::string display;
  } cases[] = {
      {false, false, false, {"install", "--recurse"},
       "vcpkg install --recurse b:t a:t b:u a:u "},
      {true, false, false, {"install", "--classic", "--recurse"},
       "vcpkg install --classic --recurse b:t a:t b:u a:u "},
      {false, true, false, {"install", "--dry-run", "--recurse"},
       "vcpkg install --dry-run --recurse b:t a:t b:u a:u "},
      {true, true, false, {"install", "--dry-run", "--classic", "--recurse"},
       "vcpkg install --dry-run --classic --recurse b:t a:t b:u a:u "},
      {false, false, true, {"install", "--recurse", "--only-binarycaching"},
       "vcpkg install --recurse --only-binarycaching b:t a:t b:u a:u "},
      {true, true, true,
       {"install", "--dry-run", "--classic", "--recurse",
        "--only-binarycaching"},
       "vcpkg install --dry-run --classic --recurse --only-binarycaching "
       "b:t a:t b:u a:u "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    Command install = install_command(settings, c.classic,
                                      run_of(c.dry_run, c.only_binary_caching));
    EXPECT_EQ(install.program, "vcpkg");
    EXPECT_EQ(install.options, c.options);
    EXPECT_EQ(*install.operands,
              *export_command(settings, c.classic, run_of(c.dry_run)).operands);
    EXPECT_EQ(display_command(install), c.display);
  }
}

// The upgrade names the export's packages, without features, with the
// install's overlays and binary caches; the export gets no binary cache.
TEST(ExportCommand, UpgradeTakesTheExportsPackagesAndTheInstallsOptions) {
  ExportSettings settings = {{"t"}, "out", {"curl:t", "a:t"}};
  settings.install = true;
  settings.upgrade = true;
  settings.install_packages = {"curl[ssl]:t", "a:t"};
  settings.overlay_ports = {"/p"};
  settings.overlay_triplets = {"/q"};
  settings.binary_sources = {"clear", "files,/c,read"};
  const Arguments sources = {"--overlay-ports=/p", "--overlay-triplets=/q",
                             "--binarysource=clear",
                             "--binarysource=files,/c,read"};
  Arguments options = {"upgrade", "--no-dry-run"};
  options.insert(options.end(), sources.begin(), sources.end());
  EXPECT_EQ(upgrade_command(settings, false).options, options);
  EXPECT_EQ(upgrade_command(settings, false).operands, &settings.packages);
  options.insert(options.begin() + 2, "--classic");
  EXPECT_EQ(upgrade_command(settings, true).options, options);
  options = {"install", "--recurse"};
  options.insert(options.end(), sources.begin(), sources.end());
  EXPECT_EQ(install_command(settings, false, run_of(false)).options, options);
  // With features the install names the packages as the install's list
  // has them.
  EXPECT_EQ(install_command(settings, false, run_of(false)).operands,
            &settings.install_packages);
  EXPECT_EQ(
      export_command(settings, false, run_of(false)).options,
      (Arguments{"export", "--zip", "--output-dir=out", "--overlay-ports=/p",
                 "--overlay-triplets=/q"}));
}

// A secret of a binary source is passed on, and shown as ***.
TEST(ExportCommand, TheAnnouncementHidesTheSecretsOfABinarySource) {
  const struct {
    std::string source, shown;
  } cases[] = {
      {"x-azblob,https://a.blob/c,sv=1&sig=2,read",
       "x-azblob,https://a.blob/c,***,read"},
      {"x-azcopy-sas,https://a.blob/c,sv=1&sig=2",
       "x-azcopy-sas,https://a.blob/c,***"},
      {"http,https://cache/{sha}.zip,readwrite,Authorization: Bearer t`,x",
       "http,https://cache/{sha}.zip,readwrite,***"},
      {"clear;x-azblob,https://a/c,tok;files,/c",
       "clear;x-azblob,https://a/c,***;files,/c"},
      {"http,https://cache/{sha}.zip,read", "http,https://cache/{sha}.zip,read"},
      {"files,/c`,d,readwrite", "files,/c`,d,readwrite"},
      // vcpkg would refuse it; the token is hidden all the same.
      {"x-azblob,https://a/c,tok`", "x-azblob,https://a/c,***"},
      {"x-azblob,https://a/c,sv=1,bad-mode", "x-azblob,https://a/c,***,bad-mode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::vector<std::string> packages = {"a:t"};
    Command command = {"vcpkg", {"install", "--binarysource=" + c.source},
                       &packages};
    EXPECT_EQ(display_command(command),
              "vcpkg install --binarysource=" + c.shown + " a:t ");
    EXPECT_EQ(command.options[1], "--binarysource=" + c.source);
  }
}

TEST(ExportCommand, ResponseFileCarriesThePackagesOnly) {
  ExportSettings settings = {{"t"}, "D:/my export", {"a:t", "b:t"}};
  EXPECT_EQ(export_command(settings, false, run_of(false)).options,
            (Arguments{"export", "--zip", "--output-dir=D:/my export"}));
  EXPECT_EQ(
      export_command(settings, true, run_of(false)).options,
      (Arguments{"export", "--classic", "--zip", "--output-dir=D:/my export"}));
  EXPECT_EQ(
      export_command(settings, false, run_of(true)).options,
      (Arguments{"export", "--dry-run", "--zip", "--output-dir=D:/my export"}));
  EXPECT_EQ(response_file_text(settings.packages), "a:t\nb:t\n");
  settings.archive_name = "name";
  EXPECT_EQ(export_command(settings, false, run_of(false)).options,
            (Arguments{"export", "--zip", "--output-dir=D:/my export",
                       "--output=name"}));
}

}  // namespace
