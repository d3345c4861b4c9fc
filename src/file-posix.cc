#include "file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "posix_streams.h"

namespace {

// Moves a descriptor just opened by this process above 0, 1 and 2 (as
// gnulib's "safer" functions do). With a standard stream closed, open()
// gives its number to the file, and whatever is then written to that
// stream (the announcement, a warning) would land in the file, or vcpkg
// would get the file as that stream. Returns the descriptor to use, or
// -1 with errno set; a low one given is closed either way. A limit of
// open files ("ulimit -n 3") that leaves no number above them makes
// fcntl say EINVAL, a bad argument of this code's; it is the limit, and
// is said as such.
int above_standard_streams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO)
    return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  int error = moved < 0 && errno == EINVAL ? EMFILE : errno;
  close(fd);
  errno = error;
  return moved;
}

// mkstemp's mode 0600 is taken less the umask's bits: under "umask 777"
// the file would be 000, which vcpkg, run by this same user, cannot
// read. Sets 0600 whatever the umask. Returns `fd`, or -1 with errno set,
// `fd` then closed.
int readable_by_owner(int fd) {
  if (fchmod(fd, S_IRUSR | S_IWUSR) == 0)
    return fd;
  int error = errno;
  close(fd);
  errno = error;
  return -1;
}

// `fd` was just created under `path` by this process, and moved above
// the standard streams: writes `bytes` to it, and on failure closes it
// and removes the name, so that no half file is ever left as if it were
// whole. `keep_open` leaves the descriptor open at offset 0.
std::string fill_new_file(int fd, const std::string& path,
                          const std::string& bytes, bool keep_open) {
  int error = write_all(fd, bytes);
  if (error == 0 && keep_open && lseek(fd, 0, SEEK_SET) != 0)
    error = errno;
  if (error == 0 && keep_open)
    return "";
  if (close(fd) != 0 && error == 0)
    error = errno;
  if (error == 0)
    return "";
  unlink(path.c_str());
  return strerror(error);
}

// Reads `fd` to its end into `bytes`, `limit` bytes at most. Returns 0
// or the errno of the failure, `bytes` then emptied. The pieces are read
// into the heap (not the stack, which "ulimit -s" may make small), left
// uninitialised, so that a short file costs no more than its own pages:
// growing the string to read into it would fill each piece with zeros.
int read_to_end(int fd, size_t limit, std::string* bytes, bool* too_large) {
  const size_t kPiece = 65536;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  int error = 0;
  while (error == 0) {
    ssize_t n = read(fd, piece.get(), kPiece);
    if (n > 0) {
      bytes->append(piece.get(), static_cast<size_t>(n));
      if (bytes->size() > limit) {
        *too_large = true;
        error = EFBIG;
      }
    } else if (n == 0) {
      break;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A standard input left non-blocking by whoever shares it: the
      // rest is read once it comes, as write_all waits for room.
      struct pollfd data = {fd, POLLIN, 0};
      if (poll(&data, 1, -1) < 0 && errno != EINTR)
        error = errno;
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  if (error != 0)
    bytes->clear();
  return error;
}

// A response file's name is "tolvex-PID-XXXXXX": the process id of the
// tolvex that made it, and mkstemp's six letters or digits. It is made in
// a folder of this user's own, "tolvex-UID" in the temporary directory,
// so that no file of the user's, of whatever name, is ever swept.
const char kTempPrefix[] = "tolvex-";

bool is_temp_file_name(const std::string& name) {
  const size_t prefix = sizeof kTempPrefix - 1;
  size_t dash = name.find('-', prefix);
  if (name.compare(0, prefix, kTempPrefix) != 0 || dash == prefix ||
      dash == std::string::npos || name.size() != dash + 7)
    return false;
  for (size_t i = prefix; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (i < dash ? !digit : i > dash && !digit && !letter)
      return false;
  }
  return true;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name `path` still leads to the open file `fd`.
bool still_named(const std::string& path, int fd) {
  struct stat by_name, open_file;
  return lstat(path.c_str(), &by_name) == 0 && fstat(fd, &open_file) == 0 &&
         same_file(by_name, open_file);
}

// Takes a write lock on the whole of `fd` without waiting; 0 or errno.
int lock_whole_file(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_SETLK, &lock) == 0 ? 0 : errno;
}

bool is_lock_conflict(int error) {
  return error == EAGAIN || error == EACCES;
}

// A tolvex killed outright (SIGKILL, a CI timeout) cannot remove a
// response file that had to keep its name. Every tolvex holds a lock on
// its own file from before it is written until its name is removed, and
// the system drops a process's locks however it ends; so a file of that
// name that can be locked is one whose owner is gone, and one in use
// refuses. Only regular files of this user are looked at, by their own
// name (a link is not followed), and none of this process's, for whose
// locks its own would not wait. No process id is trusted otherwise: one
// given to another process since, or one of another PID namespace
// sharing the directory, would mislead.
void remove_orphaned_files(const std::string& directory) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr)
    return;
  const std::string own = kTempPrefix + std::to_string(getpid()) + "-";
  while (const struct dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (!is_temp_file_name(name) || name.compare(0, own.size(), own) == 0)
      continue;
    const std::string path = directory + "/" + name;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid())
      continue;
    int fd = open(path.c_str(),
                  O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
      continue;
    if (lock_whole_file(fd) == 0 && still_named(path, fd))
      unlink(path.c_str());
    close(fd);
  }
  closedir(listing);
}

// Makes or finds this user's own folder for response files in the
// temporary directory `directory`: "tolvex-UID", a real folder (not a
// link), this user's, that no other user can open (mode 0700, whatever
// the umask). The temporary directory is shared: a folder of that name
// that another user made, or opened to others, would let them swap a
// response file, so it is refused, never used or changed. Returns "" and
// sets `folder`, or why not.
std::string own_temp_folder(const std::string& directory,
                            std::string* folder) {
  *folder = directory + "/" + kTempPrefix + std::to_string(geteuid());
  const bool made = mkdir(folder->c_str(), 0700) == 0;
  if (!made && errno != EEXIST)
    return *folder + ": " + strerror(errno);
  // Only this user can change the mode of a folder it just made; the
  // umask may have taken bits from it.
  if (made && chmod(folder->c_str(), 0700) != 0)
    return *folder + ": " + strerror(errno);
  struct stat status;
  if (lstat(folder->c_str(), &status) != 0)
    return *folder + ": " + strerror(errno);
  std::string what;
  char mode[8];
  snprintf(mode, sizeof mode, "%04o",
           static_cast<unsigned>(status.st_mode & 07777));
  if (S_ISLNK(status.st_mode))
    what = "a link";
  else if (!S_ISDIR(status.st_mode))
    what = "no folder";
  else if (status.st_uid != geteuid())
    what = "another user's";
  else if ((status.st_mode & 077) != 0)
    what = std::string("open to other users (mode ") + mode + ")";
  if (what.empty())
    return "";
  return *folder + " is " + what + ", not a folder of this user's own that "
         "only this user can open (mode 0700); remove it, or set TMPDIR to "
         "another directory";
}

// Creates a new file "tolvex-PID-XXXXXX" in `directory`, mode 0600, above
// the standard streams and locked (where the file system has locks) for
// as long as it is open. A sweep that takes the file between its making
// and its lock removes it; another is made then. Returns the descriptor
// and sets `path`, or -1 with the reason in `error`.
int make_locked_temp_file(const std::string& directory, std::string* path,
                          std::string* error) {
  for (int attempt = 0;; ++attempt) {
    *path = directory + "/" + kTempPrefix + std::to_string(getpid()) +
            "-XXXXXX";
    // mkstemp creates the file exclusively; its mode is made 0600 below.
    int fd = mkostemp(&(*path)[0], O_CLOEXEC);
    if (fd >= 0 && ((fd = above_standard_streams(fd)) < 0 ||
                    (fd = readable_by_owner(fd)) < 0)) {
      int lost = errno;
      unlink(path->c_str());
      errno = lost;
    }
    if (fd < 0) {
      *error = *path + ": " + strerror(errno);
      return -1;
    }
    int locked = lock_whole_file(fd);
    const bool ours = still_named(*path, fd);
    if (!is_lock_conflict(locked) && ours)
      return fd;
    close(fd);
    if (ours)
      unlink(path->c_str());
    if (attempt == 100) {
      *error = *path + ": " + strerror(locked != 0 ? locked : ENOENT);
      return -1;
    }
  }
}

}  // namespace

std::string read_whole_file(const std::string& path, size_t limit,
                            std::string* bytes, bool* too_large) {
  bytes->clear();
  *too_large = false;
  int fd = above_standard_streams(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd < 0)
    return strerror(errno);
  struct stat status;
  int error = 0;
  if (fstat(fd, &status) != 0)
    error = errno;
  else if (S_ISDIR(status.st_mode))
    error = EISDIR;
  if (error == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    bytes->reserve(std::min(static_cast<size_t>(status.st_size), limit) + 1);
  if (error == 0)
    error = read_to_end(fd, limit, bytes, too_large);
  close(fd);
  return error == 0 ? "" : strerror(error);
}

std::string read_standard_input(size_t limit, std::string* bytes,
                                bool* too_large) {
  bytes->clear();
  *too_large = false;
  int error = read_to_end(STDIN_FILENO, limit, bytes, too_large);
  return error == 0 ? "" : strerror(error);
}

std::string write_new_file(const std::string& path, const std::string& bytes,
                           bool* existed) {
  // O_EXCL fails on any name that exists, a dangling link included.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  *existed = fd < 0 && errno == EEXIST;
  if (fd < 0)
    return strerror(errno);
  fd = above_standard_streams(fd);
  if (fd < 0) {
    int error = errno;
    unlink(path.c_str());
    return strerror(error);
  }
  return fill_new_file(fd, path, bytes, false);
}

std::string replace_file(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tolvex-XXXXXX";
  int fd = above_standard_streams(mkostemp(&temp[0], O_CLOEXEC));
  if (fd < 0)
    return strerror(errno);
  // mkstemp makes it for its owner alone; the file it replaces is an
  // ordinary one, made as the user's umask has it.
  mode_t mask = umask(0);
  umask(mask);
  int error = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  if (error == 0)
    error = write_all(fd, bytes);
  if (error == 0 && fsync(fd) != 0)
    error = errno;
  if (close(fd) != 0 && error == 0)
    error = errno;
  if (error == 0 && rename(temp.c_str(), path.c_str()) != 0)
    error = errno;
  if (error == 0)
    return "";
  unlink(temp.c_str());
  return strerror(error);
}

std::string write_private_temp_file(const std::string& bytes,
                                    PrivateFile* file) {
  const char* directory = getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0')
    directory = "/tmp";
  std::string folder;
  std::string error = own_temp_folder(directory, &folder);
  if (!error.empty())
    return error;
  remove_orphaned_files(folder);

  std::string name;
  int fd = make_locked_temp_file(folder, &name, &error);
  if (fd < 0)
    return error;
  error = fill_new_file(fd, name, bytes, true);
  if (!error.empty())
    return name + ": " + error;
  file->path = name;
  file->descriptor = fd;
  return "";
}

void remove_file(const std::string& path) {
  unlink(path.c_str());
}

bool drive_letters_name_drives() {
  return false;
}
