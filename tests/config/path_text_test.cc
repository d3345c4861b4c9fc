/*
 * Checks path arithmetic done on text alone. The system's rules are an argument, so Windows
 * results are compared on a POSIX machine and the reverse, and no path named here has to exist.
 * Tables of literals pair an input with the exact text wanted, down to a trailing separator, and a
 * trace names the row that fails. Taking a path against a base, finding its parent and joining as
 * vcpkg does follow different rules, so one pair of inputs can rightly give different results in
 * different tests.
 */
#include "config/path_text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct PathCase {
  // The folder a relative path is taken against. Empty means there is none, and then ports/../x
  // comes out as x, not as a path from the root.
  const char* base;
  const char* path;
  const char* absolute;
};

void expect_absolute(PathRules rules, const PathCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const PathCase& c = cases[i];
    // Base and path are both traced, as the same path, such as ports, stands in many rows and only
    // the base tells them apart.
    SCOPED_TRACE(std::string(c.base) + " + " + c.path);
    EXPECT_EQ(absolute_path(c.base, c.path, rules), c.absolute);
  }
}

// Steps cancel from the left: C:\repo\ci with a\..\..\.. drops a, then ci, then repo, and is left
// with C:\, which further steps cannot leave. A path that ends in a dot step keeps a trailing
// separator, so a lone dot gives C:\repo\ci\. Drive letters match whatever their case, and the
// base's spelling is kept.
TEST(AbsolutePath, TakesAWindowsPathAsWindowsDoes) {
  const PathCase cases[] = {
      // Relative, against the base, in backslashes.
      {"C:\\repo\\ci", "ports", "C:\\repo\\ci\\ports"},
      {"C:\\repo\\ci", "team/ports", "C:\\repo\\ci\\team\\ports"},
      {"C:\\repo\\ci", ".\\ports\\.", "C:\\repo\\ci\\ports\\"},
      {"C:\\repo\\ci", "ports\\", "C:\\repo\\ci\\ports\\"},
      {"C:\\repo\\ci", "..\\ports", "C:\\repo\\ports"},
      {"C:\\repo\\ci", "a\\..\\..\\..", "C:\\"},
      {"C:\\repo\\ci", "..\\..\\..\\..\\ports", "C:\\ports"},
      {"C:\\repo\\ci", ".", "C:\\repo\\ci\\"},
      {"C:\\", "ports", "C:\\ports"},
      {"c:/repo/", "ports", "c:\\repo\\ports"},
      // A drive stands alone, whatever the base.
      {"C:\\repo", "D:\\team\\ports", "D:\\team\\ports"},
      {"C:\\repo", "D:/team/../ports", "D:\\ports"},
      {"\\\\server\\share\\ci", "D:\\ports", "D:\\ports"},
      // Rooted: the base's drive or share.
      {"C:\\repo\\ci", "\\team\\ports", "C:\\team\\ports"},
      {"C:\\repo\\ci", "/team", "C:\\team"},
      {"\\\\server\\share\\ci", "\\team", "\\\\server\\share\\team"},
      {"\\\\?\\C:\\repo", "\\team", "\\\\?\\C:\\team"},
      // Drive-relative: against the base on its drive, else the root.
      {"C:\\repo\\ci", "C:ports", "C:\\repo\\ci\\ports"},
      {"c:\\repo\\ci", "C:..\\ports", "c:\\repo\\ports"},
      {"C:\\repo\\ci", "D:ports", "D:\\ports"},
      {"\\\\?\\C:\\repo", "C:ports", "\\\\?\\C:\\repo\\ports"},
      {"\\\\server\\share", "C:ports", "C:\\ports"},
      // A share, with either separator; ".." stops at its root.
      {"C:\\repo", "\\\\server\\share\\ports", "\\\\server\\share\\ports"},
      {"C:\\repo", "//server/share/ports", "\\\\server\\share\\ports"},
      {"C:\\repo", "\\\\server\\share\\..\\..\\x", "\\\\server\\share\\x"},
      {"C:\\repo", "\\\\server\\share", "\\\\server\\share"},
      {"\\\\server\\share\\ci", "ports", "\\\\server\\share\\ci\\ports"},
      {"\\\\server\\share\\ci", "..\\..\\ports", "\\\\server\\share\\ports"},
      {"//server/share/ci", "ports", "\\\\server\\share\\ci\\ports"},
      // "\\?\" is literal: as written, and a base of that kind gets
      // whole parts appended or removed, nothing of its own changed.
      {"C:\\repo", "\\\\?\\C:\\team\\ports", "\\\\?\\C:\\team\\ports"},
      {"C:\\repo", "\\\\?\\C:\\team\\..\\a/b", "\\\\?\\C:\\team\\..\\a/b"},
      {"C:\\repo", "\\\\?\\UNC\\server\\share\\ports",
       "\\\\?\\UNC\\server\\share\\ports"},
      {"\\\\?\\C:\\team\\ci", "ports/x", "\\\\?\\C:\\team\\ci\\ports\\x"},
      {"\\\\?\\C:\\team\\a.\\ci", "..\\ports", "\\\\?\\C:\\team\\a.\\ports"},
      {"\\\\?\\C:\\team", "..\\..\\..", "\\\\?\\C:\\"},
      {"\\\\?\\UNC\\server\\share\\ci", "..\\..\\ports",
       "\\\\?\\UNC\\server\\share\\ports"},
      // "\\.\" names a device path, which Windows does normalise.
      {"C:\\repo", "\\\\.\\C:\\team\\..\\ports", "\\\\.\\C:\\ports"},
      {"C:\\repo", "//./C:/ports", "\\\\.\\C:\\ports"},
      {"C:\\repo", "\\\\.\\UNC\\server\\share\\..\\x",
       "\\\\.\\UNC\\server\\share\\x"},
      {"\\\\.\\C:\\repo", "..\\..\\x", "\\\\.\\C:\\x"},
  };
  expect_absolute(PathRules::kWindows, cases, std::size(cases));
}

// A backslash and a colon are plain characters here, so C:\ports is a relative name under /repo.
// Doubled slashes shrink to one even at the start: //server/share is /server/share and no share. A
// step back that removes the last part leaves the slash, as a/.. against /repo/ci gives /repo/ci/.
TEST(AbsolutePath, TakesAPosixPathAsPosixDoes) {
  const PathCase cases[] = {
      {"/repo/ci", "ports", "/repo/ci/ports"},
      {"/repo/ci", "./ports/", "/repo/ci/ports/"},
      {"/repo/ci", "ports/.", "/repo/ci/ports/"},
      {"/repo/ci", "../ports", "/repo/ports"},
      {"/repo/ci", "a/..", "/repo/ci/"},
      {"/repo/ci", "../../../..", "/"},
      {"/repo/ci", "/team//ports", "/team/ports"},
      {"/repo/ci", "//server/share", "/server/share"},
      {"/", "ports", "/ports"},
      // None of Windows' forms means anything here.
      {"/repo", "C:\\ports", "/repo/C:\\ports"},
      {"/repo", "D:/export", "/repo/D:/export"},
      {"/repo", "\\\\server\\share", "/repo/\\\\server\\share"},
      {"/repo", "a\\..\\b", "/repo/a\\..\\b"},
      // Without a working directory a relative path stays relative.
      {"", "ports/../x", "x"},
      {"", ".", "."},
  };
  expect_absolute(PathRules::kPosix, cases, std::size(cases));
}

TEST(ParentFolder, NeverLeavesTheRoot) {
  const struct {
    PathRules rules;
    const char* path;
    const char* parent;
  } cases[] = {
      {PathRules::kWindows, "C:\\repo\\ci\\deps.yaml", "C:\\repo\\ci"},
      {PathRules::kWindows, "C:\\deps.yaml", "C:\\"},
      {PathRules::kWindows, "C:\\", "C:\\"},
      {PathRules::kWindows, "\\\\server\\share\\ci\\deps.yaml",
       "\\\\server\\share\\ci"},
      {PathRules::kWindows, "\\\\server\\share\\deps.yaml",
       "\\\\server\\share"},
      {PathRules::kWindows, "\\\\?\\C:\\team\\deps.yaml", "\\\\?\\C:\\team"},
      {PathRules::kWindows, "\\\\?\\C:\\a/b", "\\\\?\\C:\\"},
      {PathRules::kWindows, "\\\\?\\UNC\\server\\share\\deps.yaml",
       "\\\\?\\UNC\\server\\share"},
      {PathRules::kPosix, "/repo/ci/deps.yaml", "/repo/ci"},
      {PathRules::kPosix, "/deps.yaml", "/"},
      {PathRules::kPosix, "/repo/a\\b", "/repo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(parent_folder(c.path, c.rules), c.parent);
  }
}

TEST(JoinPath, AppendsWithTheSystemsSeparatorOnly) {
  EXPECT_EQ(join_path("C:\\work", "out", PathRules::kWindows),
            "C:\\work\\out");
  EXPECT_EQ(join_path("C:\\", "out", PathRules::kWindows), "C:\\out");
  EXPECT_EQ(join_path("C:/work/", "out", PathRules::kWindows), "C:/work/out");
  EXPECT_EQ(join_path("\\\\?\\C:\\work/", "out", PathRules::kWindows),
            "\\\\?\\C:\\work/\\out");
  // Nothing is normalised in a join: the step back stays in the text.
  EXPECT_EQ(join_path("\\\\server\\share", "a\\..", PathRules::kWindows),
            "\\\\server\\share\\a\\..");
  EXPECT_EQ(join_path("/work", "out", PathRules::kPosix), "/work/out");
  EXPECT_EQ(join_path("/", "out", PathRules::kPosix), "/out");
  EXPECT_EQ(join_path("", "out", PathRules::kPosix), "out");
}

// A second path that starts at a root replaces what follows the base's drive, so C:\work with /out
// gives C:/out. A drive alone counts as the same drive only if spelled alike: c:\work with C:
// gives C:, where C:\work with C: gives C:\work\. No separator is put behind a bare drive, as
// C:deps and C:\deps are different places.
TEST(VcpkgJoined, JoinsPathsAsVcpkgDoes) {
  const struct {
    const char* base;
    const char* more;
    bool windows;
    const char* joined;
  } cases[] = {
      {"/work", "", false, "/work/"},
      {"/work/", "out", false, "/work/out"},
      {"/work", "out", false, "/work/out"},
      {"/", "out", false, "/out"},
      {"/work", "/exports", false, "/exports"},
      {"", "deps", false, "deps"},
      {".", "deps", false, "./deps"},
      {"/work", "C:", false, "/work/C:"},
      {"/work", "a\\b", false, "/work/a\\b"},
      // A drive alone is that drive's working directory.
      {"C:\\work", "C:", true, "C:\\work\\"},
      {"C:\\work\\", "deps", true, "C:\\work\\deps"},
      {"D:\\work", "C:", true, "C:"},
      {"C:", "deps", true, "C:deps"},
      {"c:\\work", "C:", true, "C:"},
      {"C:\\work", "C:out", true, "C:\\work\\out"},
      {"C:\\work", "D:out", true, "D:out"},
      {"C:\\work", "out", true, "C:\\work\\out"},
      {"C:\\work", "out/", true, "C:\\work\\out/"},
      {"C:\\work\\out/", "deps", true, "C:\\work\\out/deps"},
      {"C:\\work", "/out", true, "C:/out"},
      {"C:\\work", "\\\\?\\C:\\work\\out", true, "\\\\?\\C:\\work\\out"},
      {"\\\\?\\C:\\work\\out", "deps", true, "\\\\?\\C:\\work\\out\\deps"},
      {"C:\\work", "\\\\server\\share\\x", true, "\\\\server\\share\\x"},
      {"\\\\server\\share", "deps", true, "\\\\server\\share\\deps"},
      {"\\\\server", "share", true, "\\\\server\\share"},
      {"C:\\work", "", true, "C:\\work\\"},
      {"", "deps", true, "deps"},
      {".", "deps", true, ".\\deps"},
  };
  for (const auto& c : cases) {
    // The rules belong in the trace because some pairs, such as a dot and deps, stand in the table
    // once for each system.
    SCOPED_TRACE(std::string(c.base) + " / " + c.more +
                 (c.windows ? " on Windows" : ""));
    EXPECT_EQ(vcpkg_joined(c.base, c.more,
                           c.windows ? PathRules::kWindows : PathRules::kPosix),
              c.joined);
  }
}

TEST(RootNameSize, ReadsTheRootNameAsVcpkgDoes) {
  const struct {
    const char* path;
    // The length in characters: \\server\share gives 8, the two separators and the six letters of
    // server, with the share left out. \\?\C:\out gives 3, as the prefix alone is the root name
    // and its drive is not, while \\?x gives 4 because it reads as a server named ?x.
    size_t windows;  // under POSIX rules every root name is 0
    // True only for a drive with no separator behind it, C: or c:out; C:\out has the same root
    // name but starts at the drive's root.
    bool drive_relative;
  } cases[] = {
      {"", 0, false},
      {"C", 0, false},
      {"out", 0, false},
      {"/out", 0, false},
      {"C:", 2, true},
      {"c:out", 2, true},
      {"C:\\out", 2, false},
      {"C:/out", 2, false},
      {"1:/out", 0, false},
      {"\\\\server\\share", 8, false},
      {"//server/share", 8, false},
      {"\\\\server", 8, false},
      {"\\\\\\x", 0, false},
      {"\\\\", 0, false},
      {"\\\\?\\C:\\out", 3, false},
      {"\\\\.\\C:\\out", 3, false},
      {"\\\\?\\\\x", 3, false},
      {"\\\\?x", 4, false},
      {"\\??\\C:\\out", 3, false},
      {"/?" "?/C:", 3, false},
      {"\\??\\", 3, false},
      {"\\??\\\\x", 0, false},
      {"\\??x", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(root_name_size(c.path, PathRules::kWindows), c.windows);
    EXPECT_EQ(root_name_size(c.path, PathRules::kPosix), 0u);
    EXPECT_EQ(is_drive_relative(c.path, PathRules::kWindows),
              c.drive_relative);
    EXPECT_FALSE(is_drive_relative(c.path, PathRules::kPosix));
  }
}

}  // namespace
