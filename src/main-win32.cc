#include <string>
#include <vector>

#include "main.h"
#include "windows_text.h"

// The arguments as Windows holds them, in UTF-16, turned into the UTF-8
// the rest of the program works in: a configuration path outside the
// legacy code page arrives intact on every Windows version, and one that
// is no valid UTF-16 still opens the file it names.
int wmain(int argc, wchar_t** wide_argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i)
    arguments.push_back(path_to_utf8(wide_argv[i]));
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  return tolvex_main(argc, argv.data());
}
