#ifndef TOLVEX_CONFIG_DOCUMENT_H_
#define TOLVEX_CONFIG_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/mark.h>

#include "config/source_text.h"

// A configuration document as its readers need it, made in one reading of
// the library's events: the values of the top-level keys asked for, with
// everything they hold, and every value written with an anchor (&name),
// which an alias (*name) may bring anywhere later. Everything else is
// read and passed over, so that a file of notes the keys never look at
// takes no memory. An alias is kept as a reference to its anchor's value,
// never copied: a value that aliases repeat takes room once, and only
// the readers that walk it count what it comes to.

enum class ValueKind : std::uint8_t { kNull, kScalar, kList, kMapping };

class Document;

// A value of the document, or of a value it holds. Cheap to copy; valid
// while its document is.
struct Value {
  const Document* document = nullptr;
  std::uint32_t node = 0;
  // The outermost alias on the way to this value, or kNone: a refusal of
  // anything reached through an alias points where the alias is written.
  std::uint32_t via_alias = kNone;
  // The first alias met inside what `via_alias` names, or kNone: where
  // the way to this value leaves the alias's value.
  std::uint32_t inner_alias = kNone;

  static constexpr std::uint32_t kNone = 0xffffffff;

  ValueKind kind() const;
  bool is_null() const { return kind() == ValueKind::kNull; }
  bool is_scalar() const { return kind() == ValueKind::kScalar; }
  bool is_list() const { return kind() == ValueKind::kList; }
  bool is_mapping() const { return kind() == ValueKind::kMapping; }
  // Where the library places the value: where it is written, before its
  // anchor or tag; for an alias, where the value it names is written.
  const YAML::Mark& mark() const;
  bool is_alias() const;
  // Where the alias is written, for an alias.
  const YAML::Mark& alias_mark() const;
  // Where the value is written as the document shows it: reached through
  // an alias, where that alias is.
  const YAML::Mark& written_mark() const;
  // Where the value is written inside what the outermost alias names:
  // its own place, or that of the alias inside it the way goes through.
  const YAML::Mark& mark_in_alias() const;
  std::string_view text() const;  // of a scalar
  // Entries of a list, or pairs of a mapping, in file order.
  size_t size() const;
  Value entry(size_t index) const;
  Value key(size_t pair) const;
  Value value(size_t pair) const;

 private:
  // The node of the value itself: for an alias, the one it names.
  std::uint32_t target() const;
  Value child(std::uint32_t index) const;
};

// A top-level key of the table, where the file first has it, and what
// it holds; `found` is false when the file does not have it.
struct FoundKey {
  bool found = false;
  Value key;
  Value value;
  std::vector<YAML::Mark> repeated_at;  // its later places
};

// A top-level key of the file's own that is none of those asked for.
struct OtherKey {
  std::string text;
  YAML::Mark mark;  // where it is written
  // For a key written as an alias, the node of the value it names, whose
  // text is the key's; `text` is then empty, so that a long anchored
  // text is not copied for every alias.
  std::uint32_t alias_of = Value::kNone;
};

// Where a quoted value begins whose quote the text never closes, and the
// words for it ("the value of triplet"); a null mark when there is none.
struct RunawayQuote {
  YAML::Mark mark = YAML::Mark::null_mark();
  std::string words;
};

// A collection still open where the parser stopped.
struct OpenCollection {
  YAML::Mark mark;
  bool list;
  bool flow;
};

class Document {
 public:
  explicit Document(const SourceText& source) : source_(source) {}

  const SourceText& source() const { return source_; }
  std::string_view text_of(const OtherKey& key) const;
  ValueKind root_kind = ValueKind::kNull;
  YAML::Mark root_mark = YAML::Mark::null_mark();
  // One for each name asked for, in that order.
  std::vector<FoundKey> keys;
  std::vector<OtherKey> other_keys;
  // A quoted value whose quote the text never closes, which the library
  // lets run on to the end of the file.
  RunawayQuote runaway_quote;
  // The last value in double quotes that holds an escaped quote (\") and
  // is closed only on a later line: most often a Windows path whose
  // closing quote is escaped ("D:\out\"), closed by the next value's
  // opening quote. Its mark is null when there is none.
  RunawayQuote escaped_quote;
  size_t escaped_quote_closed = 0;  // where its quote is closed, the offset
  // Where the parser stopped early: the offset just past the last token
  // it gave a value for, and the words for the value that was to come
  // next ("the value of outputDir").
  size_t after_last_value = 0;
  std::string next_value_words;
  // The top-level key whose value the parser stopped in, or "".
  std::string stopped_in_key;
  // Whether the file has an alias (*name) anywhere.
  bool has_alias = false;
  std::vector<BlockScalar> block_scalars;
  // Where the parser stopped, when it did before the document's end: the
  // collections still open (innermost last), and whether it stopped at
  // values nested too deeply.
  std::vector<OpenCollection> open;
  bool too_deep = false;
  // Where a second document begins, which is not read; a null mark when
  // there is none.
  YAML::Mark second_document = YAML::Mark::null_mark();

 private:
  friend struct Value;
  friend class DocumentBuilder;

  struct Node {
    YAML::Mark mark;
    ValueKind kind;
    bool alias;
    // A scalar: its text in `texts_`; a collection: its children in
    // `children_` (a mapping's as key, value, key, ...); an alias: the
    // node of its value in `first`.
    std::uint32_t first;
    std::uint32_t size;
  };

  // The text of the scalar `node`.
  std::string_view scalar_text(std::uint32_t node) const;

  const SourceText& source_;
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> children_;
  std::string texts_;
};

// Thrown where values nest deeper than the library reads, or than the
// stack can take; `mark` is where the library was reading ahead to.
struct NestedTooDeeply {
  YAML::Mark mark;
};

// Reads the document of `source` (its first), keeping the values of the
// top-level keys named `keys` and of anchors. The library's exceptions
// pass on unchanged, but for values nested too deeply (NestedTooDeeply),
// with what was read up to them in `document` (where the parser stopped,
// the quote that runs on).
void read_document(const std::vector<std::string>& keys, Document* document);

#endif  // TOLVEX_CONFIG_DOCUMENT_H_
