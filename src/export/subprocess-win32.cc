#include "export/subprocess.h"

#include <windows.h>

#include "export/windows_command_line.h"
#include "windows_text.h"

namespace {

// CreateProcess takes at most this many characters, final NUL included.
const size_t kMaxCommandLine = 32767;

// Handled, and so ignored here: the console delivers the same event to
// the package manager, which ends; this process then reports its status.
// A handler, unlike SetConsoleCtrlHandler(NULL, TRUE), is not inherited.
BOOL WINAPI ignore_interrupt(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

std::vector<std::wstring> path_directories() {
  std::vector<std::wstring> directories;
  DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0)
    return directories;
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", &path[0], size));

  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(L';', start);
    if (end == std::wstring::npos)
      end = path.size();
    std::wstring directory = path.substr(start, end - start);
    if (directory.size() >= 2 && directory.front() == L'"' &&
        directory.back() == L'"')
      directory = directory.substr(1, directory.size() - 2);
    if (!directory.empty())
      directories.push_back(directory);
    start = end + 1;
  }
  return directories;
}

// Looks for "<program>.exe" in the directories of PATH only, in order.
// CreateProcess's own search would try the program's directory and the
// working directory first, so a copy planted in a project would run; and
// a batch file would run through cmd.exe, which parses the arguments
// again by rules of its own. Neither is wanted.
bool find_program(const std::string& program, std::wstring* found) {
  std::wstring name;
  to_utf16(program + ".exe", &name);
  for (std::wstring candidate : path_directories()) {
    if (candidate.back() != L'\\' && candidate.back() != L'/')
      candidate += L'\\';
    candidate += name;
    DWORD attributes = GetFileAttributesW(candidate.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      *found = candidate;
      return true;
    }
  }
  return false;
}

// The child gets this process's standard handles; they must be
// inheritable for that, which a handle this process got need not be.
HANDLE inheritable_copy(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy,
                       0, TRUE, DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

LaunchResult failure(int status, const std::string& error) {
  LaunchResult result;
  result.status = status;
  result.error = error;
  return result;
}

}  // namespace

LaunchResult launch_and_wait(const std::string& program,
                             const std::vector<std::string>& arguments) {
  std::wstring executable;
  if (!find_program(program, &executable))
    return failure(127, program + ".exe was not found in the directories "
                                  "of PATH");

  std::vector<std::string> argv = {to_utf8(executable)};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::wstring command_line;
  if (!to_utf16(windows_command_line(argv), &command_line))
    return failure(1, "an argument is not valid UTF-8, and Windows passes "
                      "arguments as Unicode text");
  if (command_line.size() + 1 > kMaxCommandLine) {
    LaunchResult result = failure(126, "the command line is too long");
    result.too_long = true;
    return result;
  }

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable_copy(STD_INPUT_HANDLE);
  startup.hStdOutput = inheritable_copy(STD_OUTPUT_HANDLE);
  startup.hStdError = inheritable_copy(STD_ERROR_HANDLE);

  SetConsoleCtrlHandler(ignore_interrupt, TRUE);
  PROCESS_INFORMATION process = {};
  BOOL started = CreateProcessW(executable.c_str(), &command_line[0], nullptr,
                                nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                &process);
  DWORD error = started ? 0 : GetLastError();
  for (HANDLE handle :
       {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (handle != nullptr)
      CloseHandle(handle);
  }

  LaunchResult result;
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.status = static_cast<int>(exit_code);
  } else {
    result = failure(error == ERROR_FILE_NOT_FOUND ? 127 : 126,
                     windows_error_text(error));
    result.too_long = error == ERROR_FILENAME_EXCED_RANGE;
  }
  SetConsoleCtrlHandler(ignore_interrupt, FALSE);
  return result;
}
