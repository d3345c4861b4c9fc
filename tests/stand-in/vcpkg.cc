// A stand-in for the package manager, for tests only. It writes each
// argument it got, program name excluded, followed by a NUL byte, to the
// file named by STAND_IN_RECORD, prints one line, and then ends as the
// test asks. Like vcpkg it replaces an argument "@PATH" by the lines of
// that file, each line trimmed of blanks and blank lines dropped; it
// records the arguments after that replacement, and the response file's
// path and permission bits to STAND_IN_RESPONSE.
//   STAND_IN_RUNS=PATH       append one line to PATH for the run: its
//                            arguments as recorded, each followed by a NUL
//                            byte, so that several runs show in order
//   STAND_IN_EXIT=N          exit with status N (default 0)
//   STAND_IN_SIGNAL=N        end by signal N
//   STAND_IN_INTERRUPT=1     send SIGINT to its whole process group, as
//                            Ctrl-C in a terminal does
//   STAND_IN_SIGNALS=1       print how SIGINT, SIGQUIT and SIGPIPE are set,
//                            and on a second line SIGHUP, SIGTERM, SIGXFSZ
//                            and SIGCHLD
//   STAND_IN_WAIT=PATH       write its process id to PATH.pid, then wait
//                            (20 s at most) for SIGTERM, SIGHUP, SIGINT or
//                            SIGQUIT, noting each one that arrives in
//                            PATH.signals, and end by the first of them
//   STAND_IN_CAUGHT=N        with STAND_IN_WAIT, once a signal came: exit
//                            with status N instead, as a program that
//                            catches it, cleans up and exits
//   STAND_IN_DETACH=PATH     Windows: as vcpkg does as it ends, put itself
//                            in a job of its own and start its metrics
//                            uploader (here: itself, "z-upload-metrics
//                            PATH") detached and breaking away from the
//                            job; the uploader writes its process id to
//                            PATH.pid and stays 20 s. A start the job
//                            refuses is noted in PATH.error.
//   STAND_IN_MAKE=PATH       make the folder PATH (its parents too) with a
//                            file report.txt in it, as a user's build
//                            might while the install runs
//   STAND_IN_LINGER=PATH     POSIX: leave a process behind that holds its
//                            standard output open, as a program it started
//                            may; it writes its process id to PATH.pid,
//                            stays 20 s, and then writes PATH.done
//   STAND_IN_CREATE=PATH     create an empty file PATH (an archive); PATHS
//                            separated by "|" create each of them
//   STAND_IN_PRINT=PATH      print the bytes of the file PATH in place of
//                            its line
//   STAND_IN_INSTALLED=PATH  answer as "vcpkg x-package-info --x-json" does:
//                            PATH holds a JSON object of package arguments
//                            and what is known of each; print {"results":
//                            ...} with those of them its operands name
// Each of them may be given for one subcommand (the first argument) alone:
// STAND_IN_EXIT_INSTALL=N, STAND_IN_WAIT_EXPORT=PATH, ... take the place
// of STAND_IN_EXIT, STAND_IN_WAIT, ... in a run of "install" or "export"
// (STAND_IN_PRINT_X_PACKAGE_INFO, a dash as an underscore).

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The run's subcommand in capitals, for the settings of one subcommand.
std::string subcommand;

// The value of STAND_IN_<name>_<subcommand>, else of STAND_IN_<name>.
const char* setting(const char* name) {
  std::string variable = std::string("STAND_IN_") + name;
  if (!subcommand.empty()) {
    if (const char* value = std::getenv((variable + "_" + subcommand).c_str()))
      return value;
  }
  return std::getenv(variable.c_str());
}

void write_pid_file(const std::string& path) {
#ifdef _WIN32
  long pid = static_cast<long>(GetCurrentProcessId());
#else
  long pid = static_cast<long>(getpid());
#endif
  // Written whole under another name first, so a reader never sees half.
  std::ofstream(path + ".pid.tmp") << pid << "\n";
  std::rename((path + ".pid.tmp").c_str(), (path + ".pid").c_str());
}

#ifdef _WIN32
int wait_for_signal(const std::string& path) {
  write_pid_file(path);
  Sleep(20000);
  return 96;
}
#else
int signals_fd = -1;
volatile sig_atomic_t first_signal = 0;

void note_signal(int signal_number) {
  char line[8];
  int length = 0;
  if (signal_number >= 10)
    line[length++] = static_cast<char>('0' + signal_number / 10);
  line[length++] = static_cast<char>('0' + signal_number % 10);
  line[length++] = '\n';
  ssize_t ignored = write(signals_fd, line, static_cast<size_t>(length));
  (void)ignored;
  if (first_signal == 0)
    first_signal = signal_number;
}

int wait_for_signal(const std::string& path) {
  signals_fd = open((path + ".signals").c_str(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  struct sigaction noting = {};
  noting.sa_handler = note_signal;
  sigemptyset(&noting.sa_mask);
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
    sigaction(signal_number, &noting, nullptr);
  write_pid_file(path);
  for (int i = 0; i < 200 && first_signal == 0; ++i)
    usleep(100 * 1000);
  if (first_signal == 0)
    return 96;
  usleep(300 * 1000);  // time for a second delivery to be noted
  if (const char* status = setting("CAUGHT"))
    return std::atoi(status);
  int signal_number = first_signal;
  signal(signal_number, SIG_DFL);
  raise(signal_number);
  return 95;
}
#endif

#ifndef _WIN32
const char* disposition(int signal_number) {
  struct sigaction current;
  sigaction(signal_number, nullptr, &current);
  if (current.sa_handler == SIG_IGN)
    return "ignored";
  if (current.sa_handler == SIG_DFL)
    return "default";
  return "handled";
}
#endif

#ifdef _WIN32
std::wstring wide(const std::string& utf8) {
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                 static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                      &text[0], size);
  return text;
}

// vcpkg reads the file through _wfopen_s, whose C runtime shares reading
// only: it cannot open a file that anyone holds open for writing (or
// without sharing reading). Opened so first, to find out.
bool opens_as_vcpkg_does(const std::string& path) {
  HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

// What vcpkg's metrics uploader stands for: alive, outside any job of
// its starter's, until the test ends it.
int upload_metrics(const std::string& path) {
  write_pid_file(path);
  Sleep(20000);
  return 0;
}

void start_detached_uploader(const std::string& path) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_BREAKAWAY_OK | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                          sizeof limits);
  AssignProcessToJobObject(job, GetCurrentProcess());

  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command_line =
      L"vcpkg.exe z-upload-metrics \"" + wide(path) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(self, &command_line[0], nullptr, nullptr, FALSE,
                     CREATE_NEW_CONSOLE | CREATE_NO_WINDOW |
                         CREATE_BREAKAWAY_FROM_JOB,
                     nullptr, nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    std::ofstream(path + ".error") << "CreateProcessW failed with "
                                   << GetLastError() << "\n";
  }
}
#endif

// Appends the lines of the response file `path`, and records where it was.
bool expand_response_file(const std::string& path,
                          std::vector<std::string>* arguments) {
#ifdef _WIN32
  if (!opens_as_vcpkg_does(path))
    return false;
#endif
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  const char kBlanks[] = " \t\r\n\v\f";
  std::string line;
  while (std::getline(in, line)) {
    size_t first = line.find_first_not_of(kBlanks);
    if (first != std::string::npos)
      arguments->push_back(
          line.substr(first, line.find_last_not_of(kBlanks) - first + 1));
  }

  if (const char* response = setting("RESPONSE")) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
      return false;
    std::ofstream(response, std::ios::binary)
        << path << "\n" << std::oct << (status.st_mode & 0777) << "\n";
  }
  return true;
}

// Appends the arguments to the file of every run; false when that fails.
bool note_run(const char* path, const std::vector<std::string>& arguments) {
  std::FILE* file = std::fopen(path, "ab");
  if (!file)
    return false;
  for (const std::string& argument : arguments)
    std::fwrite(argument.c_str(), 1, argument.size() + 1, file);
  std::fputc('\n', file);
  return std::fclose(file) == 0;
}

std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What x-package-info prints of the installed packages `known` for the
// package arguments among `arguments` (its options are passed over).
std::string package_info(const char* known,
                         const std::vector<std::string>& arguments) {
  nlohmann::json installed = nlohmann::json::parse(file_text(known));
  nlohmann::json results = nlohmann::json::object();
  for (const std::string& argument : arguments) {
    if (argument.rfind("--", 0) != 0 && installed.contains(argument))
      results[argument] = installed[argument];
  }
  return nlohmann::json{{"results", results}}.dump(2) + "\n";
}

int stand_in(const std::vector<std::string>& argv) {
  if (argv.size() > 1) {
    for (char c : argv[1])
      subcommand.push_back(c == '-' ? '_'
                                    : static_cast<char>(std::toupper(
                                          static_cast<unsigned char>(c))));
  }
  std::vector<std::string> arguments;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& argument = argv[i];
    if (argument.empty() || argument[0] != '@')
      arguments.push_back(argument);
    else if (!expand_response_file(argument.substr(1), &arguments))
      return 97;
  }

  if (const char* runs = setting("RUNS")) {
    if (!note_run(runs, arguments))
      return 99;
  }
  if (const char* record = setting("RECORD")) {
    std::FILE* file = std::fopen(record, "wb");
    if (!file)
      return 99;
    for (const std::string& argument : arguments)
      std::fwrite(argument.c_str(), 1, argument.size() + 1, file);
    if (std::fclose(file) != 0)
      return 99;
  }

  if (const char* folder = setting("MAKE")) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    std::ofstream(std::filesystem::u8path(folder) / "report.txt",
                  std::ios::binary)
        << "kept\n";
  }
#ifndef _WIN32
  if (const char* linger = setting("LINGER")) {
    std::fflush(stdout);
    if (fork() == 0) {
      // Only standard output is held, not what the test waits on.
      int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDERR_FILENO);
      write_pid_file(linger);
      sleep(20);
      std::ofstream done(std::string(linger) + ".done");
      _exit(0);
    }
  }
#endif
  if (const char* create = setting("CREATE")) {
    std::string paths = create;
    for (size_t start = 0; start <= paths.size();) {
      size_t end = std::min(paths.find('|', start), paths.size());
      std::ofstream archive(paths.substr(start, end - start),
                            std::ios::binary);
      start = end + 1;
    }
  }
  if (const char* print = setting("PRINT"))
    std::fputs(file_text(print).c_str(), stdout);  // text, no NUL
  else if (const char* installed = setting("INSTALLED"))
    std::fputs(package_info(installed, arguments).c_str(), stdout);
  else
    std::printf("stand-in vcpkg: %d arguments\n",
                static_cast<int>(argv.size()) - 1);
#ifndef _WIN32
  if (setting("SIGNALS")) {
    std::printf("SIGINT %s, SIGQUIT %s, SIGPIPE %s\n", disposition(SIGINT),
                disposition(SIGQUIT), disposition(SIGPIPE));
    std::printf("SIGHUP %s, SIGTERM %s, SIGXFSZ %s, SIGCHLD %s\n",
                disposition(SIGHUP), disposition(SIGTERM),
                disposition(SIGXFSZ), disposition(SIGCHLD));
  }
  std::fflush(stdout);

  if (setting("INTERRUPT")) {
    kill(0, SIGINT);
    sleep(10);  // not reached when SIGINT has its default action
    return 98;
  }
#endif
  std::fflush(stdout);
#ifdef _WIN32
  if (const char* detach = setting("DETACH"))
    start_detached_uploader(detach);
#endif
  if (const char* wait = setting("WAIT"))
    return wait_for_signal(wait);
  if (const char* signal_number = setting("SIGNAL")) {
    std::signal(std::atoi(signal_number), SIG_DFL);
    std::raise(std::atoi(signal_number));
  }
  const char* status = setting("EXIT");
  return status ? std::atoi(status) : 0;
}

}  // namespace

#ifdef _WIN32
// vcpkg takes its arguments as the C runtime splits the wide command
// line, and works in UTF-8; so does this.
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // "\n" as it is, as tolvex writes
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0,
                                   nullptr, nullptr);
    std::string argument(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, &argument[0], size, nullptr,
                        nullptr);
    argument.resize(argument.size() - 1);
    arguments.push_back(argument);
  }
  if (arguments.size() == 3 && arguments[1] == "z-upload-metrics")
    return upload_metrics(arguments[2]);
  return stand_in(arguments);
}
#else
int main(int argc, char** argv) {
  return stand_in(std::vector<std::string>(argv, argv + argc));
}
#endif
