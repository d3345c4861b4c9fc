#include "config/path_text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct PathCase {
  const char* base;
  const char* path;
  const char* absolute;
};

void expect_absolute(PathRules rules, const PathCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const PathCase& c = cases[i];
    SCOPED_TRACE(std::string(c.base) + " + " + c.path);
    EXPECT_EQ(absolute_path(c.base, c.path, rules), c.absolute);
  }
}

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
  EXPECT_EQ(join_path("\\\\server\\share", "a\\..", PathRules::kWindows),
            "\\\\server\\share\\a\\..");
  EXPECT_EQ(join_path("/work", "out", PathRules::kPosix), "/work/out");
  EXPECT_EQ(join_path("/", "out", PathRules::kPosix), "/out");
  EXPECT_EQ(join_path("", "out", PathRules::kPosix), "out");
}

}  // namespace
