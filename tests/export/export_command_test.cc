#include "export/export_command.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

// What the program gets after its name: the options, then the operands.
Arguments arguments_of(const Command& command) {
  Arguments arguments = command.options;
  arguments.insert(arguments.end(), command.operands.begin(),
                   command.operands.end());
  return arguments;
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
    Command command = export_command(c.settings, c.classic, c.dry_run);
    EXPECT_EQ(command.program, "vcpkg");
    EXPECT_EQ(arguments_of(command), c.arguments);
    // Only the packages may go to a response file.
    EXPECT_EQ(command.operands, c.settings.packages);
    EXPECT_EQ(display_command(command), c.display);
  }
}

// The install takes exactly the export's packages, in its order, and
// none of its options but a dry run and classic mode, in the export's
// order.
TEST(ExportCommand, InstallTakesTheExportsPackages) {
  ExportSettings settings = {{"t", "u"}, "out", {"b:t", "a:t", "b:u", "a:u"},
                             ExportFormat::kRaw, "name"};
  settings.install = true;
  const struct {
    bool classic, dry_run;
    Arguments options;
    std::string display;
  } cases[] = {
      {false, false, {"install"}, "vcpkg install b:t a:t b:u a:u "},
      {true, false, {"install", "--classic"},
       "vcpkg install --classic b:t a:t b:u a:u "},
      {false, true, {"install", "--dry-run"},
       "vcpkg install --dry-run b:t a:t b:u a:u "},
      {true, true, {"install", "--dry-run", "--classic"},
       "vcpkg install --dry-run --classic b:t a:t b:u a:u "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    Command install = install_command(settings, c.classic, c.dry_run);
    EXPECT_EQ(install.program, "vcpkg");
    EXPECT_EQ(install.options, c.options);
    EXPECT_EQ(install.operands,
              export_command(settings, c.classic, c.dry_run).operands);
    EXPECT_EQ(display_command(install), c.display);
  }
}

TEST(ExportCommand, ResponseFileCarriesThePackagesOnly) {
  ExportSettings settings = {{"t"}, "D:/my export", {"a:t", "b:t"}};
  EXPECT_EQ(export_command(settings, false, false).options,
            (Arguments{"export", "--zip", "--output-dir=D:/my export"}));
  EXPECT_EQ(export_command(settings, true, false).options,
            (Arguments{"export", "--classic", "--zip",
                       "--output-dir=D:/my export"}));
  EXPECT_EQ(export_command(settings, false, true).options,
            (Arguments{"export", "--dry-run", "--zip",
                       "--output-dir=D:/my export"}));
  EXPECT_EQ(response_file_text(settings.packages), "a:t\nb:t\n");
  settings.archive_name = "name";
  EXPECT_EQ(export_command(settings, false, false).options,
            (Arguments{"export", "--zip", "--output-dir=D:/my export",
                       "--output=name"}));
}

}  // namespace
