#include "config/parse_failure.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "config/read_options.h"
#include "config/reading.h"
#include "config/source_text.h"

namespace {

bool is_escape_error(const std::string& message) {
  for (const char* text : {YAML::ErrorMsg::INVALID_ESCAPE,
                           YAML::ErrorMsg::INVALID_HEX,
                           YAML::ErrorMsg::INVALID_UNICODE}) {
    if (message.compare(0, std::strlen(text), text) == 0)
      return true;
  }
  return false;
}

// "; the list opened at line 2, column 11 is never closed", for the
// innermost bracket still open where the parser stopped, or "".
std::string unclosed_bracket(const SourceText& source,
                             const std::vector<OpenCollection>& open) {
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (it->flow)
      return std::string("; the ") + (it->list ? "list" : "mapping") +
             " opened at " + place_words(source, it->mark) +
             " is never closed";
  }
  return "";
}

// Whether the parser stopped at a bracket right after a word, inside
// brackets under packages: a package with features ("[curl[ssl]]"),
// which YAML reads as a word and a list there.
bool opens_features(const Document& document, const YAML::ParserException& e) {
  if (document.stopped_in_key != "packages" ||
      (e.msg != YAML::ErrorMsg::END_OF_SEQ_FLOW &&
       e.msg != YAML::ErrorMsg::END_OF_MAP_FLOW))
    return false;
  const SourceText& source = document.source();
  size_t at = offset_of(source, e.mark);
  if (at == std::string::npos || at <= source.start || source.text[at] != '[')
    return false;
  const char before = source.text[at - 1];
  return std::isalnum(static_cast<unsigned char>(before)) || before == '-' ||
         before == '_';
}

// Where the quote opens that the parser stopped inside of, at `failed_at`
// or at the end: the first after the last value it read whose closing
// quote comes only after that, if at all; npos when there is none.
size_t unclosed_quote(const Document& document, size_t failed_at) {
  const std::string& text = document.source().text;
  for (size_t at = text.find_first_of("'\"", document.after_last_value);
       at < failed_at; at = text.find_first_of("'\"", at + 1)) {
    size_t closed = closing_quote(text, at);
    if (closed == std::string::npos || closed >= failed_at)
      return at;
  }
  return std::string::npos;
}

}  // namespace

SettingsResult parse_failure(const Document& document,
                             const YAML::ParserException& e) {
  const SourceText& source = document.source();
  const std::string& text = source.text;
  const bool at_the_end = past_the_end(source, e.mark);
  const size_t failed_at =
      at_the_end ? text.size() : source.start + static_cast<size_t>(e.mark.pos);
  const ReadOptions no_options;
  Findings findings = {source, no_options, {}, {}};
  // A quote that runs on: one the library read to the end of the file,
  // or the one it stopped inside of (at the end of a file without a final
  // line break, or at a document's end).
  const RunawayQuote& read = document.runaway_quote;
  if (at_the_end && !read.mark.is_null() &&
      !check_quote(&findings, read.mark, read.words))
    return findings.result;
  if (e.msg == YAML::ErrorMsg::EOF_IN_SCALAR ||
      e.msg == YAML::ErrorMsg::DOC_IN_SCALAR ||
      (at_the_end && !is_escape_error(e.msg))) {
    size_t quote = unclosed_quote(document, failed_at);
    if (quote != std::string::npos &&
        !check_quote(&findings, mark_at(source, quote),
                     document.next_value_words))
      return findings.result;
  }

  std::string message = "this is not valid YAML (" + e.msg + ")";
  if (is_escape_error(e.msg)) {
    // Past the end, or past a line end ("D:\x" takes in the quote and
    // the line break as its hex digits), the escape ran on: the value it
    // is in is the place.
    const size_t backslash = text.rfind('\\', failed_at - 1);
    const bool ran_on =
        at_the_end ||
        (backslash != std::string::npos &&
         text.find_first_of("\r\n", backslash) < failed_at);
    size_t value = text.find('"', document.after_last_value);
    if (ran_on && value < failed_at)
      return failure(mark_at(source, value), message + kBackslashHint);
    if (!at_the_end)
      return failure(e.mark, message + kBackslashHint);
  }
  // "D:\out\" before another value in double quotes: its quote is closed
  // only by that value's opening one, and the parser stops just after.
  const RunawayQuote& escaped = document.escaped_quote;
  if (!escaped.mark.is_null() && !at_the_end &&
      escaped.mark.pos < e.mark.pos &&
      text.rfind('\n', failed_at) < document.escaped_quote_closed) {
    const YAML::Mark closed = mark_at(source, document.escaped_quote_closed);
    return failure(
        escaped.mark,
        "the quote (\") opened here is closed only at " +
            place_words(source, closed) + ", so " + escaped.words +
            " takes in everything up to there" + kBackslashHint);
  }
  if (!at_the_end) {
    if (opens_features(document, e))
      message += "; in brackets, a package with features needs quotes, as "
                 "in ['curl[ssl]']";
    return failure(e.mark, message);
  }
  return failure(YAML::Mark::null_mark(),
                 "this is not valid YAML at the end of the file (" + e.msg +
                     ")" + unclosed_bracket(source, document.open));
}

// Where the values nest one level too deep: the value after the
// innermost collection the parser opened. The library's own mark is
// where its reading ahead stopped, often the end of the file.
YAML::Mark too_deep_mark(const Document& document, const YAML::Mark& mark) {
  const SourceText& source = document.source();
  if (document.open.empty())
    return past_the_end(source, mark) ? YAML::Mark::null_mark() : mark;
  const OpenCollection& innermost = document.open.back();
  size_t at = offset_of(source, innermost.mark);
  if (at == std::string::npos)
    return YAML::Mark::null_mark();
  // A list's first entry comes after its bracket or dash, a mapping's
  // first key after its brace, or where the mapping begins when it is
  // written without one (a key: value pair in a list, or in a block).
  const char opening = source.text[at];
  if (innermost.list ? opening == '[' || opening == '-' : opening == '{')
    at = next_token(source, at + 1);
  return mark_after(source, innermost.mark, at);
}
