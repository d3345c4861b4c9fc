#include "config/parse_events.h"

#include <exception>
#include <sstream>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

namespace {

class Reader : public YAML::EventHandler {
 public:
  Reader(ParseEvents* events, const char* key, size_t entry)
      : events_(events), key_(key), entry_(entry) {}

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override { add(nullptr); }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
    if (is_asked_for(mark))
      events_->alias = mark;
    add(nullptr);
  }
  void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                const std::string& value) override {
    events_->last_scalar = mark;
    events_->last_scalar_place = next_place(mark);
    add(&value);
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string&,
                       YAML::anchor_t,
                       YAML::EmitterStyle::value style) override {
    open(mark, true, style);
  }
  void OnSequenceEnd() override { close(); }
  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value style) override {
    open(mark, false, style);
  }
  void OnMapEnd() override { close(); }

 private:
  struct Level {
    Place place;  // of the collection itself
    size_t children;
    std::string last_key;  // of a mapping: the key read last
    bool in_asked_list;
  };

  // Where the value written at `mark` is.
  Place next_place(const YAML::Mark& mark) const {
    if (levels_.empty())
      return {};
    const Level& level = levels_.back();
    // A key: value pair in a list is a mapping that begins at its key;
    // until a value follows, the key is the entry as written.
    const ParseEvents::Open& innermost = events_->open.back();
    if (level.children == 0 && !innermost.list && innermost.flow &&
        innermost.mark.pos == mark.pos)
      return level.place;
    if (!events_->open.back().list)
      return level.children % 2 == 0 ? Place{Place::kKey, "", 0, ""}
                                     : value_place(level.place, level.last_key);
    return entry_place(level.place, level.children + 1);
  }

  // Whether the next value is the one asked for: the first value of the
  // key at the top, or the entry asked for of the list there.
  bool is_asked_for(const YAML::Mark& mark) const {
    if (key_ == nullptr || levels_.empty())
      return false;
    size_t depth = levels_.size();
    // In a list, a mapping that begins here is one the entry may begin.
    const ParseEvents::Open& innermost = events_->open.back();
    if (depth > 1 && levels_.back().children == 0 && !innermost.list &&
        innermost.flow && innermost.mark.pos == mark.pos)
      --depth;
    const Level& level = levels_[depth - 1];
    if (entry_ == 0)
      return depth == 1 && awaiting_value_;
    return level.in_asked_list && level.children + 1 == entry_;
  }

  // Counts a value as the next child of the innermost collection; a key
  // is remembered for the value after it.
  void add(const std::string* scalar) {
    if (levels_.empty())
      return;
    Level& level = levels_.back();
    bool is_key = !events_->open.back().list && level.children % 2 == 0;
    if (levels_.size() == 1 && !is_key)
      awaiting_value_ = false;
    if (is_key) {
      level.last_key = scalar != nullptr ? *scalar : "";
      if (levels_.size() == 1 && key_ != nullptr && !key_seen_ &&
          level.last_key == key_)
        key_seen_ = awaiting_value_ = true;
    }
    ++level.children;
  }

  void open(const YAML::Mark& mark, bool list,
            YAML::EmitterStyle::value style) {
    Place place = next_place(mark);
    bool asked_list = list && entry_ > 0 && levels_.size() == 1 &&
                      awaiting_value_;
    add(nullptr);
    events_->open.push_back({mark, list, style == YAML::EmitterStyle::Flow});
    levels_.push_back({place, 0, "", asked_list});
  }

  void close() {
    if (levels_.empty())
      return;
    levels_.pop_back();
    events_->open.pop_back();
  }

  ParseEvents* events_;
  const char* key_;
  size_t entry_;
  std::vector<Level> levels_;
  bool key_seen_ = false;
  bool awaiting_value_ = false;
};

}  // namespace

std::string words_for(const Place& place) {
  const std::string of = place.of.empty() ? "" : " of " + place.of;
  switch (place.kind) {
    case Place::kDocument:
      return "the value";
    case Place::kKey:
      return "this key";
    case Place::kValue:
      return place.of.empty() ? "the value of " + place.key
                              : "the " + place.key + of;
    case Place::kEntry:
      break;
  }
  const std::string entry = "entry " + std::to_string(place.entry);
  if (place.key.empty())
    return entry + (place.of.empty() ? " of a list" : of);
  return place.key + " " + entry + of;
}

namespace {

// What the values inside the collection at `place` are inside of.
std::string inside(const Place& place) {
  return place.kind == Place::kEntry ? words_for(place) : place.of;
}

}  // namespace

Place entry_place(const Place& list, size_t number) {
  return {Place::kEntry, list.kind == Place::kValue ? list.key : "", number,
          inside(list)};
}

Place value_place(const Place& mapping, const std::string& key) {
  return {Place::kValue, key, 0, inside(mapping)};
}

ParseEvents parse_events(const std::string& text, const char* key,
                         size_t entry) {
  ParseEvents events;
  std::istringstream in(text);
  Reader reader(&events, key, entry);
  try {
    YAML::Parser parser(in);
    parser.HandleNextDocument(reader);
  } catch (const YAML::DeepRecursion&) {
    events.too_deep = true;
  } catch (const std::exception&) {
    // Where it stopped is what is asked for.
  }
  return events;
}
