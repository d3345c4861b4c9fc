#include "config/place.h"

namespace {

// "packages entry 2", "entry 1" (of a list that is no key's value).
void append_entry(const Place& place, std::string* words) {
  if (!place.key.empty()) {
    *words += place.key;
    *words += ' ';
  }
  *words += "entry ";
  *words += std::to_string(place.entry);
}

// " of packages entry 2 ...": what the value is inside of. Each `of` is
// an entry, so the words are made from the inside out without recursion,
// however deep the lists.
void append_of(const Place& place, std::string* words) {
  for (const Place* outer = place.of; outer != nullptr; outer = outer->of) {
    *words += " of ";
    append_entry(*outer, words);
    if (outer->key.empty() && outer->of == nullptr)
      *words += " of a list";
  }
}

}  // namespace

std::string words_for(const Place& place) {
  std::string words;
  // Room for what a message adds, so that it grows once.
  words.reserve(96);
  switch (place.kind) {
    case Place::kDocument:
      return "the value";
    case Place::kKey:
      return "this key";
    case Place::kValue:
      if (place.of == nullptr)
        return place.key;
      words = "the " + place.key;
      append_of(place, &words);
      return words;
    case Place::kEntry:
      break;
  }
  append_entry(place, &words);
  if (place.key.empty() && place.of == nullptr)
    words += " of a list";
  append_of(place, &words);
  return words;
}

std::string value_words_for(const Place& place) {
  if (place.kind == Place::kValue && place.of == nullptr)
    return "the value of " + place.key;
  return words_for(place);
}
