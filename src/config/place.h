#ifndef TOLVEX_CONFIG_PLACE_H_
#define TOLVEX_CONFIG_PLACE_H_

#include <cstddef>
#include <string>

// Where a value is in the document, in the words a message uses for it:
// a key's value ("triplet"), an entry of a list ("packages entry 2"), a
// key inside an entry ("the name of packages entry 2"), a key itself.
struct Place {
  enum Kind { kDocument, kKey, kValue, kEntry };
  Kind kind = kDocument;
  // The key of the value, or of the list the entry is in; "" for a list
  // that is no key's value.
  std::string key;
  size_t entry = 0;  // kEntry: counted from 1
  // The entry of a list that the mapping holding this value is, or null;
  // it outlives this place.
  const Place* of = nullptr;
};

// "triplet", "packages entry 2", "the name of packages entry 2",
// "triplet entry 1 of packages entry 2", "entry 1 of notes entry 3",
// "entry 2 of a list", "this key", "the value".
std::string words_for(const Place& place);

// The same where the value is the subject of a sentence about what it
// holds: a key's value is "the value of triplet".
std::string value_words_for(const Place& place);

// What the values inside the collection at `place` are inside of.
inline const Place* inside(const Place& place) {
  return place.kind == Place::kEntry ? &place : place.of;
}

#endif  // TOLVEX_CONFIG_PLACE_H_
