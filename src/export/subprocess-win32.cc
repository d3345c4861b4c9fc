#include "export/subprocess.h"

#include <windows.h>

#include <cstdint>

#include "export/response_file.h"
#include "export/windows_command_line.h"
#include "windows_text.h"

namespace {

// CreateProcess takes at most this many characters, final NUL included.
const size_t kMaxCommandLine = 32767;

// What the console event handler needs while the package manager runs;
// the handler runs on a thread of its own.
HANDLE running_child = nullptr;
std::wstring running_response_file;

// Ctrl-C and Ctrl-Break reach the package manager too, which ends; this
// process ignores them and passes its status on. When the console closes
// or the session ends, the system ends this process as soon as the
// handler returns: the package manager gets the same event, so it is
// given a moment to end, and then the response file is removed (the job
// ends the package manager should it still run). A handler, unlike
// SetConsoleCtrlHandler(NULL, TRUE), is not inherited.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (running_child != nullptr)
        WaitForSingleObject(running_child, 2000);
      if (!running_response_file.empty())
        DeleteFileW(running_response_file.c_str());
      return FALSE;
    default:
      return FALSE;
  }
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

// A job that ends every process in it once its last handle is closed,
// which happens also when this process is killed outright.
HANDLE kill_on_close_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr)
    return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation,
                               &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// Starts the program suspended, so that it is in the job before it can
// start anything of its own, with only the three standard handles
// inherited: bInheritHandles alone would pass on every inheritable handle
// this process got from its parent.
bool start_suspended(const std::wstring& executable,
                     std::wstring* command_line, const HANDLE standard[3],
                     PROCESS_INFORMATION* process, DWORD* error) {
  std::vector<HANDLE> inherited;
  for (int i = 0; i < 3; ++i) {
    if (standard[i] != nullptr)
      inherited.push_back(standard[i]);
  }
  STARTUPINFOEXW startup = {};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = standard[0];
  startup.StartupInfo.hStdOutput = standard[1];
  startup.StartupInfo.hStdError = standard[2];

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<std::uint64_t> list(size / sizeof(std::uint64_t) + 1);
  DWORD flags = CREATE_SUSPENDED;
  if (!inherited.empty()) {
    startup.lpAttributeList =
        reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0,
                                           &size) ||
        !UpdateProcThreadAttribute(startup.lpAttributeList, 0,
                                   PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                   inherited.data(),
                                   inherited.size() * sizeof(HANDLE), nullptr,
                                   nullptr)) {
      *error = GetLastError();
      return false;
    }
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  BOOL started = CreateProcessW(
      executable.c_str(), &(*command_line)[0], nullptr, nullptr,
      !inherited.empty(), flags, nullptr, nullptr,
      reinterpret_cast<STARTUPINFOW*>(&startup), process);
  *error = started ? 0 : GetLastError();
  if (startup.lpAttributeList != nullptr)
    DeleteProcThreadAttributeList(startup.lpAttributeList);
  return started;
}

LaunchResult start_and_wait(const std::string& program,
                            const std::wstring& executable,
                            std::wstring command_line,
                            const std::wstring& response_file) {
  HANDLE standard[3] = {inheritable_copy(STD_INPUT_HANDLE),
                        inheritable_copy(STD_OUTPUT_HANDLE),
                        inheritable_copy(STD_ERROR_HANDLE)};
  HANDLE job = kill_on_close_job();
  running_response_file = response_file;
  SetConsoleCtrlHandler(on_console_event, TRUE);

  PROCESS_INFORMATION process = {};
  DWORD error = 0;
  bool started =
      start_suspended(executable, &command_line, standard, &process, &error);
  for (HANDLE handle : standard) {
    if (handle != nullptr)
      CloseHandle(handle);
  }

  LaunchResult result;
  if (started) {
    // Assigning fails where a parent's job forbids jobs inside it (before
    // Windows 8) or breaking away; the program then runs without the
    // guarantee that it ends with this process, which is no reason to
    // refuse the export.
    if (job != nullptr && !AssignProcessToJobObject(job, process.hProcess)) {
      CloseHandle(job);
      job = nullptr;
    }
    running_child = process.hProcess;
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    result.status = static_cast<int>(exit_code);
  } else {
    result = failure(error == ERROR_FILE_NOT_FOUND ? 127 : 126,
                     "cannot run " + program + ": " +
                         windows_error_text(error));
  }
  SetConsoleCtrlHandler(on_console_event, FALSE);
  running_child = nullptr;
  running_response_file.clear();
  if (started)
    CloseHandle(process.hProcess);
  if (job != nullptr)
    CloseHandle(job);
  return result;
}

// The command line for `argv`, or false when it holds bytes that are not
// UTF-8.
bool command_line_of(const std::vector<std::string>& argv,
                     std::wstring* command_line) {
  return to_utf16(windows_command_line(argv), command_line);
}

PreparedLaunch refuse(PreparedLaunch prepared, const std::string& error) {
  discard_launch(&prepared);
  prepared.refused = failure(1, error);
  return prepared;
}

}  // namespace

PreparedLaunch prepare_launch(const Command& command) {
  PreparedLaunch prepared;
  prepared.command = command;
  // Looked for first, since the program's path is part of the command
  // line whose length decides about a response file; a program not found
  // is still reported after the announcement, as a failed start.
  prepared.found = find_program(command.program, &prepared.executable);
  prepared.argv = {prepared.found ? to_utf8(prepared.executable)
                                  : command.program};
  prepared.argv.insert(prepared.argv.end(), command.options.begin(),
                       command.options.end());
  std::vector<std::string> full = prepared.argv;
  full.insert(full.end(), command.operands.begin(), command.operands.end());

  if (!command_line_of(full, &prepared.command_line))
    return refuse(prepared,
                  "cannot pass the arguments to " + command.program +
                      ": one is not valid UTF-8, and Windows passes "
                      "arguments as Unicode text");
  if (prepared.command_line.size() + 1 <= kMaxCommandLine) {
    prepared.argv = full;
    return prepared;
  }
  std::string error = write_private_temp_file(
      response_file_text(command.operands), &prepared.response_file);
  if (!error.empty())
    return refuse(prepared, "cannot write a response file: " + error);
  prepared.argv.push_back("@" + prepared.response_file.path);
  command_line_of(prepared.argv, &prepared.command_line);
  return prepared;
}

void discard_launch(PreparedLaunch* prepared) {
  if (!prepared->response_file.path.empty())
    remove_file(prepared->response_file.path);
  prepared->response_file = PrivateFile();
}

LaunchResult launch(PreparedLaunch* prepared) {
  const std::string& program = prepared->command.program;
  LaunchResult result;
  if (prepared->found) {
    std::wstring response_name;
    to_utf16(prepared->response_file.path, &response_name);
    result = start_and_wait(program, prepared->executable,
                            prepared->command_line, response_name);
  } else {
    result = failure(127, "cannot run " + program + ": " + program +
                              ".exe was not found in the directories of "
                              "PATH");
  }
  discard_launch(prepared);
  return result;
}
