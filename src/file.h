#ifndef TOLVEX_FILE_H_
#define TOLVEX_FILE_H_

#include <cstddef>
#include <string>

// The files tolvex reads and writes, each defined once per platform
// (file-posix.cc, file-win32.cc). Paths are UTF-8 text, as on the command
// line; bytes pass unchanged, with no line-end translation. Each function
// returns "" when it worked, otherwise the system's reason.

// Reads the whole file at `path` into `bytes`; a Ctrl-Z byte is a byte
// like any other. A directory is refused, and so is a file of more than
// `limit` bytes (`too_large` is then set), before it is all in memory.
std::string read_whole_file(const std::string& path, size_t limit,
                            std::string* bytes, bool* too_large);

// The same for standard input, read to its end (a pipe until its writer
// closes it), bytes unchanged, with the same `limit`: a stream that never
// ends is refused once it has gone past it.
std::string read_standard_input(size_t limit, std::string* bytes,
                                bool* too_large);

// Creates `path` exclusively and writes `bytes` to it. When anything of
// that name exists, a dangling symbolic link included, nothing is written
// and `existed` is set, so a link can never redirect the write. A file
// that could not be written whole is removed again.
std::string write_new_file(const std::string& path, const std::string& bytes,
                           bool* existed);

// Writes `bytes` to `path` whole or not at all: into a new file beside
// it ("PATH.tolvex-..."), which then takes the name over, replacing what
// was there, so that a reader sees the old file or the new one, never
// half of one (a link of that name is replaced, not followed). A file
// that could not be written whole is removed again.
std::string replace_file(const std::string& path, const std::string& bytes);

// A new file that only this user can read, in a folder of this user's own
// in the system's temporary directory (made, or refused when someone else
// could reach into it), holding `bytes`, written whole or removed again;
// leftovers of killed runs in that folder, and nothing outside it, are
// swept first. It also stays
// open in `descriptor`: on POSIX read-write, positioned at its start and
// close-on-exec, so that it can be passed on once its name is removed; on
// Windows read-only and without leave to delete, so that the stale-file
// sweep of another tolvex cannot remove it while it is in use (close it
// before removing the file).
struct PrivateFile {
  std::string path;
  int descriptor = -1;
};
std::string write_private_temp_file(const std::string& bytes,
                                    PrivateFile* file);

// Removes the name `path`; a name that is already gone is no error.
void remove_file(const std::string& path);

// Whether a path such as "D:/export" names drive D: on this system (on
// Windows), rather than a folder "D:" of the working directory.
bool drive_letters_name_drives();

#endif  // TOLVEX_FILE_H_
