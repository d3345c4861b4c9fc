#ifndef TOLVEX_TESTS_SUPPORT_RUN_PROGRAM_H_
#define TOLVEX_TESTS_SUPPORT_RUN_PROGRAM_H_

#include <optional>
#include <string>
#include <vector>

// Where the program's standard output goes.
enum class Output {
  kCaptured,    // a pipe read by the test
  kFull,        // /dev/full: every write fails with "no space"
  kClosedPipe,  // a pipe whose reading end is already closed
  kDiscarded,   // the null device, for a program the test does not wait on
  kClosed,      // POSIX: no standard output at all, as after ">&-"
  // POSIX: a pipe left non-blocking (as Node and some CI runners leave
  // it) whose reader is slow: the test reads nothing for half a second.
  kNonBlocking,
  kFile,        // POSIX: the file `output_file`, created or emptied
};

struct ProgramRun {
  std::vector<std::string> argv;         // program path first
  std::vector<std::string> environment;  // "NAME=value", the whole of it
  std::string directory;                 // working directory
  Output output = Output::kCaptured;
  bool remove_directory = false;  // start in a directory removed just before
  long file_size_limit = -1;      // bytes, with SIGXFSZ ignored; -1: none
  // With file_size_limit: SIGXFSZ keeps its default action instead, as
  // "ulimit -f" leaves it.
  bool file_size_signal = false;
  long stack_limit = -1;  // bytes; a quarter of it bounds the arguments
  // In a mount namespace of its own where an empty file system covers
  // its /proc/PID/fd, so that /dev/fd reopens nothing. Needs root
  // (can_hide_dev_fd); the run ends with kNoNamespace otherwise.
  bool hide_dev_fd = false;
  // POSIX: in a session of its own whose controlling terminal is a new
  // pseudo-terminal, on which it is the foreground group and which is its
  // standard input; the test can then type keys as a user would.
  bool terminal = false;
  // POSIX: standard input or standard error closed, as after "<&-" or
  // "2>&-" (err then stays empty).
  bool stdin_closed = false;
  bool stderr_closed = false;
  // Standard input is a pipe that the test fills with these bytes and
  // then closes (at once when there are none); otherwise the null device.
  // The program may end before it has read them all.
  std::optional<std::string> input;
  // POSIX: that pipe left non-blocking, as whoever shares it may leave
  // it. Half the bytes are written at once and the rest only once the
  // program has read those, so that it finds the pipe empty in between.
  bool input_non_blocking = false;
  // POSIX: signals ignored from the start, as nohup leaves SIGHUP and
  // "cmd &" in sh leaves SIGINT and SIGQUIT.
  std::vector<int> ignored_signals;
  // POSIX: core dumps allowed, of any size; otherwise none are made.
  bool core_dumps = false;
  // POSIX: the file mode creation mask it starts with, as "umask 777"
  // sets it; -1 keeps this process's.
  int umask = -1;
  // POSIX: the most descriptors it may open, as "ulimit -n" sets it; -1
  // keeps this process's.
  long open_files_limit = -1;
  // POSIX: a file's mode bits bind it even when it runs as root: root's
  // leave to read and write any file (CAP_DAC_OVERRIDE and
  // CAP_DAC_READ_SEARCH) is dropped for it and everything it starts, so
  // that a file of mode 000 is as unreadable to it as to any user.
  bool modes_bind_root = false;
  std::string output_file;  // for Output::kFile
  // Windows: standard output is a pipe that only finish_program reads, so
  // that a long write waits for the test (on POSIX the captured output
  // always is such a pipe).
  bool output_pipe = false;
};

const int kNoNamespace = 205;

struct ProgramResult {
  int exit_status = -1;  // -1 when a signal ended the program
  int signal = 0;
  bool core_dumped = false;  // POSIX: the signal left a core dump
  std::string out;
  std::string err;
};

// A program started and not yet waited for.
struct StartedProgram {
  long id = 0;  // its process id
  int out_fd = -1, err_fd = -1;    // POSIX: the reading ends of its pipes
  int terminal_fd = -1;            // POSIX: the terminal's master side
  int in_fd = -1;                  // POSIX: the writing end of `input`
  std::string input;               // POSIX: what is still to be written
  void* input_thread = nullptr;    // Windows: the thread writing `input`
  void* process = nullptr;         // Windows: its process handle
  std::wstring out_name, err_name;  // Windows: the files it writes to
  void* out_pipe = nullptr;  // Windows: the reading end of output_pipe
};

// Starts the program in a process group of its own (so a test may send
// the group terminal signals).
StartedProgram start_program(const ProgramRun& run);

// Reads what it printed until it ends, and waits for it.
ProgramResult finish_program(StartedProgram* started);

// Types `keys` on the program's terminal (ProgramRun::terminal); Ctrl-C
// is "\x03".
void type_on_terminal(const StartedProgram& started, const std::string& keys);

// Ends the program at once, by SIGKILL or TerminateProcess: the program
// alone, not what it started.
void kill_program(const StartedProgram& started);

ProgramResult run_program(const ProgramRun& run);

// Whether runs with ProgramRun::hide_dev_fd can be made here (POSIX, as
// root); found out once, by a child that tries.
bool can_hide_dev_fd();

// Whether the process `id`, which need not be a child of this one, has
// ended or ends within `milliseconds`.
bool process_ends_within(long id, int milliseconds);

#endif  // TOLVEX_TESTS_SUPPORT_RUN_PROGRAM_H_
