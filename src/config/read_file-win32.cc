#include "config/read_file.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "windows_text.h"

int read_whole_file(const std::string& path, std::string* bytes) {
  bytes->clear();
  std::wstring wide_path;
  if (!to_utf16(path, &wide_path))
    return EILSEQ;
  // Binary: in text mode the C runtime ends the read at the first Ctrl-Z
  // byte, which UTF-16 text holds in many ordinary letters (U+041A, say).
  // The YAML reader handles CR LF itself.
  int fd = _wopen(wide_path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    int error = errno;
    // Windows answers "access denied" for a directory.
    struct _stat64 status;
    if (_wstat64(wide_path.c_str(), &status) == 0 &&
        (status.st_mode & _S_IFDIR))
      return EISDIR;
    return error;
  }
  char buffer[65536];
  int error = 0;
  for (;;) {
    int n = _read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes->append(buffer, static_cast<size_t>(n));
    } else {
      if (n < 0)
        error = errno;
      break;
    }
  }
  _close(fd);
  return error;
}
