#include "file.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Moves a descriptor just opened by this process above 0, 1 and 2 (as
// gnulib's "safer" functions do). With a standard stream closed, open()
// gives its number to the file, and whatever is then written to that
// stream (the announcement, a warning) would land in the file, or vcpkg
// would get the file as that stream. Returns the descriptor to use, or
// -1 with errno set; a low one given is closed either way.
int above_standard_streams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO)
    return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  int error = errno;
  close(fd);
  errno = error;
  return moved;
}

// `*fd` was just created under `path` by this process: moves it above
// the standard streams, writes `bytes` to it, and on failure closes it
// and removes the name, so that no half file is ever left as if it were
// whole. `keep_open` leaves the descriptor, as moved, open at offset 0.
std::string fill_new_file(int* fd, const std::string& path,
                          const std::string& bytes, bool keep_open) {
  *fd = above_standard_streams(*fd);
  if (*fd < 0) {
    int error = errno;
    unlink(path.c_str());
    return strerror(error);
  }
  int error = write_all(*fd, bytes);
  if (error == 0 && keep_open && lseek(*fd, 0, SEEK_SET) != 0)
    error = errno;
  if (error == 0 && keep_open)
    return "";
  if (close(*fd) != 0 && error == 0)
    error = errno;
  *fd = -1;
  if (error == 0)
    return "";
  unlink(path.c_str());
  return strerror(error);
}

// Reads `fd` to its end into `bytes`, `limit` bytes at most. Returns 0
// or the errno of the failure, `bytes` then emptied.
int read_to_end(int fd, size_t limit, std::string* bytes, bool* too_large) {
  char buffer[65536];
  int error = 0;
  while (error == 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0 && bytes->size() + static_cast<size_t>(n) > limit) {
      *too_large = true;
      error = EFBIG;
    } else if (n > 0) {
      bytes->append(buffer, static_cast<size_t>(n));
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
  else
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
  return fill_new_file(&fd, path, bytes, false);
}

std::string write_private_temp_file(const std::string& bytes,
                                    PrivateFile* file) {
  const char* directory = getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0')
    directory = "/tmp";
  std::string name = std::string(directory) + "/tolvex-XXXXXX";

  // mkstemp creates the file exclusively, with mode 0600.
  int fd = mkostemp(&name[0], O_CLOEXEC);
  if (fd < 0)
    return name + ": " + strerror(errno);
  std::string error = fill_new_file(&fd, name, bytes, true);
  if (!error.empty())
    return name + ": " + error;
  file->path = name;
  file->descriptor = fd;
  return "";
}

void remove_file(const std::string& path) {
  unlink(path.c_str());
}

int write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
    } else if (written == 0) {
      // No progress and no reason: taken as a full device, as gnulib's
      // full_write does, rather than trying for ever.
      return ENOSPC;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Left non-blocking by whoever shares it (Node, some CI runners):
      // the rest is written once there is room. The flag is theirs, and
      // stays.
      struct pollfd room = {fd, POLLOUT, 0};
      if (poll(&room, 1, -1) < 0 && errno != EINTR)
        return errno;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

bool drive_letters_name_drives() {
  return false;
}
