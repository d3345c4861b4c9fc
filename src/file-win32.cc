#include "file.h"

#include <windows.h>
#include <sddl.h>
#include <aclapi.h>

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "windows_text.h"

namespace {

const wchar_t kPrefix[] = L"tolvex-";
// What one read asks for.
const unsigned kPiece = 65536;
const wchar_t kSuffix[] = L".rsp";

// Writes all of `bytes` to `file`. Returns 0 or the error.
DWORD write_all(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(
        bytes.size() - done > 1u << 30 ? 1u << 30 : bytes.size() - done);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
      return GetLastError();
    done += written;
  }
  return 0;
}

// `file` was just created as `name` by this process: writes `bytes`,
// closes it, and on failure removes the name again, so that no half file
// is ever left as if it were whole. With `kept`, the file is first opened
// once more, for reading only and without leave to delete it, and that
// handle is kept: the name then never goes a moment without a handle that
// keeps it from being deleted (`file` must share reading for this).
std::string fill_new_file(HANDLE file, const std::wstring& name,
                          const std::string& bytes, HANDLE* kept) {
  DWORD error = write_all(file, bytes);
  if (error == 0 && kept != nullptr) {
    *kept = CreateFileW(name.c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
    if (*kept == INVALID_HANDLE_VALUE)
      error = GetLastError();
  }
  if (!CloseHandle(file) && error == 0)
    error = GetLastError();
  if (error == 0)
    return "";
  if (kept != nullptr && *kept != INVALID_HANDLE_VALUE)
    CloseHandle(*kept);
  DeleteFileW(name.c_str());
  return windows_error_text(error);
}

// The SID, as text, of this process's user (`which` TokenUser) or of the
// owner it gives what it makes (TokenOwner); "" if it cannot be read.
std::wstring token_sid_text(TOKEN_INFORMATION_CLASS which) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return L"";
  DWORD size = 0;
  GetTokenInformation(token, which, nullptr, 0, &size);
  // TOKEN_USER and TOKEN_OWNER hold pointers: the buffer is made of 8-byte
  // units so that it is aligned for them.
  std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
  BOOL ok = size > 0 && GetTokenInformation(token, which, buffer.data(), size,
                                            &size);
  CloseHandle(token);
  PSID sid = which == TokenUser
                 ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                 : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
  wchar_t* text = nullptr;
  if (!ok || !ConvertSidToStringSidW(sid, &text))
    return L"";
  std::wstring result = text;
  LocalFree(text);
  return result;
}

// A security descriptor that gives this user, and nobody else, access:
// a protected DACL with one entry, so nothing is inherited from the
// temporary directory. Returns nullptr if it cannot be built.
PSECURITY_DESCRIPTOR owner_only_descriptor() {
  const std::wstring sid = token_sid_text(TokenUser);
  if (sid.empty())
    return nullptr;
  std::wstring sddl = L"D:P(A;;FA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return nullptr;
  return descriptor;
}

// What stands at `folder` if it is not a folder this user owns: "a link"
// (any reparse point), "no folder" or "another user's"; "" when it is
// one, or is on a file system that keeps no owner (FAT, exFAT), or the
// system's reason it cannot be looked at.
std::string what_else_is_at(const std::wstring& folder) {
  HANDLE handle = CreateFileW(
      folder.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return windows_error_text(GetLastError());
  BY_HANDLE_FILE_INFORMATION information;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::string what;
  if (!GetFileInformationByHandle(handle, &information))
    what = windows_error_text(GetLastError());
  else if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    what = "a link";
  else if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    what = "no folder";
  else if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                           &owner, nullptr, nullptr, nullptr,
                           &descriptor) != ERROR_SUCCESS)
    owner = nullptr;
  CloseHandle(handle);
  wchar_t* owner_text = nullptr;
  if (what.empty() && owner != nullptr &&
      ConvertSidToStringSidW(owner, &owner_text)) {
    // What an administrator makes may be owned by the Administrators
    // group, the owner the token gives.
    const std::wstring text = owner_text;
    LocalFree(owner_text);
    if (text != token_sid_text(TokenUser) &&
        text != token_sid_text(TokenOwner))
      what = "another user's";
  }
  if (descriptor != nullptr)
    LocalFree(descriptor);
  return what;
}

// Makes or finds this user's own folder for response files in the
// temporary directory `directory`, "tolvex-SID", which only this user
// can open when tolvex makes it; the temporary directory may be shared,
// so a link there, or a folder another user made, is refused, never used.
// Returns "" and sets `folder` (with its final backslash), or why not.
std::string own_temp_folder(const std::wstring& directory,
                            const SECURITY_ATTRIBUTES& security,
                            std::wstring* folder) {
  const std::wstring name =
      directory + kPrefix + token_sid_text(TokenUser);
  SECURITY_ATTRIBUTES attributes = security;
  if (!CreateDirectoryW(name.c_str(), &attributes) &&
      GetLastError() != ERROR_ALREADY_EXISTS)
    return path_to_utf8(name) + ": " + windows_error_text(GetLastError());
  const std::string what = what_else_is_at(name);
  if (what == "a link" || what == "no folder" || what == "another user's")
    return path_to_utf8(name) + " is " + what +
           ", not a folder of this user's own; remove it, or set TMP to "
           "another directory";
  if (!what.empty())
    return path_to_utf8(name) + ": " + what;
  *folder = name + L"\\";
  return "";
}

// The temporary directory, with its final backslash, or "" with the
// error in `error`.
std::wstring temp_directory(DWORD* error) {
  DWORD size = GetTempPathW(0, nullptr);
  if (size == 0) {
    *error = GetLastError();
    return L"";
  }
  std::wstring directory(size, L'\0');
  DWORD length = GetTempPathW(size, &directory[0]);
  if (length == 0 || length >= size) {
    *error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
    return L"";
  }
  directory.resize(length);
  return directory;
}

// A tolvex killed outright (taskkill /F, a closed window whose handler
// did not finish) cannot remove its response file. Every tolvex holds its
// own file open without leave to delete it until it removes it, and the
// system closes the handles of a process that ends however it ends; so a
// file that can be deleted is one whose owner is gone, and one in use
// refuses (a sharing violation). No process id is trusted: one that has
// been given to another process since would keep a stale file forever.
void remove_orphaned_files(const std::wstring& directory) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(
      (directory + kPrefix + L"*" + kSuffix).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    DeleteFileW((directory + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

std::string read_whole_file(const std::string& path, size_t limit,
                            std::string* bytes, bool* too_large) {
  bytes->clear();
  *too_large = false;
  std::wstring wide_path;
  if (!path_to_utf16(path, &wide_path))
    return std::strerror(EILSEQ);
  // Binary: in text mode the C runtime ends the read at the first Ctrl-Z
  // byte, which UTF-16 text holds in many ordinary letters (U+041A, say).
  // The YAML reader handles CR LF itself.
  int fd = _wopen(wide_path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    int error = errno;
    // Windows answers "access denied" for a directory.
    struct _stat64 status;
    if (_wstat64(wide_path.c_str(), &status) == 0 &&
        (status.st_mode & _S_IFDIR))
      error = EISDIR;
    return std::strerror(error);
  }
  int error = 0;
  // In pieces on the heap, left uninitialised: no buffer on the stack, and
  // no piece filled with zeros first, as growing the string would.
  std::unique_ptr<char[]> piece(new char[kPiece]);
  for (;;) {
    int n = _read(fd, piece.get(), kPiece);
    if (n <= 0) {
      if (n < 0)
        error = errno;
      break;
    }
    bytes->append(piece.get(), static_cast<size_t>(n));
    if (bytes->size() > limit) {
      *too_large = true;
      error = EFBIG;
      break;
    }
  }
  _close(fd);
  if (error != 0)
    bytes->clear();
  return error == 0 ? "" : std::strerror(error);
}

std::string read_standard_input(size_t limit, std::string* bytes,
                                bool* too_large) {
  bytes->clear();
  *too_large = false;
  // Straight from the handle, which has no text mode to end the read at
  // a Ctrl-Z byte, and no C runtime descriptor that may be missing.
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE)
    return windows_error_text(ERROR_INVALID_HANDLE);
  DWORD error = 0;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(input, piece.get(), kPiece, &n, nullptr)) {
      error = GetLastError();
      // The end of a pipe whose writer has closed it.
      if (error == ERROR_BROKEN_PIPE)
        error = 0;
      break;
    }
    if (n == 0)
      break;
    bytes->append(piece.get(), n);
    if (bytes->size() > limit) {
      *too_large = true;
      error = ERROR_FILE_TOO_LARGE;
      break;
    }
  }
  if (error != 0)
    bytes->clear();
  return error == 0 ? "" : windows_error_text(error);
}

std::string write_new_file(const std::string& path, const std::string& bytes,
                           bool* existed) {
  *existed = false;
  std::wstring name;
  if (!to_utf16(path, &name))
    return std::strerror(EILSEQ);
  // Anything of that name counts, a link included even when its target is
  // missing: the attributes are those of the name itself, whereas
  // CREATE_NEW follows a link. The exclusive create still guards against
  // a file that appears in between.
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
    *existed = true;
    return windows_error_text(ERROR_FILE_EXISTS);
  }
  HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();  // before anything else can change it
    // Windows answers "access denied" for a directory that appeared.
    *existed = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
               GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    return windows_error_text(error);
  }
  return fill_new_file(file, name, bytes, nullptr);
}

std::string replace_file(const std::string& path, const std::string& bytes) {
  std::wstring name;
  if (!to_utf16(path, &name))
    return std::strerror(EILSEQ);
  // A name of this process's own and a random part, made anew should
  // one exist.
  std::random_device random;
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temp;
  DWORD error = 0;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE;
       ++attempt) {
    temp = name + L".tolvex-" + std::to_wstring(GetCurrentProcessId()) +
           L"-" + std::to_wstring(random());
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      break;
  }
  if (file == INVALID_HANDLE_VALUE)
    return windows_error_text(error);
  error = write_all(file, bytes);
  if (error == 0 && !FlushFileBuffers(file))
    error = GetLastError();
  if (!CloseHandle(file) && error == 0)
    error = GetLastError();
  if (error == 0 &&
      !MoveFileExW(temp.c_str(), name.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = GetLastError();
  if (error == 0)
    return "";
  DeleteFileW(temp.c_str());
  return windows_error_text(error);
}

std::string write_private_temp_file(const std::string& bytes,
                                    PrivateFile* file) {
  file->descriptor = -1;
  DWORD error = 0;
  std::wstring directory = temp_directory(&error);
  if (directory.empty())
    return "no temporary directory: " + windows_error_text(error);
  PSECURITY_DESCRIPTOR security_descriptor = owner_only_descriptor();
  if (security_descriptor == nullptr)
    return "cannot make it private: " + windows_error_text(GetLastError());
  SECURITY_ATTRIBUTES security = {sizeof security, security_descriptor,
                                  FALSE};
  std::wstring folder;
  std::string refused = own_temp_folder(directory, security, &folder);
  if (!refused.empty()) {
    LocalFree(security_descriptor);
    return refused;
  }
  directory = folder;
  remove_orphaned_files(directory);

  std::random_device random;
  std::wstring name;
  HANDLE created = INVALID_HANDLE_VALUE;
  error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS;
       ++attempt) {
    name = directory + kPrefix + std::to_wstring(GetCurrentProcessId()) +
           L"-" + std::to_wstring(random()) + kSuffix;
    // Reading is shared so that the handle kept below can be opened while
    // this one still writes; deleting is not, so no sweep removes it.
    created = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                          &security, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY,
                          nullptr);
    error = created == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  }
  LocalFree(security_descriptor);
  if (created == INVALID_HANDLE_VALUE)
    return to_utf8(name) + ": " + windows_error_text(error);

  HANDLE kept = INVALID_HANDLE_VALUE;
  std::string failed = fill_new_file(created, name, bytes, &kept);
  if (!failed.empty())
    return to_utf8(name) + ": " + failed;
  file->descriptor =
      _open_osfhandle(reinterpret_cast<intptr_t>(kept), _O_RDONLY);
  if (file->descriptor < 0) {
    int lost = errno;
    CloseHandle(kept);
    DeleteFileW(name.c_str());
    return to_utf8(name) + ": " + std::strerror(lost);
  }
  file->path = path_to_utf8(name);
  return "";
}

void remove_file(const std::string& path) {
  std::wstring name;
  if (path_to_utf16(path, &name))
    DeleteFileW(name.c_str());
}

bool drive_letters_name_drives() {
  return true;
}
