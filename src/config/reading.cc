#include "config/reading.h"

#include "control_characters.h"

namespace {

const size_t npos = std::string::npos;

}  // namespace

const char kBackslashHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";

Diagnostic diagnostic_at(const YAML::Mark& mark, const std::string& message) {
  Diagnostic diagnostic;
  if (!mark.is_null()) {
    diagnostic.line = mark.line + 1;
    diagnostic.column = mark.column + 1;
  }
  diagnostic.message = message;
  return diagnostic;
}

SettingsResult failure(const YAML::Mark& mark, const std::string& message) {
  SettingsResult result;
  result.error = diagnostic_at(mark, message);
  return result;
}

bool refuse(Reading* reading, const YAML::Mark& mark,
            const std::string& message) {
  reading->result.error = diagnostic_at(mark, message);
  return false;
}

void warn(Reading* reading, const YAML::Mark& mark,
          const std::string& message) {
  reading->result.warnings.push_back(diagnostic_at(mark, message));
}

const char* kind_name(const YAML::Node& node) {
  return node.IsSequence() ? "a list" : "a mapping";
}

std::string words_for(const ValueName& name) {
  std::string words = name.key;
  if (name.entry != 0)
    words += " entry " + std::to_string(name.entry);
  if (name.of == nullptr)
    return words;
  return (name.entry == 0 ? "the " : "") + words + " of " +
         words_for(*name.of);
}

// yaml-cpp 0.7 lets a quote that is never closed run on to the end of the
// file when the file ends with a line break: the value then takes in
// every key after it. Such a value has no closing quote in the text after
// its opening one, and, taking in the rest, it is the last value of the
// document, wherever it is. Records the refusal for the value written at
// `mark` (named `what`) when it is one.
bool check_quote(Reading* reading, const YAML::Mark& mark,
                 const std::string& what) {
  const std::string& text = reading->source.text;
  size_t at = value_start(reading->source, mark);
  if (at == npos || (text[at] != '\'' && text[at] != '"') ||
      closing_quote(text, at) != npos)
    return true;
  std::string message = std::string("the quote (") + text[at] +
                        ") opened here is never closed, so " + what +
                        " takes in the rest of the file";
  // "D:\exports\": the closing quote is there, escaped.
  if (text[at] == '"' && has_escaped_quote(text, at, text.size()))
    message += kBackslashHint;
  else
    message += "; add the closing quote";
  return refuse(reading, mark, message);
}

// Reads a value that must be a single text; null reads as "null".
bool read_text(Reading* reading, const YAML::Node& node,
               const ValueName& name, std::string* text) {
  if (!node.IsScalar() && !node.IsNull())
    return refuse(reading, node.Mark(),
                  words_for(name) + " must be a single value, not " +
                      kind_name(node));
  *text = node.as<std::string>();
  if (find_control_character(*text) == npos)
    return true;
  std::string message = words_for(name) + " holds a control character: \"" +
                        escape_control_characters(*text) + "\"";
  if (has_escape(reading->source, node.Mark()))
    message += kBackslashHint;
  return refuse(reading, node.Mark(), message);
}

// A triplet or a package name is one word: vcpkg refuses a blank inside,
// and trims one at either end from a response file's lines only, so that
// a short and a long list would pass different names.
bool check_blanks(Reading* reading, const YAML::Node& node,
                  const ValueName& name, const std::string& text,
                  const char* inside_hint) {
  if (text.empty())
    return true;
  const char* where = nullptr;
  const char* hint = "remove it";
  if (is_blank(text.front()))
    where = "begins with";
  else if (is_blank(text.back()))
    where = "ends with";
  else if (text.find_first_of(" \t") != npos) {
    where = "holds";
    hint = inside_hint;
  }
  if (where == nullptr)
    return true;
  return refuse(reading, node.Mark(),
                words_for(name) + " " + where + " a blank: \"" + text +
                    "\"; " + hint);
}

// What vcpkg refuses in a package of an export, or would read as
// something else than a package name.
bool check_package_name(Reading* reading, const YAML::Node& node,
                        const ValueName& name, const std::string& text) {
  const std::string quoted = "\"" + text + "\"";
  if (text.empty())
    return refuse(reading, node.Mark(),
                  words_for(name) + " is empty; name a package, or remove "
                                    "the entry");
  if (text[0] == '-' || text[0] == '@') {
    const char* meaning =
        text[0] == '-' ? "vcpkg would take it as an option"
                       : "vcpkg would read arguments from a file of that name";
    return refuse(reading, node.Mark(),
                  words_for(name) + " begins with \"" + text[0] + "\", so " +
                      meaning + ": " + quoted);
  }
  size_t features = text.find('[');
  if (features != npos)
    return refuse(reading, node.Mark(),
                  words_for(name) + " names features: " + quoted +
                      "; vcpkg exports no features on their own: name the "
                      "package alone (\"" + text.substr(0, features) +
                      "\"), and the archive holds every feature installed");
  size_t colon = text.find(':');
  if (colon != npos)
    return refuse(reading, node.Mark(),
                  words_for(name) + " holds a colon: " + quoted +
                      "; the triplet comes from the triplet key: name the "
                      "package alone (\"" + text.substr(0, colon) + "\")");
  return check_blanks(reading, node, name, text,
                      "put each package in an entry of its own");
}

// Refuses the values under the key at `key_mark` (`what` they are, in a
// message) for taking more than the cap.
bool refuse_size(Reading* reading, const YAML::Mark& key_mark,
                 const char* what) {
  return refuse(reading, key_mark,
                std::string(what) + " come to more than " +
                    std::to_string(kMaxPackageArgumentBytes >> 20) +
                    " MiB, far more than any export needs; is an alias "
                    "(*name) repeated?");
}

// The same when `bytes`, which counts the values as a response file holds
// them (a line end each), is over the cap.
bool check_size(Reading* reading, const YAML::Mark& key_mark,
                const char* what, size_t bytes) {
  return bytes <= kMaxPackageArgumentBytes ||
         refuse_size(reading, key_mark, what);
}
