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
    if (is_asked_for())
      events_->alias = mark;
    add(nullptr);
  }
  void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                const std::string& value) override {
    events_->last_scalar = mark;
    events_->last_scalar_place = next_place();
    // A key: value pair in a list is a mapping that begins at its key;
    // until a value follows, the key is the entry as written.
    if (!levels_.empty() && levels_.back().children == 0 &&
        !events_->open.back().list && events_->open.back().flow &&
        events_->open.back().mark.pos == mark.pos)
      events_->last_scalar_place = levels_.back().place;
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
    std::string key;       // whose value the collection is, or ""
    std::string last_key;  // of a mapping: the key read last
    bool in_asked_list;
  };

  Place next_place() const {
    if (levels_.empty())
      return {};
    const Level& level = levels_.back();
    if (!events_->open.back().list)
      return level.children % 2 == 0
                 ? Place{Place::kKey, "", 0}
                 : Place{Place::kValue, level.last_key, 0};
    return {Place::kEntry, level.key, level.children + 1};
  }

  // Whether the next value is the one asked for: the first value of the
  // key at the top, or the entry asked for of the list there.
  bool is_asked_for() const {
    if (key_ == nullptr || levels_.empty())
      return false;
    const Level& level = levels_.back();
    if (entry_ == 0)
      return levels_.size() == 1 && awaiting_value_;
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
    Place place = next_place();
    bool asked_list = list && entry_ > 0 && levels_.size() == 1 &&
                      awaiting_value_;
    add(nullptr);
    events_->open.push_back({mark, list, style == YAML::EmitterStyle::Flow});
    levels_.push_back({place, 0, place.kind == Place::kValue ? place.key : "",
                       "", asked_list});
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
  switch (place.kind) {
    case Place::kDocument:
      return "the value";
    case Place::kKey:
      return "this key";
    case Place::kValue:
      return "the value of " + place.key;
    case Place::kEntry:
      break;
  }
  if (place.key.empty())
    return "entry " + std::to_string(place.entry) + " of a list";
  return place.key + " entry " + std::to_string(place.entry);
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
