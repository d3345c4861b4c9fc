#include "export/temp_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "write_all-posix.h"

std::string create_private_temp_file(const std::string& bytes,
                                     std::string* path, int* descriptor) {
  const char* directory = getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0')
    directory = "/tmp";
  std::string name = std::string(directory) + "/tolvex-XXXXXX";

  // mkstemp creates the file exclusively, with mode 0600.
  int fd = mkostemp(&name[0], O_CLOEXEC);
  if (fd < 0)
    return name + ": " + strerror(errno);

  int error = write_all(fd, bytes);
  if (error == 0 && lseek(fd, 0, SEEK_SET) != 0)
    error = errno;
  if (error != 0) {
    close(fd);
    unlink(name.c_str());
    return name + ": " + strerror(error);
  }
  *path = name;
  *descriptor = fd;
  return "";
}

void remove_temp_file(const std::string& path) {
  unlink(path.c_str());
}
