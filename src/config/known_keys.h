#ifndef TOLVEX_CONFIG_KNOWN_KEYS_H_
#define TOLVEX_CONFIG_KNOWN_KEYS_H_

#include <string>

// The keys tolvex reads. A key that is none of them but resembles one is
// taken for a misspelling and named in a warning.
inline constexpr const char* kKnownKeys[] = {"triplet", "outputDir",
                                             "packages", "archiveName",
                                             "format"};

// The known key that `key` was plainly meant as (the same letters in
// other capitals, or one or two letters off), or nullptr when `key` is a
// known key itself or resembles none. Keys that resemble nothing are the
// user's own notes.
const char* resembled_key(const std::string& key);

#endif  // TOLVEX_CONFIG_KNOWN_KEYS_H_
