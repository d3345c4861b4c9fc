#include "config/place.h"

std::string words_for(const Place& place) {
  // Each `of` is an entry, so the words are built from the outside in
  // without recursion, however deep the lists.
  std::string of;
  for (const Place* outer = place.of; outer != nullptr; outer = outer->of) {
    std::string words =
        (outer->key.empty() ? "entry " : outer->key + " entry ") +
        std::to_string(outer->entry);
    if (outer->key.empty() && outer->of == nullptr)
      words += " of a list";
    of += " of " + words;
  }
  switch (place.kind) {
    case Place::kDocument:
      return "the value";
    case Place::kKey:
      return "this key";
    case Place::kValue:
      return of.empty() ? place.key : "the " + place.key + of;
    case Place::kEntry:
      break;
  }
  const std::string entry = "entry " + std::to_string(place.entry);
  if (place.key.empty())
    return entry + (of.empty() ? " of a list" : of);
  return place.key + " " + entry + of;
}

std::string value_words_for(const Place& place) {
  if (place.kind == Place::kValue && place.of == nullptr)
    return "the value of " + place.key;
  return words_for(place);
}
