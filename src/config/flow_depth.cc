#include "config/flow_depth.h"

#include <cctype>
#include <cstring>

#include "config/source_text.h"

namespace {

const int kNoneOver = -2;  // no lines are passed over

// The library's tokens, as far as they tell where brackets open and
// close: a bracket opens a collection only where a token begins, and
// only a token's own brackets close one.
class FlowDepth {
 public:
  FlowDepth(const std::string& text, size_t start, size_t limit)
      : text_(text), at_(start), line_start_(start), limit_(limit) {}

  size_t find() {
    while (at_ < text_.size()) {
      if (!block_line())
        return std::string::npos;
      if (past_ != std::string::npos)
        return past_;
    }
    return std::string::npos;
  }

 private:
  bool is_break(size_t at) const {
    return at < text_.size() &&
           (text_[at] == '\n' ||
            (text_[at] == '\r' && at + 1 < text_.size() &&
             text_[at + 1] == '\n'));
  }
  // A blank, a line break or the end of the text.
  bool ends_word(size_t at) const {
    return at >= text_.size() || is_blank(text_[at]) || is_break(at);
  }
  int column(size_t at) const { return static_cast<int>(at - line_start_); }

  void to_line_end() {
    while (at_ < text_.size() && text_[at_] != '\n')
      ++at_;
  }
  void next_line() {
    to_line_end();
    if (at_ < text_.size())
      ++at_;
    line_start_ = at_;
  }

  // "---" or "..." at the start of a line: the document ends, and what
  // follows is not counted.
  bool at_document_marker() const {
    return at_ == line_start_ &&
           (text_.compare(at_, 3, "---") == 0 ||
            text_.compare(at_, 3, "...") == 0) &&
           ends_word(at_ + 3);
  }

  // A quoted value, which may run over lines; false when it is never
  // closed, and the library reads the rest as its text.
  bool skip_quoted() {
    const size_t closed = closing_quote(text_, at_);
    if (closed == std::string::npos)
      return false;
    const char* begin = text_.data() + at_;
    for (const char* line = begin;
         (line = static_cast<const char*>(std::memchr(
              line, '\n', static_cast<size_t>(text_.data() + closed - line)))) !=
         nullptr;)
      line_start_ = static_cast<size_t>(++line - text_.data());
    at_ = closed + 1;
    return true;
  }

  // An anchor or alias name, or a tag.
  void skip_anchor() {
    ++at_;
    while (at_ < text_.size() && std::strchr("[]{},", text_[at_]) == nullptr &&
           !ends_word(at_))
      ++at_;
  }
  void skip_tag() {
    ++at_;
    if (at_ < text_.size() && text_[at_] == '<') {
      while (at_ < text_.size() && text_[at_] != '>' && text_[at_] != '\n')
        ++at_;
      return;
    }
    while (at_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
            std::strchr("-#;/?:@&=+$_.~*'()!%", text_[at_]) != nullptr))
      ++at_;
  }

  // A plain value in brackets: it may run over lines, and ends at a
  // bracket, a comma, a colon before a blank or a bracket, or a comment.
  void skip_plain_in_flow() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (std::strchr(",?[]{}", c) != nullptr ||
          (c == ':' && (ends_word(at_ + 1) ||
                        std::strchr(",]}", text_[at_ + 1]) != nullptr)) ||
          (c == '#' && (is_blank(text_[at_ - 1]) || text_[at_ - 1] == '\n')))
        return;
      ++at_;
      if (c == '\n') {
        line_start_ = at_;
        if (at_document_marker())
          return;
      }
    }
  }

  // The tokens inside brackets, from just past the first one opened to
  // where the last closes; false where the library stops reading.
  bool flow() {
    bool after_json = false;  // a colon right after a quote or bracket
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        line_start_ = ++at_;
        continue;
      }
      if (is_blank(c) || (c == '\r' && is_break(at_))) {
        ++at_;
        continue;
      }
      if (at_document_marker())
        return false;
      if (c == '#') {
        to_line_end();
        continue;
      }
      const bool json = after_json;
      after_json = false;
      if (c == '[' || c == '{') {
        ++at_;
        if (++depth_ > limit_) {
          past_ = at_;
          return true;
        }
      } else if (c == ']' || c == '}') {
        ++at_;
        after_json = true;
        if (--depth_ == 0)
          return true;
      } else if (c == ',' || (c == '?' && ends_word(at_ + 1)) ||
                 (c == ':' && (json || ends_word(at_ + 1) ||
                               std::strchr(",]}", text_[at_ + 1]) != nullptr))) {
        ++at_;  // an entry's comma, or a key's indicator, or a value's
      } else if (c == '\'' || c == '"') {
        if (!skip_quoted())
          return false;
        after_json = true;
      } else if (c == '&' || c == '*') {
        skip_anchor();
      } else if (c == '!') {
        skip_tag();
      } else if (std::strchr("?|>%@`", c) != nullptr ||
                 (c == '-' && ends_word(at_ + 1))) {
        return false;  // which the library refuses in brackets
      } else {
        skip_plain_in_flow();
      }
    }
    return false;
  }

  // One line outside brackets, from its start, and the lines of a
  // collection in brackets that begins on it; false where the library
  // stops reading.
  bool block_line() {
    size_t first = at_;
    while (first < text_.size() && text_[first] == ' ')
      ++first;
    const int indent = static_cast<int>(first - at_);
    while (first < text_.size() && is_blank(text_[first]))
      ++first;
    // Blank lines and comments tell nothing; a line more indented than
    // the value that ended a line before may be that value's text.
    if (first >= text_.size() || is_break(first) || text_[first] == '#' ||
        (passed_over_ != kNoneOver && indent > passed_over_) ||
        (!began_ && first == line_start_ && text_[first] == '%')) {
      next_line();
      return true;
    }
    passed_over_ = kNoneOver;
    at_ = first;
    // A marker before anything else begins the document; after, it ends
    // it.
    if (at_document_marker()) {
      if (began_)
        return false;
      at_ += 3;
    }
    began_ = true;
    bool value_last = false;  // whether the line so far ends in a value
    int node_column = -1;     // where the node being read began
    while (at_ < text_.size() && !is_break(at_)) {
      const char c = text_[at_];
      if (is_blank(c)) {
        ++at_;
        continue;
      }
      if (c == '#') {
        to_line_end();
        break;
      }
      const int here = column(at_);
      if ((c == '-' || c == '?' || c == ':') && ends_word(at_ + 1)) {
        // An entry's dash or a key's question mark begins a node the
        // value belongs to; a colon ends a key, whose column is the
        // mapping's.
        owner_ = c == ':' && node_column >= 0 ? node_column : here;
        node_column = -1;
        value_last = false;
        ++at_;
        continue;
      }
      if (node_column < 0)
        node_column = here;
      if (c == '[' || c == '{') {
        ++at_;
        depth_ = 1;
        if (!flow() || past_ != std::string::npos)
          return past_ != std::string::npos;
        value_last = true;
      } else if (c == ']' || c == '}') {
        return false;
      } else if (c == '\'' || c == '"') {
        if (!skip_quoted())
          return false;
        value_last = true;
      } else if (c == '&') {
        skip_anchor();
      } else if (c == '*') {
        skip_anchor();
        value_last = true;
      } else if (c == '!') {
        skip_tag();
      } else if (c == '|' || c == '>') {
        to_line_end();
        value_last = true;
      } else {
        // A plain value, to a colon before a blank, a comment or the
        // line's end.
        while (at_ < text_.size() && !is_break(at_) &&
               !(text_[at_] == ':' && ends_word(at_ + 1)) &&
               !(text_[at_] == '#' && is_blank(text_[at_ - 1])))
          ++at_;
        value_last = true;
      }
    }
    passed_over_ = value_last ? owner_ : kNoneOver;
    next_line();
    return true;
  }

  const std::string& text_;
  size_t at_;
  size_t line_start_;
  const size_t limit_;
  size_t depth_ = 0;
  size_t past_ = std::string::npos;
  // The column of the block collection the last value belongs to, and
  // while the lines after a value are passed over, the column they must
  // be indented past to be.
  int owner_ = -1;
  int passed_over_ = kNoneOver;
  bool began_ = false;  // whether the document has begun
};

}  // namespace

size_t past_flow_depth(const std::string& text, size_t start, size_t limit) {
  return FlowDepth(text, start, limit).find();
}
