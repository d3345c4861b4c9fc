#include "mode.h"

#include <iterator>

namespace {

const char kUsageHint[] = "; tolvex --help shows the usage";

Invocation unrecognized(const std::string& problem, bool strict) {
  Invocation invocation;
  invocation.problem = problem + kUsageHint;
  invocation.strict = strict;
  return invocation;
}

Invocation unexpected(const std::string& argument, const std::string& after,
                      bool strict) {
  std::string problem = "unexpected argument \"" + argument + "\"";
  if (!after.empty())
    problem += " after " + after;
  return unrecognized(problem, strict);
}

}  // namespace

const Option kOptions[] = {
    {"--help", nullptr, nullptr, false, true, nullptr,
     [](Invocation* invocation, const std::string&) {
       invocation->mode = Mode::kUsage;
     }},
    {"--version", nullptr, nullptr, false, true, nullptr,
     [](Invocation* invocation, const std::string&) {
       invocation->mode = Mode::kVersion;
     }},
    // The argument after -c is the path whatever it looks like, so that
    // every "-c PATH" reads the file it names.
    {"-c", "config-file-path", "the path of a configuration file", false,
     false, "the configuration file",
     [](Invocation* invocation, const std::string& path) {
       invocation->config_file_path = path;
       invocation->config_from_standard_input = path == "-";
     }},
    {"--dry-run", nullptr, nullptr, false, false, nullptr,
     [](Invocation* invocation, const std::string&) {
       invocation->dry_run = true;
     }},
    {"--triplet", "triplet", "a triplet, such as x64-linux", true, false,
     nullptr,
     [](Invocation* invocation, const std::string& triplet) {
       invocation->triplets.push_back(triplet);
     }},
    {"--strict", nullptr, nullptr, false, false, nullptr,
     [](Invocation* invocation, const std::string&) {
       invocation->strict = true;
     }},
    {"--message-format", "format", "a message format: github", false, false,
     nullptr,
     [](Invocation* invocation, const std::string& format) {
       if (format == "github")
         invocation->message_format = MessageFormat::kGitHub;
       else
         invocation->problem =
             "--message-format must be github, not \"" + format + "\"";
     }},
    {"--only-binarycaching", nullptr, nullptr, false, false, nullptr,
     [](Invocation* invocation, const std::string&) {
       invocation->only_binary_caching = true;
     }},
};
const size_t kOptionCount = std::size(kOptions);

namespace {

// An argument read as an option: which one, if any, and the value
// written after "=" in the same argument ("--triplet=x64-linux").
struct GivenOption {
  const Option* option = nullptr;
  bool has_joined_value = false;
  std::string joined_value;
};

GivenOption option_of(const std::string& argument) {
  GivenOption given;
  for (const Option& option : kOptions) {
    const std::string name = option.name;
    if (argument == name) {
      given.option = &option;
      break;
    }
    if (option.value != nullptr && name.compare(0, 2, "--") == 0 &&
        argument.compare(0, name.size() + 1, name + "=") == 0) {
      given = {&option, true, argument.substr(name.size() + 1)};
      break;
    }
  }
  return given;
}

// Whether "--strict" is among the arguments as an option: not the value
// of an option that takes one.
bool has_strict(const std::vector<std::string>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const GivenOption given = option_of(arguments[i]);
    if (given.option == nullptr)
      continue;
    if (std::string(given.option->name) == "--strict")
      return true;
    if (given.option->value != nullptr && !given.has_joined_value)
      ++i;
  }
  return false;
}

// The options of an export, each once unless it may repeat, with -c
// among them, in any order.
Invocation export_invocation(const std::vector<std::string>& arguments,
                             bool strict) {
  Invocation invocation;
  invocation.strict = strict;
  std::vector<const Option*> given;
  std::string last;  // what the next argument follows, for a message
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const GivenOption given_option = option_of(argument);
    const Option* option = given_option.option;
    bool again = false;
    for (const Option* earlier : given)
      again = again || earlier == option;
    if (option == nullptr || option->alone || (again && !option->may_repeat))
      return unexpected(argument, last, strict);
    std::string taken;
    if (option->value != nullptr) {
      const std::string* value =
          given_option.has_joined_value ? &given_option.joined_value
          : i + 1 < arguments.size()    ? &arguments[++i]
                                        : nullptr;
      // A long option's value names something, never nothing; the path
      // after -c is taken whatever it is.
      const bool is_long = option->name[1] == '-';
      if (value == nullptr || (is_long && value->empty()))
        return unrecognized(std::string(option->name) + " needs " +
                                option->value_words,
                            strict);
      taken = *value;
    }
    option->take(&invocation, taken);
    if (!invocation.problem.empty())
      return unrecognized(invocation.problem, strict);
    given.push_back(option);
    last = option->followed_as != nullptr ? option->followed_as
           : option->value != nullptr     ? std::string(option->name) + " " +
                                            taken
                                          : option->name;
  }
  bool have_path = false;
  for (const Option* option : given)
    have_path = have_path || std::string(option->name) == "-c";
  if (!have_path)
    return unrecognized(std::string(given.front()->name) +
                            " needs -c and the path of a configuration file",
                        strict);
  invocation.mode = Mode::kExport;
  return invocation;
}

}  // namespace

Invocation select_mode(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(argv[i]);
  const bool strict = has_strict(arguments);

  Invocation invocation;
  if (arguments.empty()) {
    invocation.mode = Mode::kUsage;
    return invocation;
  }
  const std::string& first = arguments[0];
  const Option* option = option_of(first).option;
  if (option != nullptr && option->alone) {
    if (arguments.size() > 1)
      return unexpected(arguments[1], first, strict);
    option->take(&invocation, "");
    return invocation;
  }
  if (option != nullptr)
    return export_invocation(arguments, strict);
  if (first.size() > 1 && first[0] == '-')
    return unrecognized("unknown option \"" + first + "\"", strict);
  return unexpected(first, "", strict);
}
