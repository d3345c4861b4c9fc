#include "config/new_file.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <climits>

#include "windows_text.h"

int write_new_file(const std::string& path, const std::string& bytes) {
  std::wstring name;
  if (!to_utf16(path, &name))
    return EILSEQ;
  // Anything of that name counts, a link included even when its target is
  // missing: the attributes are those of the name itself, whereas
  // CREATE_NEW (what _O_EXCL asks for) follows a link. The exclusive
  // open still guards against a file that appears in between.
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
    return EEXIST;
  // _O_BINARY keeps "\n" as it is.
  int fd = _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY |
                                    _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    int error = errno;  // before anything else can change it
    // Windows answers "access denied" for a directory that appeared.
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
      error = EEXIST;
    return error;
  }

  int error = 0;
  size_t done = 0;
  while (done < bytes.size() && error == 0) {
    size_t chunk = bytes.size() - done;
    if (chunk > INT_MAX)
      chunk = INT_MAX;
    int written = _write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
    if (written < 0)
      error = errno;
    else
      done += static_cast<size_t>(written);
  }
  if (_close(fd) != 0 && error == 0)
    error = errno;
  // Ours, created above; a truncated template must not be kept.
  if (error != 0)
    _wunlink(name.c_str());
  return error;
}
