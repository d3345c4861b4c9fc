#include "config/near_miss.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "config/text_encoding.h"

namespace {

// The code point of the UTF-8 sequence of `size` bytes at `at`.
char32_t code_point(const std::string& text, size_t at, size_t size) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (size == 1)
    return lead;
  char32_t c = lead & (0x7f >> size);
  for (size_t i = 1; i < size; ++i)
    c = c << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3f);
  return c;
}

// Characters that take no room and show nothing: a key that holds one
// looks like the key without it.
bool is_invisible(char32_t c) {
  return c == 0xad || c == 0x034f || c == 0x061c || c == 0x180e ||
         (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206f) ||
         c == 0xfeff;
}

// `text` as compared: its characters, capitals made small, without the
// ones that show nothing.
std::u32string compared_form(const std::string& text) {
  std::u32string form;
  form.reserve(text.size());
  for (size_t at = 0, size = 0; at < text.size(); at += size) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // Keys are nearly all ASCII, which is neither decoded nor invisible.
    if (lead < 0x80) {
      size = 1;
      form.push_back(static_cast<char32_t>(
          lead >= 'A' && lead <= 'Z' ? lead - 'A' + 'a' : lead));
      continue;
    }
    size = character_size(text, at);
    char32_t c = code_point(text, at, size);
    if (!is_invisible(c))
      form.push_back(c);
  }
  return form;
}

// Letters to insert, delete, change or swap with a neighbour to turn `a`
// into `b` (optimal string alignment); anything over 2 counts as 3. What
// the two begin and end with alike takes no edit, and leaving it out
// gives the same count, so only the rest is compared: of a key that is a
// name with a letter or two more, nearly nothing. Only the cells within
// two of the diagonal can come to 2 or less, so only they are filled,
// three rows at a time: the row and the two before it.
size_t letters_off(std::u32string_view a, std::u32string_view b) {
  const size_t kFar = 3;
  if (a.size() > b.size() + 2 || b.size() > a.size() + 2)
    return kFar;
  while (!a.empty() && !b.empty() && a.front() == b.front()) {
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  while (!a.empty() && !b.empty() && a.back() == b.back()) {
    a.remove_suffix(1);
    b.remove_suffix(1);
  }
  const size_t width = b.size() + 1;
  // Every cell holds 0 to 3. Names are short: their rows fit in a few
  // bytes here, and only a long triplet's take the heap.
  unsigned char short_rows[3 * 32];
  std::vector<unsigned char> long_rows;
  unsigned char* rows = short_rows;
  if (width > 32) {
    long_rows.resize(3 * width);
    rows = long_rows.data();
  }
  auto row = [rows, width](size_t i) { return &rows[i % 3 * width]; };
  std::fill(rows, rows + 3 * width, kFar);
  for (size_t j = 0; j < width && j <= 2; ++j)
    row(0)[j] = static_cast<unsigned char>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    unsigned char* d = row(i);
    const unsigned char* up = row(i - 1);
    const unsigned char* two_up = row(i - 2);
    std::fill(d, d + width, kFar);
    if (i <= 2)
      d[0] = static_cast<unsigned char>(i);
    const size_t last = std::min(b.size(), i + 2);
    for (size_t j = i > 2 ? i - 2 : 1; j <= last; ++j) {
      const int change = a[i - 1] == b[j - 1] ? 0 : 1;
      int cell = std::min({up[j] + 1, d[j - 1] + 1, up[j - 1] + change,
                           static_cast<int>(kFar)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        cell = std::min(cell, two_up[j - 2] + 1);
      d[j] = static_cast<unsigned char>(cell);
    }
  }
  return row(a.size())[b.size()];
}

// Two neighbouring letters in the other order.
bool swapped(const std::u32string& key, const std::u32string& name) {
  if (key.size() != name.size())
    return false;
  size_t first = 0;
  while (first < key.size() && key[first] == name[first])
    ++first;
  return first + 1 < key.size() && key[first] == name[first + 1] &&
         key[first + 1] == name[first] &&
         key.compare(first + 2, std::u32string::npos, name, first + 2,
                     std::u32string::npos) == 0;
}

// A name of up to six letters is near only a key that keeps all its
// letters: two of them swapped, or one letter more.
bool is_near_miss(const std::u32string& key, const std::u32string& name) {
  const size_t off = letters_off(key, name);
  if (name.size() > 6)
    return off <= 2;
  return off == 1 && (key.size() == name.size() + 1 || swapped(key, name));
}

}  // namespace

NearMisses::NearMisses(const std::vector<std::string>& names,
                       const std::vector<OtherWord>& other_words) {
  for (const std::string& name : names)
    names_.push_back({name, compared_form(name)});
  for (const OtherWord& other : other_words)
    other_words_.push_back({other.name, compared_form(other.word)});
}

std::string NearMisses::resembled_name(const std::string& text) const {
  for (const Form& name : names_) {
    if (text == name.name)
      return "";
  }
  const std::u32string key = compared_form(text);
  for (const Form& name : names_) {
    if (key == name.form)
      return name.name;
  }
  for (const Form& other : other_words_) {
    if (key == other.form)
      return other.name;
  }
  for (const Form& name : names_) {
    if (is_near_miss(key, name.form))
      return name.name;
  }
  return "";
}

std::string resembled_name(const std::string& text,
                           const std::vector<std::string>& names,
                           const std::vector<OtherWord>& other_words) {
  return NearMisses(names, other_words).resembled_name(text);
}

std::string invisible_characters_shown(const std::string& text) {
  // Every character that shows nothing is beyond ASCII.
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return (c & 0x80) != 0; }))
    return text;
  std::string shown;
  for (size_t at = 0, size = 0; at < text.size(); at += size) {
    size = character_size(text, at);
    char32_t c = code_point(text, at, size);
    if (!is_invisible(c)) {
      shown.append(text, at, size);
      continue;
    }
    char name[16];
    std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(c));
    shown += name;
  }
  return shown;
}
