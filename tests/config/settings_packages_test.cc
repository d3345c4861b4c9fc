// The reader's tables: the packages key, its plain entries as vcpkg
// takes them.

#include "config/read_export_settings.h"


#include <gtest/gtest.h>

#include "settings_tables.h"

namespace {

// Feeds the reader short YAML texts whose packages value it must refuse, and pins the line, the
// column and the whole message of each refusal. The rows go from a wrong shape (a nested list, a
// mapping) through empty names to names that vcpkg would take as something other than a package.
// The table goes to the shared checker, which reads each text with default options.
TEST(ReadExportSettings, RefusesPackagesWithTheirPosition) {
  // Lines, columns and entry numbers count from 1: in packages: [ok, [a]] the second entry opens
  // at column 16. The narrower fault is the one named, so ' zlib' begins with a blank while fmt
  // curl holds one. A tab counts as a blank here, not as a control character. The features row is
  // refused because its text does not set install: true.
  const RefusalCase cases[] = {
      {"list as package", "packages: [ok, [a]]\n", 1, 16,
       "packages entry 2 must be a single value, not a list"},
      {"mapping as packages", "triplet: t\npackages:\n  zlib: 1\n", 3, 3,
       "packages must be a list of package names, not a mapping"},
      {"an empty package", "packages: [zlib, '']\n", 1, 18,
       "packages entry 2 is empty; name a package, or remove the entry"},
      {"a package of a null tag", "packages:\n  - !!null\n", 2, 5,
       "packages entry 1 is empty; name a package, or remove the entry"},
      {"features", "packages:\n  - zlib\n  - curl[ssl,http2]\n", 3, 5,
       "packages entry 2 names features: \"curl[ssl,http2]\"; features are "
       "installed with install: true; without it, name the package alone "
       "(\"curl\"), and the archive holds every feature installed"},
      {"a triplet in the package", "packages: [zlib:x64-linux]\n", 1, 12,
       "packages entry 1 holds a colon: \"zlib:x64-linux\"; the triplet "
       "comes from the triplet key: name the package alone (\"zlib\")"},
      {"two packages in one entry", "packages: [zlib, fmt curl]\n", 1, 18,
       "packages entry 2 holds a blank: \"fmt curl\"; put each package in "
       "an entry of its own"},
      {"a tab inside a package", "packages: [\"fmt\\tcurl\"]\n", 1, 12,
       "packages entry 1 holds a blank: \"fmt\tcurl\"; put each package in "
       "an entry of its own"},
      {"a blank before a package", "packages: [' zlib']\n", 1, 12,
       "packages entry 1 begins with a blank: \" zlib\"; remove it"},
      {"a blank after a package", "packages:\n  - 'zlib '\n", 2, 5,
       "packages entry 1 ends with a blank: \"zlib \"; remove it"},
      {"package that vcpkg would take as an option",
       "packages:\n  - zlib\n  - --x-install-root=/elsewhere\n", 3, 5,
       "packages entry 2 begins with \"-\", so vcpkg would take it as an "
       "option: \"--x-install-root=/elsewhere\""},
      {"package that vcpkg would take as a response file",
       "packages: ['@list']\n", 1, 12,
       "packages entry 1 begins with \"@\", so vcpkg would read arguments "
       "from a file of that name: \"@list\""},
  };
  expect_refusals(cases);
}

}  // namespace
