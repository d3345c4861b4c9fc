#include "run_program.h"

#include <windows.h>

#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <sstream>

#include "export/windows_command_line.h"
#include "windows_text.h"

namespace {

// The tests' own text is valid UTF-8; anything else is a fault in a test.
std::wstring wide(const std::string& utf8) {
  std::wstring text;
  if (!to_utf16(utf8, &text))
    std::abort();
  return text;
}

std::wstring upper_name(const std::wstring& entry) {
  std::wstring name = entry.substr(0, entry.find(L'=', 1));
  for (wchar_t& c : name)
    c = static_cast<wchar_t>(std::towupper(c));
  return name;
}

// This process's environment (Windows and Wine need some of it to start a
// program at all) with the run's variables put in place of their names.
std::wstring environment_block(const std::vector<std::string>& variables) {
  std::vector<std::wstring> entries;
  for (const std::string& variable : variables)
    entries.push_back(wide(variable));

  std::wstring block;
  wchar_t* inherited = GetEnvironmentStringsW();
  for (const wchar_t* entry = inherited; *entry; entry += wcslen(entry) + 1) {
    bool replaced = false;
    for (const std::wstring& own : entries)
      replaced = replaced || upper_name(own) == upper_name(entry);
    if (!replaced)
      block += std::wstring(entry) + L'\0';
  }
  FreeEnvironmentStringsW(inherited);
  for (const std::wstring& own : entries)
    block += own + L'\0';
  block += L'\0';
  return block;
}

std::wstring temp_file_name() {
  wchar_t directory[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, directory);
  GetTempFileNameW(directory, L"tvx", 0, name);
  return name;
}

HANDLE inheritable(const std::wstring& name, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
  return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &security, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string read_and_remove(const std::wstring& name) {
  std::string content;
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    content.append(buffer, read);
  CloseHandle(file);
  DeleteFileW(name.c_str());
  return content;
}

// What a thread writes into a program's standard input, and where.
struct PendingInput {
  HANDLE pipe;
  std::string bytes;
};

// Writes all of the input, or as much as the program reads before it
// ends, and closes the pipe.
DWORD WINAPI write_input(void* parameter) {
  PendingInput* input = static_cast<PendingInput*>(parameter);
  size_t done = 0;
  DWORD written = 0;
  while (done < input->bytes.size() &&
         WriteFile(input->pipe, input->bytes.data() + done,
                   static_cast<DWORD>(input->bytes.size() - done), &written,
                   nullptr))
    done += written;
  CloseHandle(input->pipe);
  delete input;
  return 0;
}

}  // namespace

StartedProgram start_program(const ProgramRun& run) {
  if (run.output == Output::kFull || run.remove_directory ||
      run.file_size_limit >= 0 || run.hide_dev_fd || run.terminal ||
      run.input_non_blocking)
    std::abort();  // POSIX-only conditions; the tests skip them here

  StartedProgram started;
  started.out_name = temp_file_name();
  started.err_name = temp_file_name();
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  HANDLE input_writer = nullptr;
  if (run.input) {
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    CreatePipe(&startup.hStdInput, &input_writer, &security, 0);
    SetHandleInformation(input_writer, HANDLE_FLAG_INHERIT, 0);
  } else {
    startup.hStdInput = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  }
  startup.hStdError =
      inheritable(started.err_name, GENERIC_WRITE, CREATE_ALWAYS);
  if (run.output == Output::kClosedPipe || run.output_pipe) {
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE reader = nullptr;
    CreatePipe(&reader, &startup.hStdOutput, &security, 0);
    if (run.output_pipe) {
      SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
      started.out_pipe = reader;
    } else {
      CloseHandle(reader);
    }
  } else if (run.output == Output::kDiscarded) {
    startup.hStdOutput = inheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
  } else {
    startup.hStdOutput =
        inheritable(started.out_name, GENERIC_WRITE, CREATE_ALWAYS);
  }

  std::wstring command_line = wide(windows_command_line(run.argv));
  std::wstring environment = environment_block(run.environment);
  std::wstring directory = wide(run.directory);
  PROCESS_INFORMATION process = {};
  BOOL ok = CreateProcessW(
      wide(run.argv[0]).c_str(), &command_line[0], nullptr, nullptr, TRUE,
      CREATE_UNICODE_ENVIRONMENT, &environment[0], directory.c_str(), &startup,
      &process);
  // Read before anything else can overwrite it.
  DWORD error = ok ? 0 : GetLastError();
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  if (input_writer != nullptr)
    started.input_thread = CreateThread(
        nullptr, 0, write_input, new PendingInput{input_writer, *run.input},
        0, nullptr);
  if (ok) {
    CloseHandle(process.hThread);
    started.process = process.hProcess;
    started.id = static_cast<long>(process.dwProcessId);
  } else {
    started.id = -static_cast<long>(error);
  }
  return started;
}

ProgramResult finish_program(StartedProgram* started) {
  ProgramResult result;
  if (started->out_pipe != nullptr) {
    HANDLE reader = static_cast<HANDLE>(started->out_pipe);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(reader, buffer, sizeof buffer, &read, nullptr) && read > 0)
      result.out.append(buffer, read);
    CloseHandle(reader);
    started->out_pipe = nullptr;
  }
  if (started->process != nullptr) {
    HANDLE process = static_cast<HANDLE>(started->process);
    WaitForSingleObject(process, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(process, &exit_code);
    CloseHandle(process);
    started->process = nullptr;
    result.exit_status = static_cast<int>(exit_code);
  }
  if (started->input_thread != nullptr) {
    WaitForSingleObject(static_cast<HANDLE>(started->input_thread), INFINITE);
    CloseHandle(static_cast<HANDLE>(started->input_thread));
    started->input_thread = nullptr;
  }
  result.out += read_and_remove(started->out_name);
  result.err = read_and_remove(started->err_name);
  if (started->id < 0)
    result.err = "harness: CreateProcess failed with " +
                 std::to_string(-started->id);
  return result;
}

void type_on_terminal(const StartedProgram&, const std::string&) {
  std::abort();  // POSIX only
}

void kill_program(const StartedProgram& started) {
  if (started.process != nullptr)
    TerminateProcess(static_cast<HANDLE>(started.process), 137);
}

ProgramResult run_program(const ProgramRun& run) {
  StartedProgram started = start_program(run);
  return finish_program(&started);
}

bool process_ends_within(long id, int milliseconds) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (process == nullptr)
    return true;
  bool ended = WaitForSingleObject(process, static_cast<DWORD>(milliseconds)) ==
               WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

bool can_hide_dev_fd() {
  return false;  // a POSIX condition
}
