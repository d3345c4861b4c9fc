// Reading the configuration: what is accepted, and what is refused
// before anything runs.

#include "known_keys.h"
#include "tolvex_fixture.h"

namespace {

TEST_F(Tolvex, AConfigPathBeyondTheLegacyCodePageIsFound) {
  // On Windows this holds only when the program runs with UTF-8 as its
  // code page: no legacy code page has both of these characters.
  const std::string name = "\xe6\xbc\xa2\xce\xa9.yaml";
  write_file(work_ / fs::u8path(name), kReadmeConfig);
  ProgramResult result = tolvex({"-c", name});
  EXPECT_EQ(result.out, kReadmeExport);
  EXPECT_EQ(result.err, readme_warning(name));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(), kReadmeArguments);

  result = tolvex({"-c", "missing-\xce\xa9.yaml"});
  EXPECT_EQ(result.err, "tolvex: missing-\xce\xa9.yaml: cannot read the "
                        "file: No such file or directory\n");
}

// As Windows PowerShell 5.1 writes a file: UTF-16 LE with a byte order
// mark. K (U+041A) and E with caron (U+011A) each hold a 0x1A byte, where
// a text-mode read on Windows would stop.
TEST_F(Tolvex, ReadsAUtf16FileWhole) {
  const std::u16string text =
      u"# \u041a\r\ntriplet: t\r\noutputDir: D:/\u011axport\r\n"
      u"packages:\r\n  - zlib\r\n  - boost\r\n";
  std::string bytes = "\xff\xfe";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xff));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  ProgramResult result = export_with(bytes);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(vcpkg_arguments(),
            (Strings{"export", "--zip", "--output-dir=D:/\xc4\x9axport",
                     "zlib:t", "boost:t"}));
}

TEST_F(Tolvex, NoPackagesLaunchesNothing) {
  const char kNotAList[] =
      "tolvex: config.yaml:1:11: warning: packages must be a list of package "
      "names; as a single value it exports nothing\n";
  const struct {
    const char* config;
    std::string err;
  } cases[] = {
      {"", no_packages_key_warning()},
      {"triplet: t\npackages: []\n", ""},
      {"packages: x", kNotAList},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    ProgramResult result = export_with(c.config);
    EXPECT_EQ(result.out, kNoPackages);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, 0);
  }
  EXPECT_FALSE(vcpkg_arguments());
}

TEST_F(Tolvex, AConfigThatCannotBeReadIsReportedAndNothingRuns) {
  fs::create_directory(work_ / "a directory");
  const TableRun cases[] = {
      {"missing file",
       std::nullopt,
       "",
       "tolvex: missing.yaml: cannot read the file: No such file or "
       "directory\n",
       1,
       {},
       {"-c", "missing.yaml"}},
      {"directory",
       std::nullopt,
       "",
       "tolvex: a directory: cannot read the file: Is a directory\n",
       1,
       {},
       {"-c", "a directory"}},
      {"parse error",
       "triplet: t\npackages: [zlib\n",
       "",
       "tolvex: bad.yaml: this is not valid YAML at the end of the file (end "
       "of sequence flow not found); the list opened at line 2, column 11 is "
       "never closed\n",
       1,
       {},
       {"-c", "bad.yaml"}},
      {"parse error inside the file",
       "a: b\n  c: d\n",
       "",
       "tolvex: bad.yaml:2:4: this is not valid YAML (illegal map value)\n",
       1,
       {},
       {"-c", "bad.yaml"}},
      {"scalar root",
       "zlib fmt\n",
       "",
       "tolvex: scalar.yaml:1:1: the file holds a single value; it must be a "
       "mapping with the keys " +
           std::string(kKnownKeys) + "\n",
       1,
       {},
       {"-c", "scalar.yaml"}},
      {"list root",
       "- zlib\n- fmt\n",
       "",
       "tolvex: list.yaml:1:1: the file holds a list; it must be a mapping "
       "with the keys " +
           std::string(kKnownKeys) + "\n",
       1,
       {},
       {"-c", "list.yaml"}},
      // Windows allows no such name at all.
      {"a line break in the file name",
       std::nullopt,
       "",
       std::string("tolvex: two\\x0alines.yaml: cannot read the file: ") +
           (kWindows ? "Invalid argument\n" : "No such file or directory\n"),
       1,
       {},
       {"-c", "two\nlines.yaml"}},
  };
  expect_runs(cases);
}

// ASCII text in UTF-16 LE with a byte order mark.
std::string utf16le(const std::string& ascii) {
  std::string bytes = "\xff\xfe";
  for (char c : ascii) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

// A value that would pass a control character, or a package that vcpkg
// would read as an option, is refused before anything is announced.
TEST_F(Tolvex, ValuesThatCannotBeExportedAreRefusedBeforeTheAnnouncement) {
  const TableRun cases[] = {
      {"escape in a double-quoted directory",
       "triplet: t\noutputDir: \"D:\\export\"\npackages: [zlib]\n",
       "",
       "tolvex: config.yaml:2:12: outputDir holds a control character: "
       "\"D:\\x1bxport\"" +
           std::string(kBackslashHint) + "\n",
       1,
       {}},
      {"a null through an alias",
       "notes: &n ~\noverlayPorts: [*n]\npackages: [zlib]\n",
       "",
       "tolvex: config.yaml:2:16: overlayPorts entry 1 has no value; name a "
       "folder; it is the alias *n of the value at line 1, column 8\n",
       1,
       {}},
      {"a block scalar's line break in the triplet",
       "triplet: |\n  x64\npackages: [zlib]\n",
       "",
       "tolvex: config.yaml:1:10: triplet holds a control character: "
       "\"x64\\x0a\"\n",
       1,
       {}},
      {"a NUL byte in a package",
       "triplet: t\npackages: [ok, \"zlib\\0;rm -rf\"]\n",
       "",
       "tolvex: config.yaml:2:16: packages entry 2 holds a control "
       "character: \"zlib\\x00;rm -rf\"" +
           std::string(kBackslashHint) + "\n",
       1,
       {}},
      {"an option as a package",
       "packages: [zlib, --x-install-root=/elsewhere]\n",
       "",
       "tolvex: config.yaml:1:18: packages entry 2 begins with \"-\", so "
       "vcpkg would take it as an option: \"--x-install-root=/elsewhere\"\n",
       1,
       {}},
      {"a response file as a package",
       "packages: ['@/etc/list']\n",
       "",
       "tolvex: config.yaml:1:12: packages entry 1 begins with \"@\", so "
       "vcpkg would read arguments from a file of that name: "
       "\"@/etc/list\"\n",
       1,
       {}},
      // What Windows PowerShell 5.1's > writes: UTF-16 with CR LF.
      {"an unclosed quote in UTF-16",
       utf16le("triplet: x64-windows\r\noutputDir: 'D:/export\r\n"
               "packages:\r\n  - zlib\r\n  - fmt\r\n"),
       "",
       "tolvex: config.yaml:2:12: the quote (') opened here is never "
       "closed, so the value of outputDir takes in the rest of the file; add "
       "the closing quote\n",
       1,
       {}},
      {"a column counted in characters",
       "packages: [\xd0\xad\xd0\xba\xd1\x81\xd0\xbf\xd0\xbe\xd1\x80\xd1\x82, "
       "\"a b\"]\n",
       "",
       "tolvex: config.yaml:1:21: packages entry 2 holds a blank: \"a b\"; "
       "put each package in an entry of its own\n",
       1,
       {}},
  };
  expect_runs(cases);
}

// A key written as an alias is read as the key it names, the first
// place of a key counting, as the library's tree reads it.
TEST_F(Tolvex, ReadsAKeyWrittenAsAnAlias) {
  ProgramResult result = export_with(
      "keys: [&p packages, &t triplet]\n*t : x64-windows\n"
      "triplet: x64-linux\noutputDir: out\n*p : [zlib, fmt]\n");
  EXPECT_EQ(result.err,
            "tolvex: config.yaml:3:1: warning: triplet is repeated here and "
            "ignored; the one at line 2, column 1 is read\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(),
            (Strings{"export", "--zip", "--output-dir=out",
                     "zlib:x64-windows", "fmt:x64-windows"}));
}

}  // namespace

namespace {

// A configuration is small; a file past the cap of 4 MiB (or one that
// never ends) is refused before it is all in memory, and one of exactly
// 4 MiB is read, from a file or standard input alike.
TEST_F(Tolvex, RefusesAFileLargerThanAnyConfiguration) {
  const size_t kCap = size_t{4} << 20;
  const char kTooLarge[] =
      "it is larger than 4 MiB, the most tolvex reads\n";
  // A comment padded to `size` bytes, with no packages key.
  auto padded = [](size_t size) {
    return "#" + std::string(size - 2, 'x') + "\n";
  };
  for (bool from_standard_input : {false, true}) {
    SCOPED_TRACE(from_standard_input ? "standard input" : "a file");
    const std::string name = from_standard_input ? "<stdin>" : "big.yaml";
    for (size_t size : {kCap, kCap + 1}) {
      SCOPED_TRACE(size);
      write_file(work_ / "big.yaml", padded(size));
      ProgramRun run = run_of({"-c", from_standard_input ? "-" : "big.yaml"});
      if (from_standard_input)
        run.input = padded(size);
      ProgramResult result = run_program(run);
      if (size == kCap) {
        EXPECT_EQ(result.out, kNoPackages);
        EXPECT_EQ(result.err, no_packages_key_warning(name));
        EXPECT_EQ(result.exit_status, 0);
      } else {
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tolvex: " + name + ": cannot read " +
                                  (from_standard_input ? "standard input"
                                                       : "the file") +
                                  ": " + kTooLarge);
        EXPECT_EQ(result.exit_status, 1);
      }
    }
  }
  write_file(work_ / "big.yaml",
             "packages: [zlib]\n#" + std::string(4 << 20, 'x') + "\n");
  ProgramResult result = tolvex({"-c", "big.yaml"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            std::string("tolvex: big.yaml: cannot read the file: ") +
                kTooLarge);
  EXPECT_EQ(result.exit_status, 1);
  if (!kWindows) {
    result = tolvex({"-c", "/dev/zero"});
    EXPECT_EQ(result.err,
              std::string("tolvex: /dev/zero: cannot read the file: ") +
                  kTooLarge);
    EXPECT_EQ(result.exit_status, 1);
  }
  EXPECT_FALSE(vcpkg_arguments());
}

}  // namespace
