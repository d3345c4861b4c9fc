// A user's own mistakes in the configuration: what is valid but almost
// surely not meant runs with one warning line each; what vcpkg would
// refuse, or what would silently read as something else, is refused
// before anything is announced. Each refusal's words and position are
// the reader's tables' (tests/config); the rows here show whole runs.

#include "tolvex_fixture.h"

namespace {

std::string announced(const std::string& command, int count) {
  return "Exporting packages: " + command + " \nstand-in vcpkg: " +
         std::to_string(count) + " arguments\n";
}

using ConfigKeys = Tolvex;

// Each row pairs the warnings on standard error with status 0 and the exact arguments, so a
// warning that changed the command or stopped the run would fail here. An ignored key counts as
// absent: with "Triplet" unread, the package goes out as "zlib:" with nothing after the colon. A
// key that is present but empty differs from an absent one: it reads as the word null, giving
// --output-dir=null and not --output-dir=. The "notes" key resembles no known key and draws no
// warning.
TEST_F(ConfigKeys, WarnsOfWhatIsValidButNotMeant) {
  const TableRun cases[] = {
      {"a misspelled key exports nothing, but says so",
       "triplet: x64-linux\npackges:\n  - zlib\n",
       kNoPackages,
       "tolvex: config.yaml:2:1: warning: unknown key \"packges\" is ignored; "
       "did you mean \"packages\"?\n"
       "tolvex: config.yaml: warning: the file has no packages key, so it "
       "exports nothing\n",
       0,
       {}},
      {"keys in other capitals or with other separators",
       "Triplet: x64-linux\noutput_dir: out\npackages: [zlib]\n"
       "notes: our own key\n",
       announced("vcpkg export --zip --output-dir= zlib:", 4),
       "tolvex: config.yaml:1:1: warning: unknown key \"Triplet\" is "
       "ignored; did you mean \"triplet\"?\n"
       "tolvex: config.yaml:2:1: warning: unknown key \"output_dir\" is "
       "ignored; did you mean \"outputDir\"?\n",
       0,
       {{"export", "--zip", "--output-dir=", "zlib:"}}},
      {"values left empty",
       "triplet:\noutputDir:\npackages:\n  - zlib\n  -\n",
       announced("vcpkg export --zip --output-dir=null zlib:null null:null", 5),
       "tolvex: config.yaml:1:1: warning: triplet has no value, so every "
       "package goes to vcpkg as NAME:null\n"
       "tolvex: config.yaml:2:1: warning: outputDir has no value, so vcpkg "
       "gets --output-dir=null, a directory named \"null\"\n"
       "tolvex: config.yaml:5:3: warning: packages entry 2 has no value, so "
       "vcpkg gets the package name \"null\"\n",
       0,
       {{"export", "--zip", "--output-dir=null", "zlib:null", "null:null"}}},
      {"the template's Windows drive, kept on another system",
       "triplet: x64-linux\npackages:\n  - zlib\noutputDir: D:/export\n",
       announced("vcpkg export --zip --output-dir=D:/export zlib:x64-linux", 4),
       kWindows ? ""
                : "tolvex: config.yaml:4:12: warning: outputDir \"D:/export\" "
                  "is a Windows drive path; here it is a folder \"D:\" in the "
                  "working directory\n",
       0,
       {{"export", "--zip", "--output-dir=D:/export", "zlib:x64-linux"}}},
      {"a home directory that no shell expands",
       "triplet: t\noutputDir: ~/exports\npackages: [zlib]\n",
       announced("vcpkg export --zip --output-dir=~/exports zlib:t", 4),
       "tolvex: config.yaml:2:12: warning: outputDir \"~/exports\" is taken "
       "as written: no shell runs, so nothing expands \"~\"\n",
       0,
       {{"export", "--zip", "--output-dir=~/exports", "zlib:t"}}},
      {"an empty file",
       "",
       kNoPackages,
       "tolvex: config.yaml: warning: the file has no packages key, so it "
       "exports nothing\n",
       0,
       {}},
      {"lines of tabs that editors leave are blank lines",
       "triplet: t\n\t\npackages:\n\t\t\n  - zlib\n \t\n",
       announced("vcpkg export --zip --output-dir= zlib:t", 4),
       "",
       0,
       {{"export", "--zip", "--output-dir=", "zlib:t"}}},
  };
  // Compares output, errors, status and recorded arguments for each row, so the last row's empty
  // error text matters as much as the warnings do: lines of spaces and tabs must bring no
  // complaint and must not end the packages list.
  expect_runs(cases);
}

TEST_F(ConfigKeys, RefusesMistakesBeforeTheAnnouncement) {
  // A small file that grows when its aliases are resolved. The first entry anchors a name of 5000
  // letters as "a", and the entries added below repeat it, so about 12 KB of text stands for 1001
  // names of 5000 bytes, or 5,005,000 bytes.
  std::string alias_bomb = "triplet: t\npackages:\n  - &a " +
                           std::string(5000, 'a') + "\n";
  // The limit in the expected message is 4 MiB, 4,194,304 bytes, which the 839th name of 5000
  // bytes passes. A thousand aliases clear it with room to spare; fewer than 838 would leave the
  // names themselves under the limit.
  for (int i = 0; i < 1000; ++i)
    alias_bomb += "  - *a\n";
  const TableRun cases[] = {
      {"the same without a final line break",
       "triplet: t\npackages:\n  - \"zlib\n  - fmt",
       "",
       "tolvex: config.yaml:3:5: the quote (\") opened here is never "
       "closed, so packages entry 1 takes in the rest of the file; add the "
       "closing quote\n",
       1,
       {}},
      {"a list never closed",
       "triplet: t\npackages: [zlib,\n  fmt\n",
       "",
       "tolvex: config.yaml: this is not valid YAML at the end of the file "
       "(end of sequence flow not found); the list opened at line 2, column "
       "11 is never closed\n",
       1,
       {}},
      {"aliases that expand to megabytes",
       alias_bomb,
       "",
       "tolvex: config.yaml:2:1: the packages come to more than 4 "
       "MiB, far more than any export needs; is an alias (*name) repeated?\n",
       1,
       {}},
  };
  expect_runs(cases);
}

// An outputDir that Windows would read as a device, a stream or another
// name is refused on every system, naming the folder name; a path's own
// parts pass, and nothing is made.
TEST_F(ConfigKeys, OutputDirNamesAreNamesWindowsKeeps) {
  // The expected texts have no branch on kWindows, so a name is judged alike wherever the test
  // runs. Column 12 is where the value starts after "outputDir: ". The check goes folder by
  // folder: "out./deps" fails for its first part alone, while "." and ".." in "./a/../out" pass
  // despite their final dots. In the share row the YAML single quotes keep backslashes as they
  // are, so the doubled ones are only C++ escapes and vcpkg gets \\server\share\out.
  const TableRun cases[] = {
      {"a device",
       "triplet: t\noutputDir: NUL\npackages: [zlib]\n",
       "",
       "tolvex: config.yaml:2:12: outputDir \"NUL\" has the folder name "
       "\"NUL\", which Windows takes for a device, not a folder\n",
       1,
       {}},
      {"a stream",
       "triplet: t\noutputDir: 'out:stream'\npackages: [zlib]\n",
       "",
       "tolvex: config.yaml:2:12: outputDir \"out:stream\" holds \":\" in the "
       "folder name \"out:stream\", which Windows does not allow\n",
       1,
       {}},
      {"what Windows PowerShell 5.1 pipes for a letter it cannot pass",
       "triplet: t\noutputDir: exports ?\npackages: [zlib]\n",
       "",
       "tolvex: config.yaml:2:12: outputDir \"exports ?\" holds \"?\" in the "
       "folder name \"exports ?\", which Windows does not allow; Windows "
       "PowerShell 5.1 writes \"?\" for each character it cannot pass "
       "through a pipe\n",
       1,
       {}},
      {"a dot Windows drops",
       "triplet: t\noutputDir: out./deps\npackages: [zlib]\n",
       "",
       "tolvex: config.yaml:2:12: outputDir \"out./deps\" has the folder name "
       "\"out.\", which ends with a dot that Windows drops, so that there it "
       "is \"out\"\n",
       1,
       {}},
      {"a share",
       "triplet: t\noutputDir: '\\\\server\\share\\out'\n"
       "packages: [zlib]\n",
       announced("vcpkg export --zip --output-dir=\\\\server\\share\\out "
                 "zlib:t",
                 4),
       "",
       0,
       {{"export", "--zip", "--output-dir=\\\\server\\share\\out", "zlib:t"}}},
      {"steps up and here",
       "triplet: t\noutputDir: ./a/../out\n"
       "packages: [zlib]\n",
       announced("vcpkg export --zip --output-dir=./a/../out zlib:t", 4),
       "",
       0,
       {{"export", "--zip", "--output-dir=./a/../out", "zlib:t"}}},
  };
  expect_runs(cases);
  // Must follow the runs. The working directory then holds just the configuration, which shows
  // that neither the refused rows nor the two accepted ones, such as "./a/../out", made a folder
  // there.
  EXPECT_EQ(work_entries(), Strings{"config.yaml"});
}

// The keys a repeated export needs: the archive's name, its format, and
// several triplets. Without them vcpkg gets a zip named by itself, for
// one triplet.
TEST_F(ConfigKeys, ArchiveNameFormatAndTripletsShapeTheCommand) {
  // The command has a fixed order whatever the order of the keys: format, --output-dir, --output
  // if the file names an archive, then packages. Two triplets with two packages give 2 x 2 = 4
  // package arguments after the 3 leading ones, hence the count of 7. When archiveName and format
  // are misspelled, the defaults return: --zip, and no --output at all. The "NUL " row shows that
  // a trailing space doesn't hide a device name.
  const TableRun cases[] = {
      {"an archive name",
       "triplet: x64-linux\noutputDir: out\narchiveName: nightly\n"
       "packages: [zlib]\n",
       announced("vcpkg export --zip --output-dir=out --output=nightly "
                 "zlib:x64-linux",
                 5),
       "",
       0,
       {{"export", "--zip", "--output-dir=out", "--output=nightly",
         "zlib:x64-linux"}}},
      {"7zip",
       "triplet: t\nformat: 7zip\npackages: [zlib]\n",
       announced("vcpkg export --7zip --output-dir= zlib:t", 4),
       "",
       0,
       {{"export", "--7zip", "--output-dir=", "zlib:t"}}},
      {"a plain directory, named, keys in any order",
       "packages: [zlib]\narchiveName: 'zlib dir'\nformat: raw\n"
       "outputDir: /srv/x\ntriplet: t\n",
       announced("vcpkg export --raw --output-dir=/srv/x --output=zlib dir "
                 "zlib:t",
                 5),
       "",
       0,
       {{"export", "--raw", "--output-dir=/srv/x", "--output=zlib dir",
         "zlib:t"}}},
      {"two triplets, grouped by triplet",
       "triplet: [x64-windows, x64-linux]\npackages: [a, b]\n",
       announced("vcpkg export --zip --output-dir= a:x64-windows "
                 "b:x64-windows a:x64-linux b:x64-linux",
                 7),
       "",
       0,
       {{"export", "--zip", "--output-dir=", "a:x64-windows", "b:x64-windows",
         "a:x64-linux", "b:x64-linux"}}},
      {"archiveName and format misspelled",
       "triplet: t\nArchiveName: n\nformats: raw\npackages: [a]\n",
       announced("vcpkg export --zip --output-dir= a:t", 4),
       "tolvex: config.yaml:2:1: warning: unknown key \"ArchiveName\" is "
       "ignored; did you mean \"archiveName\"?\n"
       "tolvex: config.yaml:3:1: warning: unknown key \"formats\" is "
       "ignored; did you mean \"format\"?\n",
       0,
       {{"export", "--zip", "--output-dir=", "a:t"}}},
      {"an archive name Windows takes for a device",
       "archiveName: 'NUL '\npackages: [a]\n",
       "",
       "tolvex: config.yaml:1:14: archiveName is \"NUL \", which Windows takes "
       "for a device, not a file; it names the archive in outputDir, without "
       "its extension, such as archiveName: my-export\n",
       1,
       {}},
      {"an archive name Windows cuts short",
       "archiveName: deps.\npackages: [a]\n",
       "",
       "tolvex: config.yaml:1:14: archiveName ends with a dot: \"deps.\", "
       "which Windows drops, so that there it is \"deps\"; it names the "
       "archive in outputDir, without its extension, such as archiveName: "
       "my-export\n",
       1,
       {}},
      {"a format vcpkg export has but tolvex does not offer",
       "format: nuget\npackages: [a]\n",
       "",
       "tolvex: config.yaml:1:9: format must be zip, 7zip or raw, not "
       "\"nuget\"\n",
       1,
       {}},
  };
  expect_runs(cases);
}

// Package entries for some triplets only: the arguments grouped by
// triplet, and each mistake refused before the announcement. A file
// without them runs as the cases above show.
TEST_F(ConfigKeys, PackageEntriesChooseTheirTriplets) {
  // Holds the three ways to limit an entry: a single triplet, a list in a block mapping, and a
  // list in a mapping on one line. The plain entries zlib and fmt go to each of the three
  // triplets.
  const std::string example =
      "triplet: [x64-windows, x64-linux, arm64-osx]\n"
      "outputDir: exports\n"
      "archiveName: deps\n"
      "packages:\n"
      "  - zlib\n"
      "  - fmt\n"
      "  - name: wil\n"
      "    triplet: x64-windows\n"
      "  - name: liburing\n"
      "    triplet: [x64-linux]\n"
      "  - {name: libuv, triplet: [x64-linux, arm64-osx]}\n";
  // The triplets lead and the entries follow in file order within each, so wil appears only in the
  // first group and libuv in the last two. The groups hold 3, 4 and 3 packages, 10 in all.
  const Strings packages = {
      "zlib:x64-windows", "fmt:x64-windows",   "wil:x64-windows",
      "zlib:x64-linux",   "fmt:x64-linux",     "liburing:x64-linux",
      "libuv:x64-linux",  "zlib:arm64-osx",    "fmt:arm64-osx",
      "libuv:arm64-osx"};
  // The 4 leading arguments and the 10 packages make the 14 that the first row announces.
  Strings arguments = {"export", "--zip", "--output-dir=exports",
                       "--output=deps"};
  arguments.insert(arguments.end(), packages.begin(), packages.end());
  // The announced text is built from the same list as the expected arguments, so the two can't
  // drift apart when the example changes. Each argument brings its own space in front; the one at
  // the end comes from announced().
  std::string command = "vcpkg";
  for (const std::string& argument : arguments)
    command += " " + argument;
  const std::string two = "triplet: [x64-windows, x64-linux]\n";
  // A package given twice is warned about but not dropped: zlib:x64-linux is passed twice, and the
  // count is 3 + 3 = 6. An entry can only choose among the file's own triplets, not add one, so a
  // triplet from outside that list is refused, also when the file has no triplet key. A triplet
  // that no entry chooses simply adds no argument.
  const TableRun cases[] = {
      {"the README's example",
       example,
       announced(command, 14),
       "",
       0,
       {arguments}},
      {"a package given plain and again for one triplet",
       two + "packages:\n  - zlib\n  - {name: zlib, triplet: x64-linux}\n",
       announced("vcpkg export --zip --output-dir= zlib:x64-windows "
                 "zlib:x64-linux zlib:x64-linux",
                 6),
       "tolvex: config.yaml:4:5: warning: packages entry 2 gives "
       "zlib:x64-linux again, as packages entry 1 does\n",
       0,
       {{"export", "--zip", "--output-dir=", "zlib:x64-windows",
         "zlib:x64-linux", "zlib:x64-linux"}}},
      {"entries for one triplet only, the other left without packages",
       two + "packages: [{name: wil, triplet: x64-windows}]\n",
       announced("vcpkg export --zip --output-dir= wil:x64-windows", 4),
       "",
       0,
       {{"export", "--zip", "--output-dir=", "wil:x64-windows"}}},
      {"a triplet the file does not make",
       two + "packages:\n  - name: wil\n    triplet: x64-windwos\n",
       "",
       "tolvex: config.yaml:4:14: the triplet of packages entry 1 is "
       "\"x64-windwos\", which is not one of the file's triplets "
       "(x64-windows, x64-linux); did you mean \"x64-windows\"?\n",
       1,
       {}},
      {"a listed triplet the file does not make",
       "triplet: x64-linux\npackages: [{name: a, triplet: [x64-linux, "
       "arm64-osx]}]\n",
       "",
       "tolvex: config.yaml:2:43: triplet entry 2 of packages entry 1 is "
       "\"arm64-osx\", which is not the file's triplet (x64-linux)\n",
       1,
       {}},
      {"a file that names no triplet",
       "packages: [zlib, {name: wil, triplet: x64-windows}]\n",
       "",
       "tolvex: config.yaml:1:39: the triplet of packages entry 2 is "
       "\"x64-windows\", which is not the file's triplet; the file has no "
       "triplet key\n",
       1,
       {}},
      {"a mapping as the triplet",
       two + "packages: [{name: a, triplet: {x64-linux: 1}}]\n",
       "",
       "tolvex: config.yaml:2:31: the triplet of packages entry 1 must be a "
       "single value or a list, not a mapping\n",
       1,
       {}},
      {"a mapping without a name",
       two + "packages: [{triplet: x64-linux}]\n",
       "",
       "tolvex: config.yaml:2:12: packages entry 1 has no name; an entry "
       "written as a mapping takes only name and triplet, such as {name: "
       "zlib, triplet: x64-windows}\n",
       1,
       {}},
      {"a mapping as the name",
       two + "packages: [{name: {a: b}}]\n",
       "",
       "tolvex: config.yaml:2:19: the name of packages entry 1 must be a "
       "single value, not a mapping\n",
       1,
       {}},
      {"a nested list of triplets",
       two + "packages: [{name: a, triplet: [[x64-linux]]}]\n",
       "",
       "tolvex: config.yaml:2:32: triplet entry 1 of packages entry 1 must "
       "be a single value, not a list\n",
       1,
       {}},
  };
  expect_runs(cases);
}

// vcpkg stages an export in OUTPUTDIR/NAME and deletes what is there
// first: a folder of the user's named so is refused before anything runs,
// the dry run and the install included; an earlier export is replaced.
TEST_F(ConfigKeys, AFolderNamedLikeTheArchiveIsKept) {
  // Stands for a folder of the user's own: it holds a source file and no .vcpkg-root, the file
  // that the accepted case at the end puts in its place.
  fs::create_directories(work_ / "src");
  write_file(work_ / "src" / "main.cc", "int main() {}\n");
  const std::string config =
      "triplet: x64-linux\noutputDir: .\narchiveName: src\npackages: [zlib]\n";
  // Column 14 is fixed because the value follows "archiveName: ", which is 13 characters long;
  // only the line and the staged path vary between the files.
  auto refusal = [](int line, const std::string& staged) {
    return "tolvex: config.yaml:" + std::to_string(line) +
           ":14: archiveName \"src\" has vcpkg stage the export in \"" +
           staged +
           "\", and delete what is there first, which is a folder of yours, "
           "not an export of vcpkg's; choose another archiveName or "
           "outputDir, or move it\n";
  };
  // Without outputDir vcpkg stages it in the working directory.
  const struct {
    std::string config, refusal;
  } files[] = {
      {config, refusal(3, kWindows ? ".\\src" : "./src")},
      {"triplet: x64-linux\narchiveName: src\npackages: [zlib]\n",
       refusal(2, "src")},
  };
  for (const auto& file : files) {
    // Two files, with and without --dry-run, with and without install, make eight combinations,
    // and each must give the same refusal.
    for (const Strings& extra : {Strings{}, Strings{"--dry-run"}}) {
      for (const char* install : {"", "install: true\n"}) {
        SCOPED_TRACE(file.config + install + (extra.empty() ? "" : extra[0]));
        // Clears the record of runs, so that the empty list expected below speaks for this
        // combination alone.
        fs::remove(runs_);
        write_file(work_ / "config.yaml", file.config + install);
        Strings arguments = {"-c", "config.yaml"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ProgramResult result = tolvex(arguments);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, file.refusal);
        EXPECT_EQ(result.exit_status, 1);
        // Covers the install as well as the export: with "install: true", a check made only before
        // the export would leave an install recorded here.
        EXPECT_TRUE(vcpkg_runs().empty());
        // Read back after each combination, since the refusal is there to keep the folder's
        // contents, not just to print a message.
        EXPECT_EQ(read_file(work_ / "src" / "main.cc"), "int main() {}\n");
      }
    }
  }
  // An export vcpkg staged there before is its own to replace.
  fs::remove_all(work_ / "src");
  fs::create_directories(work_ / "src");
  // The file may be empty; its presence is what this case sets up. The same configuration that was
  // refused above now runs without a warning.
  write_file(work_ / "src" / ".vcpkg-root", "");
  ProgramResult result = export_with(config);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  // The directory and the name are still passed apart and as written, "." and "src"; the joined
  // path appears only in the refusal.
  EXPECT_EQ(vcpkg_arguments(),
            (Strings{"export", "--zip", "--output-dir=.", "--output=src",
                     "zlib:x64-linux"}));
}

}  // namespace
