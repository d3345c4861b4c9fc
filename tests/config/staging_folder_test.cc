// The pure part of the staging folder's check: whether the names at a
// folder's top are an export's. The path vcpkg builds for it is
// path_text's (path_text_test.cc).

#include "config/staging_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(StagingFolder, TellsAnExportsTopLevel) {
  // This file marks a finished export: in the rows, dropping it from an otherwise complete folder
  // turns kFinished into kUnfinished, while dropping the program changes nothing.
  const FolderEntry root = {".vcpkg-root", EntryKind::kFile};
  const FolderEntry installed = {"installed", EntryKind::kFolder};
  const FolderEntry scripts = {"scripts", EntryKind::kFolder};
  const FolderEntry program = {"vcpkg", EntryKind::kFile};
  // The names scripts/ may hold, both as folders. A file such as ports.cmake or a further folder
  // such as toolchains makes the whole folder kNone.
  const std::vector<FolderEntry> its_scripts = {
      {"buildsystems", EntryKind::kFolder}, {"cmake", EntryKind::kFolder}};
  const struct {
    const char* name;
    std::vector<FolderEntry> top;
    std::vector<FolderEntry> scripts;
    // One entry at the top that is foreign, or known but of the wrong kind, is enough for kNone,
    // however many others fit; a link counts as neither file nor folder. An empty folder is kNone
    // too, as nothing in it speaks for an export.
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
    // The last argument is the name of the program on the platform in question, so vcpkg.exe is
    // foreign where vcpkg is expected.
    EXPECT_EQ(export_shape(c.top, c.scripts, "vcpkg"), c.shape);
  }
  // The same entries as in the row of the Windows program elsewhere; only the expected program
  // name differs, and the answer goes from kNone to kFinished. scripts/ may be missing.
  EXPECT_EQ(export_shape({installed, root, {"vcpkg.exe", EntryKind::kFile}},
                         {}, "vcpkg.exe"),
            ExportShape::kFinished);
}

}  // namespace
