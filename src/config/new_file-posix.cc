#include "config/new_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "write_all-posix.h"

int write_new_file(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return errno;

  int error = write_all(fd, bytes);
  if (close(fd) != 0 && error == 0)
    error = errno;
  // The file is ours (created exclusively above); a truncated template
  // would otherwise be kept as "the user's file" on the next run.
  if (error != 0)
    unlink(path.c_str());
  return error;
}
