#ifndef TOLVEX_CONFIG_NEAR_MISS_H_
#define TOLVEX_CONFIG_NEAR_MISS_H_

#include <string>
#include <vector>

// A word users plainly mean by one of the names ("output" for
// "outputDir").
struct OtherWord {
  const char* word;
  const char* name;
};

// The one of `names` that `text` was plainly meant as, or "" when `text`
// is one of them itself or resembles none. Plainly meant: the same
// letters in other capitals, one of `other_words`, or a few letters off
// the name: one or two for a name of more than six letters, and for a
// shorter one, where a letter changed or dropped is often another word
// ("formal" or "form" is no "format"), only two neighbours swapped or one
// letter more. Characters that show nothing (a zero-width space) are left
// out of the comparison. A key that resembles no known key is the user's
// own note.
std::string resembled_name(const std::string& text,
                           const std::vector<std::string>& names,
                           const std::vector<OtherWord>& other_words);

// The same for many texts against one list of names, whose compared
// forms are made once.
class NearMisses {
 public:
  NearMisses(const std::vector<std::string>& names,
             const std::vector<OtherWord>& other_words);
  std::string resembled_name(const std::string& text) const;

 private:
  struct Form {
    std::string name;
    std::u32string form;
  };
  std::vector<Form> names_;
  std::vector<Form> other_words_;  // each with the name it stands for
};

// `text` with each character that shows nothing written as <U+200B>,
// for a message that must tell two keys apart.
std::string invisible_characters_shown(const std::string& text);

#endif  // TOLVEX_CONFIG_NEAR_MISS_H_
