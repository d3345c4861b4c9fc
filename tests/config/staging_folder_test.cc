// The pure parts of the staging folder's check: the path vcpkg builds for
// it, and whether the names at a folder's top are an export's.

#include "config/staging_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(StagingFolder, JoinsPathsAsVcpkgDoes) {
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
    SCOPED_TRACE(std::string(c.base) + " / " + c.more +
                 (c.windows ? " on Windows" : ""));
    EXPECT_EQ(vcpkg_joined(c.base, c.more, c.windows), c.joined);
  }
}

TEST(StagingFolder, TellsAnExportsTopLevel) {
  const FolderEntry root = {".vcpkg-root", EntryKind::kFile};
  const FolderEntry installed = {"installed", EntryKind::kFolder};
  const FolderEntry scripts = {"scripts", EntryKind::kFolder};
  const FolderEntry program = {"vcpkg", EntryKind::kFile};
  const std::vector<FolderEntry> its_scripts = {
      {"buildsystems", EntryKind::kFolder}, {"cmake", EntryKind::kFolder}};
  const struct {
    const char* name;
    std::vector<FolderEntry> top;
    std::vector<FolderEntry> scripts;
    ExportShape shape;
  } cases[] = {
      {"a finished export", {installed, scripts, program, root}, its_scripts,
       ExportShape::kFinished},
      {"without its program", {installed, scripts, root}, its_scripts,
       ExportShape::kFinished},
      {"without .vcpkg-root", {installed, scripts, program}, its_scripts,
       ExportShape::kUnfinished},
      {"stopped in installed/", {installed}, {}, ExportShape::kUnfinished},
      {"an empty folder", {}, {}, ExportShape::kNone},
      {"a clone's triplets/",
       {installed, scripts, root, {"triplets", EntryKind::kFolder}},
       its_scripts, ExportShape::kNone},
      {"LICENSE.txt", {root, {"LICENSE.txt", EntryKind::kFile}}, {},
       ExportShape::kNone},
      {".git", {root, {".git", EntryKind::kFolder}}, {}, ExportShape::kNone},
      {"a file in scripts/",
       {installed, scripts, root},
       {{"buildsystems", EntryKind::kFolder}, {"ports.cmake", EntryKind::kFile}},
       ExportShape::kNone},
      {"another folder in scripts/",
       {installed, scripts, root},
       {{"cmake", EntryKind::kFolder}, {"toolchains", EntryKind::kFolder}},
       ExportShape::kNone},
      {"cmake a file in scripts/",
       {installed, scripts, root},
       {{"cmake", EntryKind::kFile}},
       ExportShape::kNone},
      {"the program a folder",
       {installed, root, {"vcpkg", EntryKind::kFolder}}, {},
       ExportShape::kNone},
      {"the Windows program elsewhere",
       {installed, root, {"vcpkg.exe", EntryKind::kFile}}, {},
       ExportShape::kNone},
      {".vcpkg-root a folder", {installed, {".vcpkg-root", EntryKind::kFolder}},
       {}, ExportShape::kNone},
      {"installed a file", {root, {"installed", EntryKind::kFile}}, {},
       ExportShape::kNone},
      {"installed a link", {root, {"installed", EntryKind::kLink}}, {},
       ExportShape::kNone},
      {"scripts a link", {root, {"scripts", EntryKind::kLink}}, {},
       ExportShape::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(export_shape(c.top, c.scripts, "vcpkg"), c.shape);
  }
  EXPECT_EQ(export_shape({installed, root, {"vcpkg.exe", EntryKind::kFile}},
                         {}, "vcpkg.exe"),
            ExportShape::kFinished);
}

}  // namespace
