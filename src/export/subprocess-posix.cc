#include "export/subprocess.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "export/response_file.h"
#include "export/temp_file.h"
#include "export/wait_relaying-posix.h"

extern char** environ;

namespace {

// A response file made for a run: passed as /dev/fd/N, an open
// descriptor whose name is already gone, so that nothing is left behind
// however the run ends, SIGKILL included. Where /dev/fd cannot reopen it,
// by name, removed once the program has ended.
struct ResponseFile {
  int descriptor = -1;
  std::string path;      // set while the file still has its name
  std::string argument;  // "@/dev/fd/N" or "@PATH"
  // While a file has its name, the signals that would end this process
  // before it could remove the file are held back (see stop_signals);
  // this is the signal mask from before.
  bool holding_signals = false;
  sigset_t mask_before;
};

void discard(ResponseFile* response) {
  if (response->descriptor >= 0)
    close(response->descriptor);
  if (!response->path.empty())
    remove_temp_file(response->path);
  if (response->holding_signals)
    sigprocmask(SIG_SETMASK, &response->mask_before, nullptr);
  *response = ResponseFile();
}

bool reopens_as(const std::string& name, int descriptor) {
  struct stat by_name, open_file;
  return stat(name.c_str(), &by_name) == 0 &&
         fstat(descriptor, &open_file) == 0 &&
         by_name.st_dev == open_file.st_dev &&
         by_name.st_ino == open_file.st_ino;
}

std::string make_response_file(const Command& command,
                               ResponseFile* response) {
  std::string refusal =
      response_file_refusal(command.operands, command.options.size());
  if (!refusal.empty())
    return refusal;
  // From the moment the file exists until it is removed again, a signal
  // must not end this process with the file left behind.
  sigset_t stopping = stop_signals();
  sigprocmask(SIG_BLOCK, &stopping, &response->mask_before);
  response->holding_signals = true;
  std::string error = create_private_temp_file(
      response_file_text(command.operands), &response->path,
      &response->descriptor);
  if (!error.empty()) {
    discard(response);
    return "cannot write a response file: " + error;
  }

  std::string by_descriptor =
      "/dev/fd/" + std::to_string(response->descriptor);
  if (reopens_as(by_descriptor, response->descriptor)) {
    remove_temp_file(response->path);
    response->path.clear();
    response->argument = "@" + by_descriptor;
    response->holding_signals = false;
    sigprocmask(SIG_SETMASK, &response->mask_before, nullptr);
  } else {
    response->argument = "@" + response->path;
  }
  return "";
}

// Linux counts the arguments and the environment, each string with its
// NUL and its pointer, against a quarter of the stack limit, at most
// 6 MiB, and refuses any one string over 128 KiB. Half of that is taken
// as the line: a response file made without need costs a little time,
// one found missing after the announcement costs a refusal.
bool fits_command_line(const std::vector<std::string>& argv) {
  const size_t kLongestArgument = 128 * 1024;
  const size_t kMostSpace = 6 * 1024 * 1024;
  long system_limit = sysconf(_SC_ARG_MAX);
  size_t limit = system_limit > 0 ? static_cast<size_t>(system_limit)
                                  : kLongestArgument;
  limit = std::min(limit, kMostSpace);

  size_t size = 0;
  for (const std::string& argument : argv) {
    if (argument.size() + 1 > kLongestArgument)
      return false;
    size += argument.size() + 1 + sizeof(char*);
  }
  for (char** variable = environ; *variable != nullptr; ++variable)
    size += strlen(*variable) + 1 + sizeof(char*);
  return size <= limit / 2;
}

// As execvp searches: the directories of PATH in order, an empty one
// meaning the working directory, the system's default path when PATH is
// unset. A directory or a file without execute permission is passed
// over, the latter remembered for the message. Done here rather than by
// execvp so that "not found" (127) and "cannot be started" (126) stay
// apart, and a file it cannot run is never handed to a shell.
bool find_program(const std::string& program, std::string* found,
                  LaunchResult* failed) {
  std::string path;
  if (const char* variable = getenv("PATH")) {
    path = variable;
  } else {
    size_t size = confstr(_CS_PATH, nullptr, 0);
    path.resize(size > 0 ? size : 1);
    confstr(_CS_PATH, &path[0], path.size());
    path.resize(strlen(path.c_str()));
  }

  std::string not_executable;
  for (size_t start = 0; start <= path.size();) {
    size_t end = std::min(path.find(':', start), path.size());
    std::string directory = path.substr(start, end - start);
    start = end + 1;
    std::string candidate =
        (directory.empty() ? "." : directory) + "/" + program;
    struct stat status;
    if (stat(candidate.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
      continue;
    if (access(candidate.c_str(), X_OK) == 0) {
      *found = candidate;
      return true;
    }
    if (not_executable.empty())
      not_executable = candidate;
  }
  if (not_executable.empty()) {
    failed->status = 127;
    failed->error = "cannot run " + program + ": " + program +
                    " was not found in the directories of PATH";
  } else {
    failed->status = 126;
    failed->error = "cannot run " + program + ": " + not_executable + ": " +
                    strerror(EACCES);
  }
  return false;
}

LaunchResult cannot_start(const Command& command, const std::string& found,
                          int error) {
  std::string reason = strerror(error);
  // The file exists, so a missing file is what it needs to start: the
  // interpreter its "#!" line names, or its program loader.
  if (error == ENOENT)
    reason = "its interpreter (the \"#!\" line) or program loader was not "
             "found";
  else if (error == ENOEXEC)
    reason = "it is not in a format this system can run";
  LaunchResult result;
  result.status = 126;
  result.error = "cannot run " + command.program + ": " + found + ": " +
                 reason;
  return result;
}

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings)
    pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Returns only when the exec failed, with its errno. SIGPIPE is ignored
// only so that a closed standard output is reported; the program gets the
// default action, as a shell would give it.
int exec(const std::string& found, const std::vector<std::string>& argv) {
  signal(SIGPIPE, SIG_DFL);
  execve(found.c_str(), c_strings(argv).data(), environ);
  int error = errno;
  signal(SIGPIPE, SIG_IGN);
  return error;
}

// The program and its options: what comes before the operands or the
// response file that stands for them.
std::vector<std::string> leading_argv(const Command& command) {
  std::vector<std::string> argv = {command.program};
  argv.insert(argv.end(), command.options.begin(), command.options.end());
  return argv;
}

std::vector<std::string> response_argv(const Command& command,
                                       const ResponseFile& response) {
  std::vector<std::string> argv = leading_argv(command);
  argv.push_back(response.argument);
  return argv;
}

// The program as a child, the response file removed once it has ended,
// and this process then ends as it did.
LaunchResult wait_for_response_run(const Command& command,
                                   const std::string& found,
                                   ResponseFile* response) {
  int wait_status = 0;
  int error = wait_relaying(
      found, c_strings(response_argv(command, *response)).data(),
      response->mask_before, &wait_status);
  discard(response);  // a stop signal held back takes effect here
  if (error == EINTR) {
    LaunchResult stopped;
    stopped.status = 1;
    stopped.error = "stopped before " + command.program + " started";
    return stopped;
  }
  if (error != 0)
    return cannot_start(command, found, error);
  LaunchResult result;
  result.status = end_as(command.program, wait_status);
  return result;
}

}  // namespace

LaunchResult run_command(const Command& command,
                         const std::function<bool()>& announce) {
  std::vector<std::string> argv = leading_argv(command);
  argv.insert(argv.end(), command.operands.begin(), command.operands.end());

  // Whatever can refuse the run does so before the announcement.
  LaunchResult result;
  result.status = 1;
  ResponseFile response;
  if (!fits_command_line(argv)) {
    result.error = make_response_file(command, &response);
    if (!result.error.empty())
      return result;
  }
  if (!announce()) {
    discard(&response);
    return result;
  }

  std::string found;
  if (!find_program(command.program, &found, &result)) {
    discard(&response);
    return result;
  }
  // A response file that must keep its name until the program has ended
  // needs this process to stay; it is used even if the whole list might
  // have fitted, since the name could not be removed after an exec.
  if (!response.path.empty())
    return wait_for_response_run(command, found, &response);

  int error = exec(found, argv);
  if (error == E2BIG) {
    if (response.descriptor < 0) {
      result.error = make_response_file(command, &response);
      if (!result.error.empty())
        return result;
      if (!response.path.empty())
        return wait_for_response_run(command, found, &response);
    }
    fcntl(response.descriptor, F_SETFD, 0);
    error = exec(found, response_argv(command, response));
  }
  discard(&response);
  return cannot_start(command, found, error);
}
