/*
 * Holds names and paths against Windows' rules for file names. windows_name_fault() sorts a single
 * name into one kind of fault, archive_name_problem() and output_dir_problem() put such faults
 * into words for one setting each, and path_prefix_size() measures the part of a path, such as a
 * drive, that comes before its folder names. The tests are tables run row by row, with the row's
 * input as the trace. An empty problem means that the value is accepted.
 */
#include "config/windows_names.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct FaultCase {
  const char* name;
  NameFault::Kind kind;
  // The character at fault for kCharacter and kDroppedEnd, and 0 for the other kinds.
  char character;
};

TEST(WindowsNameFault, HoldsANameToWindowsRule) {
  // A name can break several rules, and the rows fix which is told. "prn." is a device before it
  // is a dropped end; " . " is no name, as nothing is left once dots and blanks go; "x. " is
  // reported for its last character, the blank. COM and LPT need exactly one digit from 1 to 9, or
  // a superscript one such as \xc2\xb9, so COM0 and COM10 are ordinary names.
  const FaultCase cases[] = {
      {"my-export", NameFault::kNone, 0},
      {"export.v2", NameFault::kNone, 0},
      {".hidden", NameFault::kNone, 0},
      {" lead", NameFault::kNone, 0},
      {"CONSOLE", NameFault::kNone, 0},
      {"COM0", NameFault::kNone, 0},
      {"COM10", NameFault::kNone, 0},
      {"LPT\xc2\xb4", NameFault::kNone, 0},
      // The first character Windows refuses is the one named.
      {"a/b", NameFault::kCharacter, '/'},
      {"a\\b", NameFault::kCharacter, '\\'},
      {"C:x", NameFault::kCharacter, ':'},
      {"a<b>c", NameFault::kCharacter, '<'},
      {"say \"x\"", NameFault::kCharacter, '"'},
      {"a|b", NameFault::kCharacter, '|'},
      {"what?", NameFault::kCharacter, '?'},
      {"*", NameFault::kCharacter, '*'},
      {"a\tb", NameFault::kCharacter, '\t'},
      {"x.", NameFault::kDroppedEnd, '.'},
      {"x ", NameFault::kDroppedEnd, ' '},
      {"x. ", NameFault::kDroppedEnd, ' '},
      {".", NameFault::kNoName, 0},
      {"..", NameFault::kNoName, 0},
      {" . ", NameFault::kNoName, 0},
      // A device with an extension, in any capitals, blanks before the
      // dot dropped; a device name comes before a dropped end.
      {"NUL", NameFault::kDevice, 0},
      {"nul.txt", NameFault::kDevice, 0},
      {"Con .x", NameFault::kDevice, 0},
      {"aux.tar.gz", NameFault::kDevice, 0},
      {"prn.", NameFault::kDevice, 0},
      {"CONIN$", NameFault::kDevice, 0},
      {"conout$.log", NameFault::kDevice, 0},
      {"COM1", NameFault::kDevice, 0},
      {"lpt9", NameFault::kDevice, 0},
      {"COM\xc2\xb9", NameFault::kDevice, 0},
      {"LPT\xc2\xb3.zip", NameFault::kDevice, 0},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NameFault fault = windows_name_fault(c.name);
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.character, c.character);
    // The shorter question has to agree with the full one in each row, so the rows without a
    // device test its no.
    EXPECT_EQ(is_windows_device_name(c.name), c.kind == NameFault::kDevice);
  }
}

struct ProblemCase {
  std::string name;
  std::string problem;
};

TEST(ArchiveNameProblem, NamesWhatWindowsWouldMakeOfTheName) {
  // 251 bytes and the four of .zip make 255, so 252 is the first length refused. The message for
  // "x ." names the final dot, yet shows what is left when the blank before it goes too: "x".
  const ProblemCase cases[] = {
      {"my-export", ""},
      {std::string(251, 'a'), ""},
      {"", "archiveName is empty"},
      {"a\tb", "archiveName holds a tab: \"a\tb\""},
      {"say\"", "archiveName holds a double quote: \"say\"\""},
      {"out/x", "archiveName holds \"/\": \"out/x\""},
      {"..", "archiveName is \"..\", which names no file"},
      {"nul.zip",
       "archiveName is \"nul.zip\", which Windows takes for a device, not a "
       "file"},
      {"x..",
       "archiveName ends with a dot: \"x..\", which Windows drops, so that "
       "there it is \"x\""},
      {"x .",
       "archiveName ends with a dot: \"x .\", which Windows drops, so that "
       "there it is \"x\""},
      {"x ",
       "archiveName ends with a blank: \"x \", which Windows drops, so that "
       "there it is \"x\""},
      {std::string(252, 'a'),
       "archiveName is 252 bytes long, more than the 251 that leave room "
       "for the extension in a file name of 255"},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(archive_name_problem(c.name), c.problem);
  }
}

struct PrefixCase {
  const char* path;
  size_t size;
};

TEST(PathPrefixSize, SkipsWhatNamesNoFolder) {
  const PrefixCase cases[] = {
      {"", 0},
      {"out", 0},
      {"/out", 0},
      {"C:", 2},
      {"c:/out", 2},
      {"C:out", 2},
      {"1:/out", 0},
      {"\\\\server\\share\\out", 2},
      {"//server/share", 2},
      {"\\\\?\\C:\\out", 6},
      {"\\\\.\\C:\\out", 6},
      {"//?/UNC/server", 4},
      {"\\\\?", 2},
      {"\\\\?x", 2},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(path_prefix_size(c.path), c.size);
  }
}

TEST(OutputDirProblem, HoldsEachFolderNameToWindowsRule) {
  // A drive is accepted only at the start of the path: C:/exports/x64 passes, D:/a/C: does not.
  // The steps . and .. and empty parts pass as well, though ... names nothing and is refused.
  const ProblemCase cases[] = {
      {"exports", ""},
      {"C:/exports/x64", ""},
      {"\\\\?\\C:\\exports", ""},
      {"\\\\server\\share\\exports", ""},
      {"./a/../b/", ""},
      {"a//b", ""},
      // A part a shell would have expanded is warned of, not refused.
      {"$HOME/out", ""},
      {"%OUT%/x", ""},
      {"~/out", ""},
      {"exports/a:b",
       "outputDir \"exports/a:b\" holds \":\" in the folder name \"a:b\", "
       "which Windows does not allow"},
      {"D:/a/C:",
       "outputDir \"D:/a/C:\" holds \":\" in the folder name \"C:\", which "
       "Windows does not allow"},
      {"out/???",
       "outputDir \"out/???\" holds \"?\" in the folder name \"???\", which "
       "Windows does not allow; Windows PowerShell 5.1 writes \"?\" for "
       "each character it cannot pass through a pipe"},
      {"out/...",
       "outputDir \"out/...\" has the folder name \"...\", which names no "
       "folder"},
      {"out/con/x",
       "outputDir \"out/con/x\" has the folder name \"con\", which Windows "
       "takes for a device, not a folder"},
      {"out./x",
       "outputDir \"out./x\" has the folder name \"out.\", which ends with "
       "a dot that Windows drops, so that there it is \"out\""},
      {"a\\out \\x",
       "outputDir \"a\\out \\x\" has the folder name \"out \", which ends "
       "with a blank that Windows drops, so that there it is \"out\""},
      // Only the part that holds the variable is passed over.
      {"$HOME/nul",
       "outputDir \"$HOME/nul\" has the folder name \"nul\", which Windows "
       "takes for a device, not a folder"},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(output_dir_problem(c.name), c.problem);
  }
}

}  // namespace
