#include "console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "windows_console.h"
#include "windows_text.h"

void prepare_standard_streams() {
  // Lines end in "\n" alone, byte for byte as on other systems; text mode
  // would turn every one into "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool is_console(void* handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetConsoleMode(handle, &mode);
}

// The null device is a character device too, but has no console mode.
bool standard_input_is_terminal() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return GetFileType(input) == FILE_TYPE_CHAR && is_console(input);
}

size_t console_piece_end(const std::wstring& text, size_t start,
                         size_t most) {
  size_t end = text.size() - start > most ? start + most : text.size();
  if (end < text.size() && end > start && text[end - 1] >= 0xD800 &&
      text[end - 1] <= 0xDBFF)
    --end;
  return end;
}

namespace {

// Writes `bytes` to the console `handle` as UTF-16; `error` says why a
// piece could not be written. False when not even the first could.
bool write_to_console(HANDLE handle, const std::string& bytes,
                      std::string* error) {
  // Pieces, because older consoles refuse very large single writes.
  // Bytes that are not UTF-8 show as U+FFFD.
  std::wstring text;
  to_utf16(bytes, &text);
  for (size_t start = 0; start < text.size();) {
    size_t end = console_piece_end(text, start, 8192);
    DWORD written = 0;
    if (!WriteConsoleW(handle, text.data() + start,
                       static_cast<DWORD>(end - start), &written, nullptr)) {
      *error = windows_error_text(GetLastError());
      return start > 0;
    }
    start += written > 0 ? written : end - start;
  }
  return true;
}

}  // namespace

std::string write_to_stream(std::FILE* stream, const std::string& bytes) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  // GetConsoleMode needs read access, which a console handle opened for
  // writing only (GENERIC_WRITE on CONOUT$, as some launchers pass) does
  // not have; WriteConsoleW needs only write access. So every character
  // device is tried as a console, and one that is none (NUL, a serial
  // port) refuses the first piece and gets the bytes.
  if (GetFileType(handle) == FILE_TYPE_CHAR) {
    std::string error;
    if (write_to_console(handle, bytes, &error))
      return error;
    if (is_console(handle))
      return error;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  if (std::fflush(stream) == 0 && !std::ferror(stream))
    return "";
  return std::strerror(errno);
}
