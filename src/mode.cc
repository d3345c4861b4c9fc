#include "mode.h"

#include <algorithm>
#include <iterator>

namespace {

const char kUsageHint[] = "; tolvex --help shows the usage";

// What the arguments said wrong, with what the options taken first
// (kTakenFirst) made of them.
Invocation unrecognized(const std::string& problem, const Invocation& first) {
  Invocation invocation = first;
  invocation.problem = problem + kUsageHint;
  return invocation;
}

Invocation unexpected(const std::string& argument, const std::string& after,
                      const Invocation& first) {
  std::string problem = "unexpected argument \"" + argument + "\"";
  if (!after.empty())
    problem += " after " + after;
  return unrecognized(problem, first);
}

// The take of an option that only switches something of the run on.
template <bool RunOptions::*kField>
void switch_on(Invocation* invocation, const std::string&) {
  invocation->run.*kField = true;
}

}  // namespace

const Option kOptions[] = {
    {"--help", nullptr, nullptr, kAlone, nullptr,
     "Print the usage and write the template configuration file.",
     [](Invocation* invocation, const std::string&) {
       invocation->mode = Mode::kUsage;
     }},
    {"--version", nullptr, nullptr, kAlone, nullptr,
     "Print the program's name and version on standard output, and "
     "nothing else.",
     [](Invocation* invocation, const std::string&) {
       invocation->mode = Mode::kVersion;
     }},
    // The argument after -c is the path whatever it looks like, so that
    // every "-c PATH" reads the file it names.
    {"-c", "config-file-path", "the path of a configuration file",
     kNeededForExport, "the configuration file",
     "Export the packages that the configuration file names.",
     [](Invocation* invocation, const std::string& path) {
       invocation->config_file_path = path;
       invocation->config_from_standard_input = path == "-";
     }},
    {"--dry-run", nullptr, nullptr, kPlain, nullptr,
     "Check and list what the commands would do, writing nothing.",
     switch_on<&RunOptions::dry_run>},
    {"--triplet", "triplet", "a triplet, such as x64-linux", kMayRepeat,
     nullptr,
     "Choose one of the file's triplets; those not chosen are left out.",
     [](Invocation* invocation, const std::string& triplet) {
       invocation->triplets.push_back(triplet);
     }},
    {"--strict", nullptr, nullptr, kTakenFirst, nullptr,
     "Fail where a run would only warn.", switch_on<&RunOptions::strict>},
    {"--message-format", "format", "a message format: github", kPlain,
     nullptr,
     "With github, write each message also as a GitHub Actions "
     "annotation.",
     [](Invocation* invocation, const std::string& format) {
       if (format == "github")
         invocation->message_format = MessageFormat::kGitHub;
       else
         invocation->problem =
             "--message-format must be github, not \"" + format + "\"";
     }},
    {"--only-binarycaching", nullptr, nullptr, kPlain, nullptr,
     "Install only what a binary cache holds, and build nothing.",
     switch_on<&RunOptions::only_binary_caching>},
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

// What the options taken first (kTakenFirst) make of an Invocation, each
// taken where it is among the arguments as an option, not as the value
// of an option that takes one.
Invocation taken_first(const std::vector<std::string>& arguments) {
  Invocation invocation;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const GivenOption given = option_of(arguments[i]);
    if (given.option == nullptr)
      continue;
    std::string value = given.joined_value;
    if (given.option->value != nullptr && !given.has_joined_value &&
        ++i < arguments.size())
      value = arguments[i];
    if (has_trait(*given.option, kTakenFirst))
      given.option->take(&invocation, value);
  }
  return invocation;
}

// The options of an export, each once unless it may repeat, with -c
// among them, in any order.
Invocation export_invocation(const std::vector<std::string>& arguments,
                             const Invocation& first) {
  Invocation invocation;
  std::vector<const Option*> given;
  std::string last;  // what the next argument follows, for a message
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const GivenOption given_option = option_of(argument);
    const Option* option = given_option.option;
    const bool again =
        std::find(given.begin(), given.end(), option) != given.end();
    if (option == nullptr || has_trait(*option, kAlone) ||
        (again && !has_trait(*option, kMayRepeat)))
      return unexpected(argument, last, first);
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
                            first);
      taken = *value;
    }
    option->take(&invocation, taken);
    if (!invocation.problem.empty())
      return unrecognized(invocation.problem, first);
    given.push_back(option);
    last = option->followed_as != nullptr ? option->followed_as
           : option->value != nullptr     ? std::string(option->name) + " " +
                                            taken
                                          : option->name;
  }
  for (const Option& needed : kOptions) {
    if (has_trait(needed, kNeededForExport) &&
        std::find(given.begin(), given.end(), &needed) == given.end())
      return unrecognized(std::string(given.front()->name) + " needs " +
                              needed.name +
                              (needed.value_words != nullptr
                                   ? std::string(" and ") + needed.value_words
                                   : std::string()),
                          first);
  }
  invocation.mode = Mode::kExport;
  return invocation;
}

}  // namespace

Invocation select_mode(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(argv[i]);
  const Invocation first_taken = taken_first(arguments);

  Invocation invocation;
  if (arguments.empty()) {
    invocation.mode = Mode::kUsage;
    return invocation;
  }
  const std::string& first = arguments[0];
  const Option* option = option_of(first).option;
  if (option != nullptr && has_trait(*option, kAlone)) {
    if (arguments.size() > 1)
      return unexpected(arguments[1], first, first_taken);
    option->take(&invocation, "");
    return invocation;
  }
  if (option != nullptr)
    return export_invocation(arguments, first_taken);
  if (first.size() > 1 && first[0] == '-')
    return unrecognized("unknown option \"" + first + "\"", first_taken);
  return unexpected(first, "", first_taken);
}
