#include "tolvex_fixture.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#include <sddl.h>
#else
#include <unistd.h>
#endif

std::string readme_warning(const std::string& file) {
  if (kWindows)
    return "";
  return "tolvex: " + file + ":2:12: warning: outputDir \"D:/export\" is a "
         "Windows drive path; here it is a folder \"D:\" in the working "
         "directory\n";
}

std::string no_packages_key_warning(const std::string& file) {
  return "tolvex: " + file + ": warning: the file has no packages key, so it "
         "exports nothing\n";
}

void Tolvex::expect_run(const TableRun& c) {
  SCOPED_TRACE(c.name);
  fs::remove(runs_);
  const Strings environment = extra_environment_;
  if (!c.environment.empty())
    extra_environment_.push_back(c.environment);
  const auto file = std::find(c.arguments.begin(), c.arguments.end(), "-c");
  if (c.config && file != c.arguments.end() && file + 1 != c.arguments.end()) {
    const fs::path path = work_ / fs::u8path(file[1]);
    fs::create_directories(path.parent_path());
    write_file(path, *c.config);
  }
  ProgramResult result = tolvex(c.arguments);
  extra_environment_ = environment;
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.exit_status, c.status);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(vcpkg_runs(), c.runs);
}

bool is_link(const fs::path& path) {
#ifdef _WIN32
  DWORD attributes = GetFileAttributesW(path.wstring().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
  return fs::is_symlink(path);
#endif
}

// "" or why the link could not be made; the C++ library of mingw-w64 has
// no symbolic links, Windows itself does.
std::string make_symlink(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
  if (!CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
    return "error " + std::to_string(GetLastError());
  // Wine 8 reports success and makes nothing.
  return is_link(link) ? "" : "CreateSymbolicLinkW made no link";
#else
  std::error_code error;
  fs::create_symlink(target, link, error);
  return error ? error.message() : "";
#endif
}

long wait_for_pid(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(path);
    long pid = 0;
    if (in >> pid)
      return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

ExportCase long_export(const std::string& odd_package) {
  ExportCase result;
  result.config = "triplet: x64-linux\noutputDir: out dir\npackages:\n";
  result.arguments = {"export", "--zip", "--output-dir=out dir"};
  for (int i = 0; i < 8000; ++i) {
    std::string name = "package-" + std::to_string(100000 + i);
    if (i == 4321 && !odd_package.empty())
      name = odd_package;
    std::string quoted = name;
    for (size_t at = quoted.find('\n'); at != std::string::npos;
         at = quoted.find('\n', at))
      quoted.replace(at, 1, "\\n");
    result.config += "  - \"" + quoted + "\"\n";
    result.arguments.push_back(name + ":x64-linux");
  }
  result.announcement = "Exporting packages: vcpkg";
  for (const std::string& argument : result.arguments)
    result.announcement += " " + argument;
  result.announcement += " \n";
  return result;
}


std::string own_temp_folder_name() {
#ifdef _WIN32
  HANDLE token = nullptr;
  std::string sid_text;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned long long> buffer(size / 8 + 1);
    char* sid = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidA(
            reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
      sid_text = sid;
      LocalFree(sid);
    }
    CloseHandle(token);
  }
  return "tolvex-" + sid_text;
#else
  return "tolvex-" + std::to_string(geteuid());
#endif
}

bool LongPackageList::response_file_appears() const {
  for (int i = 0; i < 500 && fs::is_empty(temp_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !fs::is_empty(temp_);
}
