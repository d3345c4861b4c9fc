#include "mode.h"

#include <vector>

namespace {

const char kUsageHint[] = "; tolvex --help shows the usage";

Invocation unrecognized(const std::string& problem) {
  Invocation invocation;
  invocation.problem = problem + kUsageHint;
  return invocation;
}

Invocation unexpected(const std::string& argument, const std::string& after) {
  std::string problem = "unexpected argument \"" + argument + "\"";
  if (!after.empty())
    problem += " after " + after;
  return unrecognized(problem);
}

// "-c PATH" once and "--dry-run" at most once, in either order. The
// argument after "-c" is the path whatever it looks like, so that every
// "-c PATH" reads the file it names.
Invocation export_invocation(const std::vector<std::string>& arguments) {
  Invocation invocation;
  bool have_path = false;
  std::string last;  // what the next argument follows, for a message
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-c" && !have_path) {
      if (i + 1 == arguments.size())
        return unrecognized("-c needs the path of a configuration file");
      have_path = true;
      invocation.config_file_path = arguments[++i];
      last = "the configuration file";
    } else if (argument == "--dry-run" && !invocation.dry_run) {
      invocation.dry_run = true;
      last = "--dry-run";
    } else {
      return unexpected(argument, last);
    }
  }
  if (!have_path)
    return unrecognized(
        "--dry-run needs -c and the path of a configuration file");
  invocation.mode = Mode::kExport;
  invocation.config_from_standard_input = invocation.config_file_path == "-";
  return invocation;
}

}  // namespace

Invocation select_mode(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(argv[i]);

  Invocation invocation;
  if (arguments.empty()) {
    invocation.mode = Mode::kUsage;
    return invocation;
  }
  const std::string& first = arguments[0];
  if (first == "--help" || first == "--version") {
    if (arguments.size() > 1)
      return unexpected(arguments[1], first);
    invocation.mode = first == "--help" ? Mode::kUsage : Mode::kVersion;
    return invocation;
  }
  if (first == "-c" || first == "--dry-run")
    return export_invocation(arguments);
  if (first.size() > 1 && first[0] == '-')
    return unrecognized("unknown option \"" + first + "\"");
  return unexpected(first, "");
}
