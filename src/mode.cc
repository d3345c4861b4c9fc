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
  return Mode::kUnrecognized;
}

std::string unrecognized_arguments_text(int argc, const char* const* argv) {
  const std::string first = argv[1];
  std::string problem;
  if (first == "-c" && argc == 2)
    problem = "-c needs the path of a configuration file";
  else if (first == "-c")
    problem = "unexpected argument \"" + std::string(argv[3]) +
              "\" after the configuration file";
  else if (first == "--help")
    problem = "unexpected argument \"" + std::string(argv[2]) +
              "\" after --help";
  else if (first.size() > 1 && first[0] == '-')
    problem = "unknown option \"" + first + "\"";
  else
    problem = "unexpected argument \"" + first + "\"";
  return problem + "; tolvex --help shows the usage";
}
