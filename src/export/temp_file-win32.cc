#include "export/response_file.h"

#include <windows.h>
#include <sddl.h>

#include <random>

#include "windows_text.h"

namespace {

// A security descriptor that gives this user, and nobody else, access:
// a protected DACL with one entry, so nothing is inherited from the
// temporary directory. Returns nullptr if it cannot be built.
PSECURITY_DESCRIPTOR owner_only_descriptor() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return nullptr;
  char buffer[256];
  DWORD size = 0;
  BOOL ok = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  CloseHandle(token);
  wchar_t* sid = nullptr;
  if (!ok ||
      !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid,
                              &sid))
    return nullptr;
  std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
  LocalFree(sid);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return nullptr;
  return descriptor;
}

bool write_all(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(
        bytes.size() - done > 1u << 30 ? 1u << 30 : bytes.size() - done);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
      return false;
    done += written;
  }
  return true;
}

}  // namespace

std::string create_private_temp_file(const std::string& bytes,
                                     std::string* path) {
  wchar_t directory[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, directory);
  if (length == 0 || length > MAX_PATH)
    return "no temporary directory: " + windows_error_text(GetLastError());

  PSECURITY_DESCRIPTOR descriptor = owner_only_descriptor();
  if (descriptor == nullptr)
    return "cannot make it private: " + windows_error_text(GetLastError());
  SECURITY_ATTRIBUTES security = {sizeof security, descriptor, FALSE};

  std::random_device random;
  std::wstring name;
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS;
       ++attempt) {
    name = std::wstring(directory) + L"tolvex-" +
           std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(random()) + L".rsp";
    file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
                       FILE_ATTRIBUTE_TEMPORARY, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  }
  LocalFree(descriptor);
  if (file == INVALID_HANDLE_VALUE)
    return to_utf8(name) + ": " + windows_error_text(error);

  bool written = write_all(file, bytes);
  error = written ? 0 : GetLastError();
  if (!CloseHandle(file) && written) {
    written = false;
    error = GetLastError();
  }
  if (!written) {
    DeleteFileW(name.c_str());
    return to_utf8(name) + ": " + windows_error_text(error);
  }
  *path = to_utf8(name);
  return "";
}

void remove_temp_file(const std::string& path) {
  std::wstring name;
  if (to_utf16(path, &name))
    DeleteFileW(name.c_str());
}
