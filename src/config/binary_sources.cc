#include "config/binary_sources.h"

#include <algorithm>
#include <iterator>

namespace {


// Reads one source from `at` up to an unescaped ";" or the end; `at` is
// left after the ";". Returns false, with `problem` set, for a "`" that
// ends the text.
bool read_source(const std::string& text, size_t* at,
                 std::vector<SourcePart>* parts, std::string* problem) {
  parts->assign(1, SourcePart{*at, *at, ""});
  for (; *at < text.size(); ++*at) {
    const char c = text[*at];
    if (c == ';')
      break;
    if (c == ',') {
      parts->back().end = *at;
      parts->push_back(SourcePart{*at + 1, *at + 1, ""});
      continue;
    }
    if (c == '`') {
      if (++*at == text.size()) {
        *problem = "it ends with a ` that takes no character after it";
        return false;
      }
    }
    parts->back().text += text[*at];
  }
  parts->back().end = *at;
  if (*at < text.size())
    ++*at;
  return true;
}

bool is_mode(const std::string& text) {
  return text == "read" || text == "write" || text == "readwrite";
}

bool begins_with(const std::string& text, const char* start) {
  return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

// The checks of one provider's arguments: what is wrong, or "".
using CheckArguments = std::string (*)(const std::vector<SourcePart>& parts,
                                       CheckedSource* checked);

std::string url_problem(const std::string& url, const char* what,
                        std::initializer_list<const char*> starts) {
  for (const char* start : starts) {
    if (begins_with(url, start))
      return "";
  }
  return std::string("the URL of ") + what + " begins with " +
         *starts.begin() + ", not \"" + url + "\"";
}

// A SAS token, without its "?".
std::string token_problem(const SourcePart& token, const char* what) {
  if (token.text.empty() || token.text[0] == '?')
    return std::string("the SAS token of ") + what +
           " must be given without its \"?\", and not be empty";
  return "";
}

std::string path_argument(const std::vector<SourcePart>& parts,
                          CheckedSource* checked) {
  if (parts[1].text.empty())
    return "it names no path";
  checked->paths.push_back(parts[1]);
  checked->paths.back().names_folder = parts[0].text == "files";
  return "";
}

// The variables of an http source's URL template, as vcpkg replaces
// them: "{NAME}", "{{" and "}}" for a brace.
std::string url_template_problem(const std::string& url) {
  static const char* const kVariables[] = {"name", "version", "sha",
                                           "triplet"};
  bool sha = false, other = false;
  for (size_t at = 0; at < url.size(); ++at) {
    if (url[at] != '{' && url[at] != '}')
      continue;
    if (at + 1 < url.size() && url[at + 1] == url[at]) {
      ++at;
      continue;
    }
    const size_t close = url[at] == '{' ? url.find_first_of("{}", at + 1)
                                        : std::string::npos;
    if (close == std::string::npos || url[close] != '}')
      return "its URL \"" + url + "\" has a brace that opens or closes no "
             "variable; write a brace alone as {{ or }}";
    const std::string name = url.substr(at + 1, close - at - 1);
    if (std::find(std::begin(kVariables), std::end(kVariables), name) ==
        std::end(kVariables))
      return "its URL names the variable {" + name + "}, which vcpkg does "
             "not know: it replaces {name}, {version}, {sha} and {triplet}";
    (name == "sha" ? sha : other) = true;
    at = close;
  }
  if (other && !sha)
    return "its URL names variables but not {sha}, which tells one "
           "package's build from another";
  return "";
}

struct Provider {
  const char* name;
  const char* usage;
  size_t least;  // arguments, after the provider's name
  size_t most;
  size_t mode;   // the part that is read, write or readwrite; 0 for none
  CheckArguments check;
};

const Provider kProviders[] = {
    {"clear", "clear", 0, 0, 0, nullptr},
    {"default", "default[,read|write|readwrite]", 0, 1, 1, nullptr},
    {"files", "files,PATH[,read|write|readwrite]", 1, 2, 2, path_argument},
    {"interactive", "interactive", 0, 0, 0, nullptr},
    {"nugetconfig", "nugetconfig,PATH[,read|write|readwrite]", 1, 2, 2,
     path_argument},
    {"nuget", "nuget,URI[,read|write|readwrite]", 1, 2, 2,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       return parts[1].text.empty() ? std::string("it names no feed")
                                    : std::string();
     }},
    {"nugettimeout", "nugettimeout,SECONDS", 1, 1, 0,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       const std::string& seconds = parts[1].text;
       const bool digits =
           !seconds.empty() && seconds.size() < 10 &&
           std::all_of(seconds.begin(), seconds.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
       return digits && std::stol(seconds) > 0
                  ? std::string()
                  : "its time \"" + seconds + "\" is not a positive number "
                    "of seconds";
     }},
    {"x-azblob", "x-azblob,URL,SAS[,read|write|readwrite]", 2, 3, 3,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       std::string problem = url_problem(parts[1].text, "an x-azblob source",
                                         {"https://", "http://127.0.0.1"});
       return problem.empty()
                  ? token_problem(parts[2], "an x-azblob source")
                  : problem;
     }},
    {"x-gcs", "x-gcs,PREFIX[,read|write|readwrite]", 1, 2, 2,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       return url_problem(parts[1].text, "an x-gcs source", {"gs://"});
     }},
    {"x-aws", "x-aws,PREFIX[,read|write|readwrite]", 1, 2, 2,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       return url_problem(parts[1].text, "an x-aws source", {"s3://"});
     }},
    {"x-aws-config", "x-aws-config,no-sign-request", 1, 1, 0,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       return parts[1].text == "no-sign-request"
                  ? std::string()
                  : "x-aws-config takes only no-sign-request, not \"" +
                        parts[1].text + "\"";
     }},
    {"http", "http,URL[,read|write|readwrite[,HEADER]]", 1, 3, 2,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       std::string problem = url_problem(parts[1].text, "an http source",
                                         {"https://", "http://"});
       return problem.empty() ? url_template_problem(parts[1].text) : problem;
     }},
    // Kept out of vcpkg's own list of providers, and still read by it.
    {"x-cos", "x-cos,PREFIX[,read|write|readwrite]", 1, 2, 2,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       return url_problem(parts[1].text, "an x-cos source", {"cos://"});
     }},
    {"x-az-universal",
     "x-az-universal,ORGANIZATION,PROJECT,FEED[,read|write|readwrite]", 3,
     4, 4, nullptr},
    {"x-azcopy", "x-azcopy,URL[,read|write|readwrite]", 1, 2, 2,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       return url_problem(parts[1].text, "an x-azcopy source",
                          {"https://", "http://127.0.0.1"});
     }},
    {"x-azcopy-sas", "x-azcopy-sas,URL,SAS[,read|write|readwrite]", 2, 3, 3,
     [](const std::vector<SourcePart>& parts, CheckedSource*) {
       std::string problem =
           url_problem(parts[1].text, "an x-azcopy-sas source",
                       {"https://", "http://127.0.0.1"});
       return problem.empty()
                  ? token_problem(parts[2], "an x-azcopy-sas source")
                  : problem;
     }},
};

// The providers vcpkg names when it refuses one it does not know.
const char kProviderNames[] =
    "clear, default, files, http, nuget, nugetconfig, nugettimeout, "
    "interactive, x-azblob, x-gcs, x-aws and x-aws-config";

std::string source_problem(const std::vector<SourcePart>& parts,
                           CheckedSource* checked) {
  const std::string& name = parts[0].text;
  if (name == "x-gha") {
    checked->ignored = "vcpkg has removed the x-gha provider, and ignores it";
    return "";
  }
  const Provider* provider = nullptr;
  for (const Provider& known : kProviders) {
    if (name == known.name)
      provider = &known;
  }
  if (provider == nullptr)
    return "\"" + name + "\" is no provider of vcpkg's; it knows " +
           kProviderNames;
  const size_t arguments = parts.size() - 1;
  // "an http source", "an x-gcs source": the names said with a vowel
  // first.
  const bool an = std::string("aehiox").find(name[0]) != std::string::npos;
  if (arguments < provider->least || arguments > provider->most)
    return std::string(an ? "an " : "a ") + provider->name +
           " source is written " + provider->usage;
  if (provider->mode != 0 && provider->mode < parts.size() &&
      !is_mode(parts[provider->mode].text))
    return "\"" + parts[provider->mode].text +
           "\" is not read, write or readwrite";
  return provider->check == nullptr ? "" : provider->check(parts, checked);
}

}  // namespace

CheckedSource check_binary_source(const std::string& text) {
  CheckedSource checked;
  std::vector<SourcePart> parts;
  for (size_t at = 0; at < text.size();) {
    if (!read_source(text, &at, &parts, &checked.problem))
      return checked;
    // vcpkg passes over an empty source, as in ";;".
    if (parts.size() == 1 && parts[0].text.empty())
      continue;
    checked.problem = source_problem(parts, &checked);
    if (!checked.problem.empty())
      return checked;
  }
  return checked;
}

std::string escaped_source_part(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == ',' || c == ';' || c == '`')
      escaped += '`';
    escaped += c;
  }
  return escaped;
}

std::string with_parts_replaced(const std::string& text,
                                const std::vector<SourcePart>& parts,
                                const std::vector<std::string>& by) {
  std::string replaced;
  size_t from = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    replaced.append(text, from, parts[i].begin - from);
    replaced += by[i];
    from = parts[i].end;
  }
  replaced += text.substr(from);
  return replaced;
}

std::string shown_source(const std::string& text) {
  // By place alone, whatever else is wrong with the source: a refusal
  // shows the text it refuses.
  std::vector<SourcePart> secrets, parts;
  std::string ignored;
  for (size_t at = 0; at < text.size();) {
    const bool whole = read_source(text, &at, &parts, &ignored);
    // A source cut short runs to the end of the text.
    if (!whole)
      parts.back().end = text.size();
    const std::string& name = parts.empty() ? "" : parts[0].text;
    const size_t secret = name == "x-azblob" || name == "x-azcopy-sas" ? 2
                          : name == "http"                             ? 3
                                                                       : 0;
    if (secret != 0 && secret < parts.size())
      secrets.push_back(parts[secret]);
    if (!whole)
      break;
  }
  return with_parts_replaced(text, secrets,
                             std::vector<std::string>(secrets.size(), "***"));
}

std::string shown_argument(const std::string& argument) {
  static const std::string kOption = "--binarysource=";
  if (argument.compare(0, kOption.size(), kOption) != 0)
    return argument;
  return kOption + shown_source(argument.substr(kOption.size()));
}
