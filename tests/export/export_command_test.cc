#include "export/export_command.h"
#include "export/response_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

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
      {"specifications are not rebuilt from the triplet",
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
    Arguments arguments = export_arguments(c.settings, c.classic, c.dry_run);
    EXPECT_EQ(arguments, c.arguments);
    EXPECT_EQ(display_command(arguments), c.display);
  }
}

TEST(ExportCommand, DisplayOfNoArgumentsIsTheProgramAndABlank) {
  EXPECT_EQ(display_command({}), "vcpkg ");
}

TEST(ExportCommand, ResponseFileCarriesThePackagesOnly) {
  ExportSettings settings = {{"t"}, "D:/my export", {"a:t", "b:t"}};
  EXPECT_EQ(export_options(settings, false, false),
            (Arguments{"export", "--zip", "--output-dir=D:/my export"}));
  EXPECT_EQ(export_options(settings, true, false),
            (Arguments{"export", "--classic", "--zip",
                       "--output-dir=D:/my export"}));
  EXPECT_EQ(export_options(settings, false, true),
            (Arguments{"export", "--dry-run", "--zip",
                       "--output-dir=D:/my export"}));
  EXPECT_EQ(response_file_text(settings.packages), "a:t\nb:t\n");
  settings.archive_name = "name";
  EXPECT_EQ(export_options(settings, false, false),
            (Arguments{"export", "--zip", "--output-dir=D:/my export",
                       "--output=name"}));
  EXPECT_EQ(argument_problem(3, "a line break"),
            "cannot pass argument 4 to vcpkg: it holds a line break");
}

}  // namespace
