#include "config/reading.h"

#include <algorithm>

#include "config/near_miss.h"
#include "config/text_encoding.h"
#include "control_characters.h"

namespace {

// vcpkg's feature names: lower case letters, digits and "-", or "core"
// (the package without its default features) and "*" (all of them).
bool is_feature_name(std::string_view name) {
  if (name == "core" || name == "*")
    return true;
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// What is wrong with `features`, the "[...]" that ends a package name, or
// "".
std::string features_problem(std::string_view features) {
  size_t close = features.find(']');
  if (close == std::string::npos)
    return "does not close its list of features";
  if (close + 1 < features.size())
    return "goes on after its list of features";
  std::string_view list = features.substr(1, close - 1);
  if (list.empty())
    return "names no feature in its brackets";
  for (size_t start = 0; start <= list.size();) {
    size_t end = std::min(list.find(',', start), list.size());
    std::string_view name = list.substr(start, end - start);
    if (name.empty())
      return "names an empty feature";
    if (!is_feature_name(name))
      return "names the feature \"" + std::string(name) +
             "\", which is none: vcpkg's are lower case letters, digits "
             "and \"-\", or core or *";
    start = end + 1;
  }
  return "";
}

}  // namespace

const char kBackslashHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";

const char kOutOfMemory[] = "there is not enough memory to read it";

Diagnostic diagnostic_at(const YAML::Mark& mark, std::string message) {
  Diagnostic diagnostic;
  if (!mark.is_null()) {
    diagnostic.line = mark.line + 1;
    diagnostic.column = mark.column + 1;
  }
  diagnostic.message = std::move(message);
  return diagnostic;
}

SettingsResult failure(const YAML::Mark& mark, const std::string& message) {
  SettingsResult result;
  result.error = diagnostic_at(mark, message);
  return result;
}

bool refuse_at(Findings* findings, const YAML::Mark& mark,
               const std::string& message) {
  findings->result.error = diagnostic_at(mark, message);
  return false;
}

// The alias as written ("*name"), at `mark`.
std::string alias_text(const SourceText& source, const YAML::Mark& mark) {
  const std::string& text = source.text;
  size_t at = offset_of(source, mark);
  if (at == std::string::npos)
    return "";
  size_t end =
      std::min(text.find_first_of(" \t\r\n,[]{}", at + 1), text.size());
  return text.substr(at, end - at);
}

std::string place_words(const SourceText& source, const YAML::Mark& mark) {
  return "line " + std::to_string(mark.line + 1) + ", column " +
         std::to_string(
             CharacterColumns(source).of(mark.line + 1, mark.column + 1));
}

bool refuse(Findings* findings, const Value& at, const YAML::Mark& own,
            const std::string& message) {
  if (at.via_alias == Value::kNone)
    return refuse_at(findings, own, message);
  const YAML::Mark& written = at.written_mark();
  return refuse_at(findings, written,
                   message + "; it is the alias " +
                       alias_text(findings->source, written) +
                       " of the value at " +
                       place_words(findings->source, at.mark_in_alias()));
}

bool refuse(Findings* findings, const Value& at, const std::string& message) {
  return refuse(findings, at, at.mark(), message);
}

void warn(Findings* findings, const YAML::Mark& mark, std::string message) {
  findings->result.warnings.push_back(diagnostic_at(mark, std::move(message)));
}

void warn(Findings* findings, const Value& about, const YAML::Mark& own,
          std::string message) {
  warn(findings, about.via_alias == Value::kNone ? own : about.written_mark(),
       std::move(message));
}

std::string spoken_list(const std::vector<std::string>& words,
                        const char* last) {
  std::string list;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0)
      list += i + 1 == words.size() ? last : ", ";
    list += words[i];
  }
  return list;
}

std::string triplet_list(const std::vector<std::string>& triplets) {
  const size_t shown = 10;
  std::string list;
  for (size_t i = 0; i < triplets.size() && i < shown; ++i)
    list += (i == 0 ? "" : ", ") + triplets[i];
  if (triplets.size() > shown)
    list += " and " + std::to_string(triplets.size() - shown) + " more";
  return list;
}

std::string not_among_file_triplets(const std::string& text,
                                    const std::vector<std::string>& triplets) {
  std::string words =
      (triplets.size() == 1 ? "the file's triplet (" : "one of the file's "
                                                       "triplets (") +
      triplet_list(triplets) + ")";
  // Triplet names are short; a long text resembles none, and is not
  // compared letter by letter with every triplet.
  std::string meant =
      text.size() > 64 ? "" : resembled_name(text, triplets, {});
  if (!meant.empty())
    words += "; did you mean \"" + meant + "\"?";
  return words;
}

const char* list_or_mapping(const Value& value) {
  return value.is_list() ? "a list" : "a mapping";
}

// yaml-cpp 0.7 lets a quote that is never closed run on to the end of the
// file when the file ends with a line break: the value then takes in
// every key after it. Such a value has no closing quote in the text after
// its opening one, and, taking in the rest, it is the last value of the
// document, wherever it is.
bool check_quote(Findings* findings, const YAML::Mark& mark,
                 const std::string& what) {
  const std::string& text = findings->source.text;
  size_t at = value_start(findings->source, mark);
  if (at == std::string::npos || (text[at] != '\'' && text[at] != '"') ||
      closing_quote(text, at) != std::string::npos)
    return true;
  std::string message = std::string("the quote (") + text[at] +
                        ") opened here is never closed, so " + what +
                        " takes in the rest of the file";
  // "D:\exports\": the closing quote is there, escaped.
  if (text[at] == '"' && has_escaped_quote(text, at, text.size()))
    message += kBackslashHint;
  else
    message += "; add the closing quote";
  // At the quote itself, past an anchor or a tag in front of it.
  return refuse_at(findings, mark_after(findings->source, mark, at), message);
}

bool read_text(Findings* findings, const Value& value, const Place& place,
               std::string_view* text) {
  if (!value.is_scalar() && !value.is_null())
    return refuse(findings, value,
                  words_for(place) + " must be a single value, not " +
                      list_or_mapping(value));
  *text = value.is_null() ? std::string_view("null") : value.text();
  if (std::none_of(text->begin(), text->end(), is_control_character)) {
    // A file saved in a legacy code page; vcpkg on Windows takes only
    // Unicode text, and a file is meant to serve every system.
    if (invalid_utf8_at(*text) == std::string::npos)
      return true;
    return refuse(findings, value,
                  words_for(place) + " is not valid UTF-8: \"" +
                      escape_invalid_utf8(*text) +
                      "\"; save the file as UTF-8");
  }
  std::string message =
      words_for(place) + " holds a control character: \"" +
      escape_control_characters(std::string(*text)) + "\"";
  if (has_escape(findings->source, value.mark()))
    message += kBackslashHint;
  return refuse(findings, value, message);
}

bool read_text(Findings* findings, const Value& value, const Place& place,
               std::string* text) {
  std::string_view view;
  if (!read_text(findings, value, place, &view))
    return false;
  *text = view;
  return true;
}

// A triplet or a package name is one word: vcpkg refuses a blank inside,
// and trims one at either end from a response file's lines only, so that
// a short and a long list would pass different names.
bool check_blanks(Findings* findings, const Value& value, const Place& place,
                  std::string_view text, const char* inside_hint) {
  if (text.empty())
    return true;
  const char* where = nullptr;
  const char* hint = "remove it";
  if (is_blank(text.front()))
    where = "begins with";
  else if (is_blank(text.back()))
    where = "ends with";
  else if (std::any_of(text.begin(), text.end(), is_blank)) {
    where = "holds";
    hint = inside_hint;
  }
  if (where == nullptr)
    return true;
  return refuse(findings, value,
                words_for(place) + " " + where + " a blank: \"" +
                    std::string(text) + "\"; " + hint);
}

// What vcpkg refuses in a package of an export, or would read as
// something else than a package name.
bool check_package_name(Findings* findings, const Value& value,
                        const Place& place, std::string_view text) {
  auto quoted = [&text] { return "\"" + std::string(text) + "\""; };
  if (text.empty())
    return refuse(findings, value,
                  words_for(place) + " is empty; name a package, or remove "
                                     "the entry");
  if (text[0] == '-' || text[0] == '@') {
    const char* meaning =
        text[0] == '-' ? "vcpkg would take it as an option"
                       : "vcpkg would read arguments from a file of that name";
    return refuse(findings, value,
                  words_for(place) + " begins with \"" + text[0] + "\", so " +
                      meaning + ": " + quoted());
  }
  size_t features = text.find('[');
  if (features != std::string::npos) {
    if (!findings->installs)
      return refuse(findings, value,
                    words_for(place) + " names features: " + quoted() +
                        "; features are installed with install: true; "
                        "without it, name the package alone (\"" +
                        std::string(text.substr(0, features)) +
                        "\"), and the archive holds every feature "
                        "installed");
    std::string problem = features_problem(text.substr(features));
    if (!problem.empty())
      return refuse(findings, value,
                    words_for(place) + " " + problem + ": " + quoted() +
                        "; write them as vcpkg does, such as "
                        "curl[ssl,http2]");
    findings->package_entries.features = true;
    text = text.substr(0, features);
  }
  size_t colon = text.find(':');
  if (colon != std::string::npos)
    return refuse(findings, value,
                  words_for(place) + " holds a colon: " + quoted() +
                      "; the triplet comes from the triplet key: name the "
                      "package alone (\"" +
                      std::string(text.substr(0, colon)) + "\")");
  return check_blanks(findings, value, place, text,
                      "put each package in an entry of its own");
}

bool spend(Findings* findings, ArgumentBudget* budget, size_t bytes) {
  if (bytes <= budget->left) {
    budget->left -= bytes;
    return true;
  }
  return refuse_at(findings, budget->key_mark,
                   std::string(budget->what) + " come to more than " +
                       std::to_string(kMaxPackageArgumentBytes >> 20) +
                       " MiB, far more than any export needs" +
                       (findings->has_alias
                            ? "; is an alias (*name) repeated?"
                            : ""));
}

bool read_text_or_list(Findings* findings, const FoundKey& key,
                       const TextListWords& words, ReadOneText read_one,
                       std::vector<std::string>* texts) {
  const Value& value = key.value;
  texts->clear();
  if (value.is_mapping())
    return refuse(findings, value,
                  std::string(words.key) +
                      " must be a single value or a list, not a mapping");
  if (!value.is_list()) {
    texts->emplace_back();
    return read_one(findings, value,
                    Place{Place::kValue, words.key, 0, nullptr},
                    key.key.written_mark(), &texts->back());
  }
  if (value.size() == 0)
    return refuse(findings, value,
                  std::string(words.key) + " is an empty list; " +
                      words.empty_hint);
  // Each entry is counted as written before it is read, since reading may
  // cost its length again (a folder is looked up, and may come out
  // shorter), and as read after, when that is longer.
  ArgumentBudget budget = {key.key.written_mark(), words.what};
  for (size_t i = 0; i < value.size(); ++i) {
    const Value entry = value.entry(i);
    const size_t written = entry.is_scalar() ? entry.text().size() + 2 : 0;
    if (!spend(findings, &budget, written))
      return false;
    texts->emplace_back();
    if (!read_one(findings, entry,
                  Place{Place::kEntry, words.key, i + 1, nullptr},
                  entry_mark(findings->source, entry.mark(), entry.is_null()),
                  &texts->back()))
      return false;
    const size_t read = texts->back().size() + 2;
    if (read > written && !spend(findings, &budget, read - written))
      return false;
  }
  return true;
}
