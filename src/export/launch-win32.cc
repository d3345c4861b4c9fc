#include "export/launch.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "exit_status.h"
#include "export/vcpkg_root.h"
#include "export/windows_command_line.h"
#include "file.h"
#include "windows_text.h"

static_assert(static_cast<DWORD>(kExitControlC) == CONTROL_C_EXIT,
              "the status of a process Ctrl-C ends");

struct LaunchState {
  std::vector<std::string> argv;  // what the program gets, its name first
  bool found = false;
  std::wstring executable;  // its path, when found
  std::wstring command_line;
  std::string response_file;  // the name of the one it uses, or ""
  bool handling_events = false;  // the console event handler installed

  LaunchState() = default;
  LaunchState(const LaunchState&) = delete;
  LaunchState& operator=(const LaunchState&) = delete;
  ~LaunchState();
};

namespace {

// CreateProcess takes at most this many characters, final NUL included.
const size_t kMaxCommandLine = 32767;

// What the main thread shares with the console event handler, which the
// system runs on a thread of its own at any moment. Both touch it only
// while holding `guard`. The handler holds it for as long as it uses the
// process handle or the file, so neither is closed or removed under it;
// the main thread holds it only for steps that wait on nothing a user
// controls, and never across SetConsoleCtrlHandler (Wine runs the
// handlers under the lock that call takes).
SRWLOCK guard = SRWLOCK_INIT;
// The response files while they exist, one for each prepared launch that
// needs one. On the heap and unlinked once removed, so that a handler
// still running as the process exits never meets a destroyed object.
struct HeldFile {
  PrivateFile file;
  HeldFile* next;
};
HeldFile* held_files = nullptr;
HANDLE running_child = nullptr;  // the program, once it runs
// A console event came: nothing is started after it. `stop_event` is the
// first one.
bool stopped = false;
DWORD stop_event = CTRL_C_EVENT;

// The prepared launches that have the handler installed; the main thread
// alone uses this.
int handler_users = 0;

// With `guard` held: removes the held file named `path`, or every one
// when `path` is null.
void remove_held_files(const std::string* path) {
  for (HeldFile** link = &held_files; *link != nullptr;) {
    HeldFile* held = *link;
    if (path != nullptr && held->file.path != *path) {
      link = &held->next;
      continue;
    }
    if (held->file.descriptor >= 0)
      _close(held->file.descriptor);
    remove_file(held->file.path);
    *link = held->next;
    delete held;
  }
}

// While a program runs, Ctrl-C and Ctrl-Break reach it too and it
// decides how it ends: this process ignores them, waits for it and passes
// its end on, but starts nothing after it, however it ended. While none
// runs, they end the run without starting the next: the main thread sees
// `stopped` and removes the response files. When the console closes or
// the session ends, the system ends this process as soon as the handler
// returns: the program, which got the same event, is given a moment to
// end, and the handler removes the file itself (the job ends the program
// should it still run). A handler, unlike SetConsoleCtrlHandler(NULL,
// TRUE), is not inherited.
BOOL WINAPI on_console_event(DWORD event) {
  bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  AcquireSRWLockExclusive(&guard);
  if (!stopped)
    stop_event = event;
  stopped = true;
  if (running_child != nullptr && !interrupt)
    WaitForSingleObject(running_child, 2000);
  if (!interrupt)
    remove_held_files(nullptr);
  ReleaseSRWLockExclusive(&guard);
  return interrupt;
}

bool stopped_by_console_event() {
  AcquireSRWLockExclusive(&guard);
  bool result = stopped;
  ReleaseSRWLockExclusive(&guard);
  return result;
}

// The C runtime's name for the first console event, as
// LaunchResult::stop_signal gives it, or 0 if none came.
int console_stop_signal() {
  AcquireSRWLockExclusive(&guard);
  int signal_number = !stopped                        ? 0
                      : stop_event == CTRL_C_EVENT     ? SIGINT
                      : stop_event == CTRL_BREAK_EVENT ? SIGBREAK
                                                       : SIGTERM;
  ReleaseSRWLockExclusive(&guard);
  return signal_number;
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

// Ended as the system's own handling of the event would have ended this
// process, with the reason said.
LaunchResult stopped_before_start(const std::string& program) {
  return failure(kExitControlC,
                 "stopped before " + program + " started");
}

// A job that ends every process in it once its last handle is closed,
// which happens also when this process is killed outright. Its processes
// may leave it when they ask to (CREATE_BREAKAWAY_FROM_JOB), as vcpkg's
// metrics uploader does so that it outlives vcpkg; without leave, such a
// start fails. Everything else they start stays in it.
HANDLE kill_on_close_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr)
    return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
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
  std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
  LPPROC_THREAD_ATTRIBUTE_LIST list =
      reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer.data());
  DWORD flags = CREATE_SUSPENDED;
  if (!inherited.empty()) {
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) {
      *error = GetLastError();
      return false;
    }
    // Initialized, so deleted on every way out from here.
    startup.lpAttributeList = list;
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  BOOL started =
      (inherited.empty() ||
       UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                 inherited.data(),
                                 inherited.size() * sizeof(HANDLE), nullptr,
                                 nullptr)) &&
      CreateProcessW(executable.c_str(), &(*command_line)[0], nullptr,
                     nullptr, !inherited.empty(), flags, nullptr, nullptr,
                     reinterpret_cast<STARTUPINFOW*>(&startup), process);
  *error = started ? 0 : GetLastError();
  if (startup.lpAttributeList != nullptr)
    DeleteProcThreadAttributeList(list);
  return started;
}

// Where a child's standard output is read into, in place of this
// process's, and what is kept of it.
struct Capture {
  size_t limit = 0;
  std::string* output = nullptr;
  bool* too_large = nullptr;
};

// Reads what the child `process` writes to `pipe` until it closes it, or
// until it has ended and what it wrote is read: a process it started
// may hold the pipe open for long after. Only what is there is read, so
// that no read waits on a writer that never ends.
void read_output(HANDLE process, HANDLE pipe, const Capture& capture) {
  const DWORD kWaitMilliseconds = 10;
  const DWORD kPiece = 65536;
  std::vector<char> piece(kPiece);
  bool ended = false;
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
      return;  // every writer has closed it
    if (available == 0) {
      if (ended)
        return;
      ended = WaitForSingleObject(process, kWaitMilliseconds) ==
              WAIT_OBJECT_0;
      continue;
    }
    DWORD got = 0;
    if (!ReadFile(pipe, piece.data(),
                  available < kPiece ? available : kPiece, &got, nullptr))
      return;
    size_t room = capture.limit - std::min(capture.limit,
                                           capture.output->size());
    capture.output->append(piece.data(), std::min<size_t>(room, got));
    if (got > room)
      *capture.too_large = true;
  }
}

LaunchResult start_and_wait(const std::string& program,
                            const std::wstring& executable,
                            std::wstring command_line,
                            const Capture* capture) {
  // The pipe's end for the child is inheritable, this process's is not.
  HANDLE read_end = nullptr, write_end = nullptr;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  const DWORD kPipeBytes = 1 << 20;
  if (capture != nullptr &&
      (!CreatePipe(&read_end, &write_end, &inherit, kPipeBytes) ||
       !SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0))) {
    DWORD error = GetLastError();
    for (HANDLE end : {read_end, write_end}) {
      if (end != nullptr)
        CloseHandle(end);
    }
    return failure(kExitFailure, "cannot read the output of " + program +
                                     ": " + windows_error_text(error));
  }
  HANDLE standard[3] = {inheritable_copy(STD_INPUT_HANDLE),
                        capture != nullptr
                            ? write_end
                            : inheritable_copy(STD_OUTPUT_HANDLE),
                        inheritable_copy(STD_ERROR_HANDLE)};
  PROCESS_INFORMATION process = {};
  DWORD error = 0;
  bool started =
      start_suspended(executable, &command_line, standard, &process, &error);
  // The child's copy of the pipe is then the only writer, so that its
  // end is seen.
  for (HANDLE handle : standard) {
    if (handle != nullptr)
      CloseHandle(handle);
  }
  if (!started && read_end != nullptr)
    CloseHandle(read_end);
  if (!started)
    return failure(error == ERROR_FILE_NOT_FOUND ? kExitNotFound
                                                 : kExitCannotStart,
                   "cannot run " + program + ": " +
                       windows_error_text(error, to_utf8(executable)));

  // Assigning fails where a parent's job forbids jobs inside it (before
  // Windows 8) or breaking away; the program then runs without the
  // guarantee that it ends with this process, which is no reason to
  // refuse the export.
  HANDLE job = kill_on_close_job();
  if (job != nullptr && !AssignProcessToJobObject(job, process.hProcess)) {
    CloseHandle(job);
    job = nullptr;
  }
  // Decided under the lock, so that an event comes either before (and
  // the program never runs) or after (and it is the program's).
  AcquireSRWLockExclusive(&guard);
  bool run = !stopped;
  if (run) {
    running_child = process.hProcess;
    ResumeThread(process.hThread);
  }
  ReleaseSRWLockExclusive(&guard);
  CloseHandle(process.hThread);

  LaunchResult result;
  if (run && capture != nullptr)
    read_output(process.hProcess, read_end, *capture);
  if (read_end != nullptr)
    CloseHandle(read_end);
  if (run) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    result.status = static_cast<int>(exit_code);
    // A handler that uses the handle holds the lock until it is done.
    AcquireSRWLockExclusive(&guard);
    running_child = nullptr;
    ReleaseSRWLockExclusive(&guard);
  } else {
    TerminateProcess(process.hProcess, 1);  // it never ran
    result = stopped_before_start(program);
  }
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

// Names an argument in a message: whole when short, else its start.
std::string argument_start(const std::string& argument) {
  const size_t kShown = 40;
  if (argument.size() <= kShown)
    return argument;
  size_t end = kShown;
  while (end > 0 && (static_cast<unsigned char>(argument[end]) & 0xC0) == 0x80)
    --end;  // not inside a UTF-8 sequence
  return argument.substr(0, end) + "...";
}

// Why `program` with `argv`, whose command line is too long, cannot run:
// the longest argument is what makes it so.
std::string too_long(const std::string& program,
                     const std::vector<std::string>& argv) {
  size_t longest = 0;
  for (size_t i = 1; i < argv.size(); ++i) {
    if (argv[i].size() > argv[longest].size())
      longest = i;
  }
  std::wstring wide;
  to_utf16(argv[longest], &wide);
  return "cannot pass the arguments to " + program + ": \"" +
         argument_start(argv[longest]) + "\" (" +
         std::to_string(wide.size()) +
         " characters) makes the command line longer than the " +
         std::to_string(kMaxCommandLine) + " characters Windows allows";
}

LaunchResult not_unicode(const std::string& program) {
  return failure(kExitFailure, "cannot pass the arguments to " + program +
                                   ": one is not valid UTF-8, and Windows "
                                   "passes arguments as Unicode text");
}

PreparedLaunch refuse(PreparedLaunch prepared, const LaunchResult& refused) {
  prepared.state.reset();
  prepared.refused = refused;
  return prepared;
}

// Where VCPKG_ROOT holds the program that PATH does not. The variable as
// Windows holds it, so that a directory outside the legacy code page is
// looked in as it is named.
std::string not_found_hint(const std::string& file_name) {
  const wchar_t* root = _wgetenv(L"VCPKG_ROOT");
  if (root == nullptr)
    return "";
  return vcpkg_root_hint(root, to_utf8(root), file_name);
}

}  // namespace

LaunchState::~LaunchState() {
  if (!response_file.empty()) {
    AcquireSRWLockExclusive(&guard);
    remove_held_files(&response_file);
    ReleaseSRWLockExclusive(&guard);
  }
  // Only now: until the file is gone, an event may still have to remove
  // it.
  if (handling_events && --handler_users == 0)
    SetConsoleCtrlHandler(on_console_event, FALSE);
}

void DropLaunchState::operator()(LaunchState* state) const {
  delete state;
}

PreparedLaunch prepare_launch(const Command& command) {
  PreparedLaunch prepared;
  prepared.command = command;
  prepared.state.reset(new LaunchState);
  LaunchState& state = *prepared.state;
  // Looked for first, since the program's path is part of the command
  // line whose length decides about a response file; a program not found
  // is still reported after the announcement, as a failed start, and gets
  // no response file.
  state.found = find_program(command.program, &state.executable);
  state.argv = {state.found ? to_utf8(state.executable) : command.program};
  state.argv.insert(state.argv.end(), command.options.begin(),
                    command.options.end());
  const size_t options_end = state.argv.size();
  state.argv.insert(state.argv.end(), command.operands->begin(),
                    command.operands->end());

  if (!command_line_of(state.argv, &state.command_line))
    return refuse(std::move(prepared), not_unicode(command.program));
  // From here until the launch is dropped, a console event is this
  // run's: it must not end the process with a response file left behind.
  if (handler_users++ == 0)
    SetConsoleCtrlHandler(on_console_event, TRUE);
  state.handling_events = true;
  if (!state.found || state.command_line.size() + 1 <= kMaxCommandLine)
    return prepared;
  // The operands go to the response file instead.
  state.argv.resize(options_end);

  // Made with the lock held, so that a handler that must remove the file
  // waits until its name is known.
  PrivateFile file;
  AcquireSRWLockExclusive(&guard);
  std::string error =
      write_private_temp_file(response_file_text(*command.operands), &file);
  if (error.empty())
    held_files = new HeldFile{file, held_files};
  ReleaseSRWLockExclusive(&guard);
  if (!error.empty())
    return refuse(std::move(prepared),
                  failure(kExitFailure, "cannot write a response file: " + error));
  // The name only: the open file is held where the handler can reach it.
  state.response_file = file.path;
  state.argv.push_back("@" + file.path);
  // The temporary directory's name may hold what Windows allows and UTF-8
  // cannot carry (an unpaired surrogate); vcpkg would get another name.
  if (!command_line_of(state.argv, &state.command_line))
    return refuse(std::move(prepared), not_unicode(command.program));
  if (state.command_line.size() + 1 > kMaxCommandLine)
    return refuse(std::move(prepared),
                  failure(kExitFailure, too_long(command.program, state.argv)));
  if (stopped_by_console_event())
    return refuse(std::move(prepared), stopped_before_start(command.program));
  return prepared;
}

namespace {

LaunchResult launch_capturing(PreparedLaunch prepared,
                              const Capture* capture) {
  if (!prepared.state)
    return prepared.refused;
  const LaunchState& state = *prepared.state;
  const std::string& program = prepared.command.program;
  if (!state.found)
    return failure(kExitNotFound,
                   "cannot run " + program + ": " + program +
                       ".exe was not found in the directories of PATH" +
                       not_found_hint(program + ".exe"));
  return start_and_wait(program, state.executable, state.command_line,
                        capture);
}

}  // namespace

LaunchResult launch(PreparedLaunch prepared) {
  return launch_capturing(std::move(prepared), nullptr);
}

LaunchResult launch_and_wait(PreparedLaunch prepared) {
  LaunchResult result = launch(std::move(prepared));
  result.stop_signal = console_stop_signal();
  return result;
}

LaunchResult launch_and_capture(PreparedLaunch prepared, size_t limit,
                                std::string* output, bool* too_large) {
  Capture capture;
  capture.limit = limit;
  capture.output = output;
  capture.too_large = too_large;
  LaunchResult result = launch_capturing(std::move(prepared), &capture);
  result.stop_signal = console_stop_signal();
  return result;
}

int end_as(const LaunchResult& result) {
  return result.stop_signal != 0 ? kExitControlC : result.status;
}

std::string stop_text(const LaunchResult& result) {
  return result.stop_signal == SIGINT     ? "Ctrl-C"
         : result.stop_signal == SIGBREAK ? "Ctrl-Break"
                                          : "the console closing";
}

std::string ending_text(const LaunchResult& result) {
  // As Windows writes its NTSTATUS codes, such as 0xC000013A.
  if (result.status < 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX",
                  static_cast<unsigned long>(
                      static_cast<DWORD>(result.status)));
    return std::string("status ") + hex;
  }
  return "status " + std::to_string(result.status);
}
