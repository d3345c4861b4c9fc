/*
 * Answers the same questions through the wide Win32 calls: each path is turned into UTF-16 on the
 * way in and back into UTF-8 on the way out, and one that cannot be converted counts as not there.
 * Kinds come from file attributes, which describe a link itself, while resolved_folder opens the
 * path and so follows links. Its lower-case, backslashed result is the form is_or_is_inside needs
 * on both sides.
 */
#include "config/folder_entries.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <memory>

#include "windows_text.h"

namespace {

// The reparse bit is tested first because a junction carries the directory bit as well and would
// pass for a plain folder.
EntryKind kind_of(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return EntryKind::kLink;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kFolder
                                                 : EntryKind::kFile;
}

bool ends_in_separator(const std::wstring& path) {
  return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// A search handle must be closed with FindClose; CloseHandle is for the handles of CreateFileW.
struct FindCloser {
  void operator()(HANDLE find) const { FindClose(find); }
};

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

}  // namespace

EntryKind entry_kind(const std::string& path) {
  std::wstring wide;
  if (!path_to_utf16(path, &wide))
    return EntryKind::kNothing;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? EntryKind::kNothing
                                               : kind_of(attributes);
}

bool folder_entries(const std::string& path,
                    std::vector<FolderEntry>* entries) {
  entries->clear();
  std::wstring pattern;
  if (!path_to_utf16(path, &pattern))
    return false;
  if (!ends_in_separator(pattern))
    pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE first = FindFirstFileW(pattern.c_str(), &found);
  // Even an empty folder normally lists "." and "..", but an empty drive root has neither and
  // gives ERROR_FILE_NOT_FOUND: read, with no entries. The test comes before the unique_ptr, which
  // would take INVALID_HANDLE_VALUE, not being null, for a handle to close.
  if (first == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  std::unique_ptr<void, FindCloser> find(first);
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..")
      entries->push_back(
          {path_to_utf8(name), kind_of(found.dwFileAttributes)});
  } while (FindNextFileW(find.get(), &found));
  // The loop ends on failure as well as at the end, and only the error code tells which. It is
  // read before `find` is destroyed, so FindClose cannot change it.
  return GetLastError() == ERROR_NO_MORE_FILES;
}

std::string resolved_folder(const std::string& path) {
  std::wstring wide;
  if (!path_to_utf16(path, &wide))
    return "";
  // Access 0 is enough to ask for the name, and CreateFileW opens a folder only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE opened = CreateFileW(
      wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE)
    return "";
  std::unique_ptr<void, HandleCloser> handle(opened);
  std::wstring final_path(MAX_PATH, L'\0');
  for (;;) {
    // On success the size leaves out the closing NUL and so is below the buffer's; when the buffer
    // is too small it is the size needed, NUL included. A path of 299 characters gives 300 first,
    // then 299 in a buffer of 300.
    DWORD size = GetFinalPathNameByHandleW(handle.get(), &final_path[0],
                                           static_cast<DWORD>(final_path.size()),
                                           FILE_NAME_NORMALIZED);
    if (size == 0)
      return "";
    if (size < final_path.size()) {
      final_path.resize(size);
      break;
    }
    final_path.resize(size);
  }
  // Names differ only in case on Windows' file systems as it counts them.
  for (wchar_t& c : final_path)
    c = static_cast<wchar_t>(std::towlower(c));
  return path_to_utf8(final_path);
}

bool is_or_is_inside(const std::string& inner, const std::string& outer) {
  if (inner.empty() || outer.empty() ||
      inner.compare(0, outer.size(), outer) != 0)
    return false;
  // Only the backslash is tested, since the system's final path names use no other separator.
  return inner.size() == outer.size() || outer.back() == '\\' ||
         inner[outer.size()] == '\\';
}

std::string program_folder(const std::string& name) {
  const wchar_t* path = _wgetenv(L"PATH");
  std::wstring wide_name;
  if (path == nullptr || !path_to_utf16(name, &wide_name))
    return "";
  const std::wstring directories = path;
  for (size_t start = 0; start <= directories.size();) {
    const size_t end = std::min(directories.find(L';', start),
                                directories.size());
    std::wstring directory = directories.substr(start, end - start);
    start = end + 1;
    // An empty item is skipped here, not read as the working directory.
    if (directory.empty())
      continue;
    if (!ends_in_separator(directory))
      directory += L'\\';
    const DWORD attributes =
        GetFileAttributesW((directory + wide_name).c_str());
    // The folder is returned as PATH has it, with a separator at its end and links not resolved.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return path_to_utf8(directory);
  }
  return "";
}
