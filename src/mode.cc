#include "mode.h"

#include <cstring>

Mode select_mode(int argc, const char* const* argv) {
  int user_arguments = argc - 1;
  if (user_arguments <= 0)
    return Mode::kUsage;
  if (user_arguments == 1 && std::strcmp(argv[1], "--help") == 0)
    return Mode::kUsage;
  if (user_arguments == 2 && std::strcmp(argv[1], "-c") == 0)
    return Mode::kExport;
  return Mode::kNothing;
}
