#include "config/document.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <streambuf>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include "config/place.h"
#include "stack.h"

namespace {

const std::uint32_t kNone = Value::kNone;
// The text as the parser's stream, read in place rather than copied.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(const std::string& text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

// How a value's place follows from the collection it is in, taken when
// it begins, so that the words for it can be made later, and only when a
// message needs them.
struct PlaceStep {
  Place::Kind kind = Place::kDocument;
  std::string key;   // kValue
  size_t entry = 0;  // kEntry
  // The first key of a mapping that begins with it, in a flow list: the
  // key is the entry as written, and has the mapping's place.
  bool as_collection = false;
};

}  // namespace

// The events of one document, turned into what Document holds.
class DocumentBuilder : public YAML::EventHandler {
 public:
  DocumentBuilder(const std::vector<std::string>& keys, Document* document)
      : keys_(keys),
        document_(document),
        text_(document->source().text),
        stack_top_(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))) {
    document->keys.assign(keys.size(), FoundKey());
  }

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}

  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    begin_value(mark, anchor, ValueKind::kNull, nullptr, false);
  }

  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    std::uint32_t target =
        anchor < anchors_.size() ? anchors_[anchor] : kNone;
    document_->has_alias = true;
    passed(mark, 1);
    begin_value(mark, 0, ValueKind::kNull, nullptr, false, target);
  }

  void OnScalar(const YAML::Mark& mark, const std::string&,
                YAML::anchor_t anchor, const std::string& value) override {
    look_at_scalar(mark, value);
    begin_value(mark, anchor, ValueKind::kScalar, &value, false);
  }

  void OnSequenceStart(const YAML::Mark& mark, const std::string&,
                       YAML::anchor_t anchor,
                       YAML::EmitterStyle::value style) override {
    passed(mark, 1);
    begin_value(mark, anchor, ValueKind::kList, nullptr,
                style == YAML::EmitterStyle::Flow);
  }
  void OnSequenceEnd() override { end_collection(); }

  void OnMapStart(const YAML::Mark& mark, const std::string&,
                  YAML::anchor_t anchor,
                  YAML::EmitterStyle::value style) override {
    passed(mark, 1);
    begin_value(mark, anchor, ValueKind::kMapping, nullptr,
                style == YAML::EmitterStyle::Flow);
  }
  void OnMapEnd() override { end_collection(); }

  // What the document says of where the parser stopped.
  void stopped() {
    for (const Level& level : levels_)
      document_->open.push_back({level.mark, level.list, level.flow});
    document_->next_value_words =
        value_words(next_step(YAML::Mark::null_mark()));
    if (levels_.size() > 1 && document_->root_kind == ValueKind::kMapping)
      document_->stopped_in_key = levels_[0].last_key;
  }

 private:
  struct Level {
    YAML::Mark mark;
    bool list;
    bool flow;
    size_t children = 0;
    // The node kept for it, and where its children begin in `pending_`.
    std::uint32_t node = kNone;
    size_t pending_start = 0;
    // The column of the block collection it is in, and of its last key,
    // for the block scalars inside it.
    int parent_column = -1;
    int last_key_column = -1;
    std::string last_key;  // a mapping's key read last
    PlaceStep step;
  };

  // The top-level mapping, whose keys are looked up.
  bool at_top_level() const {
    return levels_.size() == 1 && document_->root_kind == ValueKind::kMapping;
  }

  PlaceStep next_step(const YAML::Mark& mark) const {
    PlaceStep step;
    if (levels_.empty())
      return step;
    const Level& level = levels_.back();
    if (level.children == 0 && !level.list && level.mark.pos == mark.pos &&
        (level.flow || starts_flow_collection(mark))) {
      step.as_collection = true;
    } else if (!level.list) {
      step.kind = level.children % 2 == 0 ? Place::kKey : Place::kValue;
      if (step.kind == Place::kValue)
        step.key = level.last_key;
    } else {
      step.kind = Place::kEntry;
      step.entry = level.children + 1;
    }
    return step;
  }

  // Whether a collection in brackets begins at `mark`: one that the parser
  // takes for the first key of a block mapping that begins with it, as a
  // quote that runs on behind it makes it.
  bool starts_flow_collection(const YAML::Mark& mark) const {
    size_t at = value_start(document_->source(), mark);
    return at != std::string::npos && (text_[at] == '{' || text_[at] == '[');
  }

  // The words for the value that `last` begins, in the collections open.
  std::string value_words(const PlaceStep& last) const {
    std::vector<Place> places;
    places.reserve(levels_.size() + 1);
    auto follow = [&places](const PlaceStep& step) {
      if (step.as_collection && !places.empty()) {
        places.push_back(places.back());
        return;
      }
      Place place;
      place.kind = step.kind;
      if (!places.empty() && step.kind != Place::kKey) {
        const Place& outer = places.back();
        place.of = inside(outer);
        place.key = step.kind == Place::kValue  ? step.key
                    : outer.kind == Place::kValue ? outer.key
                                                  : "";
      }
      place.entry = step.entry;
      places.push_back(place);
    };
    for (const Level& level : levels_)
      follow(level.step);
    follow(last);
    return value_words_for(places.back());
  }

  // The column of the dash of the block list entry beginning at `mark`,
  // on its line before it, or -1.
  int dash_column(const YAML::Mark& mark) const {
    const SourceText& source = document_->source();
    size_t at = offset_of(source, mark);
    while (at != std::string::npos && at > source.start && text_[at - 1] == ' ')
      --at;
    if (at == std::string::npos || at <= source.start || text_[at - 1] != '-')
      return -1;
    size_t line_start = at - 1;
    while (line_start > source.start && text_[line_start - 1] != '\n')
      --line_start;
    return static_cast<int>(at - 1 - line_start);
  }

  // The column of the block collection a value beginning at `mark` is in.
  int column_for(const YAML::Mark& mark) const {
    if (levels_.empty())
      return -1;
    const Level& level = levels_.back();
    if (level.list)
      return dash_column(mark);
    return level.children % 2 == 0 ? level.parent_column
                                   : level.last_key_column;
  }

  // That the parser went past the token at `mark`, `size` bytes long.
  void passed(const YAML::Mark& mark, size_t size) {
    size_t at = offset_of(document_->source(), mark);
    if (at != std::string::npos)
      document_->after_last_value = at + size;
  }

  // A quote that the text never closes again, one that is closed only on
  // a later line after an escaped quote, and a block scalar's header, are
  // seen where the scalar is.
  void look_at_scalar(const YAML::Mark& mark, const std::string& value) {
    const SourceText& source = document_->source();
    size_t at = value_start(source, mark);
    if (at == std::string::npos)
      return;
    const char first = text_[at];
    if (first == '\'' || first == '"') {
      const size_t closed = closing_quote(text_, at);
      document_->after_last_value =
          closed == std::string::npos ? text_.size() : closed + 1;
      if (closed == std::string::npos &&
          document_->runaway_quote.mark.is_null())
        document_->runaway_quote = {mark, value_words(next_step(mark))};
      else if (first == '"' && closed != std::string::npos &&
               spans_lines(at, closed) &&
               has_escaped_quote(text_, at, closed))
        record_escaped_quote(mark, closed);
      return;
    }
    if (first == '|' || first == '>') {
      document_->block_scalars.push_back({at, column_for(mark)});
      document_->after_last_value = at + 1;
      return;
    }
    // A plain value on one line is written as it reads.
    document_->after_last_value =
        text_.compare(at, value.size(), value) == 0 ? at + value.size() : at;
  }

  // Whether a line ends between `at` and `end`; looked for there only,
  // so that many quoted values on one line cost each its own length.
  bool spans_lines(size_t at, size_t end) const {
    return std::memchr(text_.data() + at, '\n', end - at) != nullptr;
  }

  void record_escaped_quote(const YAML::Mark& mark, size_t closed) {
    document_->escaped_quote = {mark, value_words(next_step(mark))};
    document_->escaped_quote_closed = closed;
  }

  std::uint32_t add_node(const YAML::Mark& mark, ValueKind kind,
                         const std::string* scalar, std::uint32_t alias) {
    Document::Node node = {mark, kind, alias != kNone, 0, 0};
    if (alias != kNone) {
      node.first = alias;
    } else if (scalar != nullptr) {
      node.first = static_cast<std::uint32_t>(document_->texts_.size());
      node.size = static_cast<std::uint32_t>(scalar->size());
      document_->texts_ += *scalar;
    }
    document_->nodes_.push_back(node);
    return static_cast<std::uint32_t>(document_->nodes_.size() - 1);
  }

  // Every value's start: counted in the collection it is in, kept when
  // it is (inside) a value asked for or written with an anchor, and, for
  // a collection, opened.
  void begin_value(const YAML::Mark& mark, YAML::anchor_t anchor,
                   ValueKind kind, const std::string* scalar, bool flow,
                   std::uint32_t alias = kNone) {
    const bool collection = alias == kNone && (kind == ValueKind::kList ||
                                               kind == ValueKind::kMapping);
    Level* parent = levels_.empty() ? nullptr : &levels_.back();
    const bool is_key =
        parent != nullptr && !parent->list && parent->children % 2 == 0;
    const bool top_level = at_top_level();
    // A key written as an alias is the text it names, as the library's
    // tree compares keys.
    const std::uint32_t aliased_text =
        alias != kNone && document_->nodes_[alias].kind == ValueKind::kScalar
            ? alias
            : kNone;

    // The key of the table this value is of, and that this key is.
    size_t value_of = std::string::npos;
    size_t key_of = std::string::npos;
    if (parent == nullptr) {
      document_->root_kind = kind;
      document_->root_mark = mark;
    } else if (top_level && !is_key) {
      value_of = pending_key_;
      pending_key_ = std::string::npos;
    } else if (top_level && scalar != nullptr) {
      key_of = index_of(*scalar);
    } else if (top_level && aliased_text != kNone) {
      key_of = index_of(document_->scalar_text(aliased_text));
    }
    const bool first_place =
        key_of != std::string::npos && !document_->keys[key_of].found;
    const bool inside_kept = parent != nullptr && parent->node != kNone;
    std::uint32_t node = kNone;
    if (inside_kept || value_of != std::string::npos || first_place ||
        anchor != 0) {
      node = add_node(mark, kind, scalar, alias);
      if (inside_kept)
        pending_.push_back(node);
      if (anchor != 0) {
        if (anchors_.size() <= anchor)
          anchors_.resize(anchor + 1, kNone);
        anchors_[anchor] = node;
      }
    }

    if (value_of != std::string::npos) {
      document_->keys[value_of].value = value_of_node(node);
    } else if (first_place) {
      FoundKey& found = document_->keys[key_of];
      found.found = true;
      found.key = value_of_node(node);
      pending_key_ = key_of;
    } else if (key_of != std::string::npos) {
      document_->keys[key_of].repeated_at.push_back(mark);
    } else if (top_level && is_key && scalar != nullptr) {
      document_->other_keys.push_back({*scalar, mark});
    } else if (top_level && is_key && aliased_text != kNone) {
      document_->other_keys.push_back({"", mark, aliased_text});
    }
    if (is_key) {
      parent->last_key = scalar != nullptr ? *scalar : "";
      parent->last_key_column = mark.column;
    }

    if (collection) {
      check_stack(mark);
      Level level;
      level.mark = mark;
      level.list = kind == ValueKind::kList;
      level.flow = flow;
      level.node = node;
      level.pending_start = pending_.size();
      level.parent_column = column_for(mark);
      level.step = next_step(mark);
      if (parent != nullptr)
        ++parent->children;
      levels_.push_back(std::move(level));
      return;
    }
    if (parent != nullptr)
      ++parent->children;
  }

  // Refuses one more level of collections as the library refuses one
  // past its own limit, when the stack could not take much more. The
  // library takes some hundred bytes of stack for each level it nests,
  // and stops at 500; under a small stack limit it would run out first.
  // What is left when it would is kept for the reading's end. The limit
  // is asked for only once a file nests deeply: finding it costs about
  // as much as reading a short file.
  void check_stack(const YAML::Mark& mark) {
    const auto here =
        reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const size_t used = stack_top_ > here ? stack_top_ - here : 0;
    if (used <= stack_budget_)
      return;
    if (!stack_asked_) {
      const size_t kKept = 32 * 1024;
      const size_t room = stack_room();
      stack_asked_ = true;
      stack_budget_ = room == 0       ? SIZE_MAX
                      : room > kKept ? used + room - kKept
                                     : 0;
      if (used <= stack_budget_)
        return;
    }
    throw NestedTooDeeply{mark};
  }

  Value value_of_node(std::uint32_t node) const {
    Value value = {document_, node, kNone};
    if (value.is_alias())
      value.via_alias = node;
    return value;
  }

  size_t index_of(std::string_view text) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == text)
        return i;
    }
    return std::string::npos;
  }

  void end_collection() {
    if (levels_.empty())
      return;
    Level& level = levels_.back();
    if (level.node != kNone) {
      Document::Node& node = document_->nodes_[level.node];
      node.first = static_cast<std::uint32_t>(document_->children_.size());
      node.size = static_cast<std::uint32_t>(pending_.size() -
                                             level.pending_start);
      document_->children_.insert(
          document_->children_.end(),
          pending_.begin() + static_cast<std::ptrdiff_t>(level.pending_start),
          pending_.end());
      pending_.resize(level.pending_start);
    }
    levels_.pop_back();
  }

  const std::vector<std::string>& keys_;
  Document* document_;
  const std::string& text_;
  std::uintptr_t stack_top_;  // where the reading's stack began
  // Used without asking the system: deeper than any file but one made to
  // nest, and less than any stack limit leaves.
  size_t stack_budget_ = 8 * 1024;
  bool stack_asked_ = false;
  std::vector<Level> levels_;
  std::vector<std::uint32_t> pending_;  // children of the open kept lists
  std::vector<std::uint32_t> anchors_;  // the node of each anchor, by id
  // The key of the table whose value is next.
  size_t pending_key_ = std::string::npos;
};

namespace {

// Stops the reading of a second document at its start.
struct SecondDocument {
  YAML::Mark mark;
};

class SecondDocumentStart : public YAML::EventHandler {
 public:
  void OnDocumentStart(const YAML::Mark& mark) override {
    throw SecondDocument{mark};
  }
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {}
  void OnMapEnd() override {}
};

}  // namespace

void read_document(const std::vector<std::string>& keys, Document* document) {
  TextBuffer buffer(document->source().text);
  std::istream in(&buffer);
  DocumentBuilder builder(keys, document);
  YAML::Parser parser(in);
  try {
    if (!parser.HandleNextDocument(builder))
      return;
  } catch (const YAML::DeepRecursion& e) {
    builder.stopped();
    document->too_deep = true;
    throw NestedTooDeeply{e.mark};
  } catch (const NestedTooDeeply&) {
    builder.stopped();
    document->too_deep = true;
    throw;
  } catch (...) {
    builder.stopped();
    throw;
  }
  SecondDocumentStart second;
  try {
    parser.HandleNextDocument(second);
  } catch (const SecondDocument& start) {
    document->second_document = start.mark;
  } catch (const YAML::Exception& e) {
    // What follows the first document is not read, whatever it holds.
    document->second_document = e.mark;
  }
}

std::uint32_t Value::target() const {
  const Document::Node& n = document->nodes_[node];
  return n.alias ? n.first : node;
}

ValueKind Value::kind() const {
  return document->nodes_[target()].kind;
}

const YAML::Mark& Value::mark() const {
  return document->nodes_[target()].mark;
}

bool Value::is_alias() const {
  return document->nodes_[node].alias;
}

const YAML::Mark& Value::alias_mark() const {
  return document->nodes_[node].mark;
}

std::string_view Value::text() const {
  return document->scalar_text(target());
}

size_t Value::size() const {
  const Document::Node& n = document->nodes_[target()];
  if (n.kind == ValueKind::kMapping)
    return n.size / 2;
  return n.kind == ValueKind::kList ? n.size : 0;
}

Value Value::child(std::uint32_t index) const {
  const Document::Node& n = document->nodes_[target()];
  Value value = {document, document->children_[n.first + index], via_alias,
                 inner_alias};
  if (value.is_alias() && value.via_alias == kNone)
    value.via_alias = value.node;
  else if (value.is_alias() && value.inner_alias == kNone)
    value.inner_alias = value.node;
  return value;
}

const YAML::Mark& Value::written_mark() const {
  return via_alias == kNone ? mark() : document->nodes_[via_alias].mark;
}

const YAML::Mark& Value::mark_in_alias() const {
  return inner_alias == kNone ? mark() : document->nodes_[inner_alias].mark;
}

std::string_view Document::scalar_text(std::uint32_t node) const {
  const Node& n = nodes_[node];
  return std::string_view(texts_).substr(n.first, n.size);
}

std::string_view Document::text_of(const OtherKey& key) const {
  return key.alias_of == Value::kNone ? std::string_view(key.text)
                                      : scalar_text(key.alias_of);
}

Value Value::entry(size_t index) const {
  return child(static_cast<std::uint32_t>(index));
}

Value Value::key(size_t pair) const {
  return child(static_cast<std::uint32_t>(2 * pair));
}

Value Value::value(size_t pair) const {
  return child(static_cast<std::uint32_t>(2 * pair + 1));
}
