#ifndef TOLVEX_CONFIG_NEAR_MISS_H_
#define TOLVEX_CONFIG_NEAR_MISS_H_

#include <string>
#include <vector>

// The one of `names` that `text` was plainly meant as (the same letters
// in other capitals, or one or two letters off), or "" when `text` is one
// of them itself or resembles none. A key that resembles no known key is
// the user's own note.
std::string resembled_name(const std::string& text,
                           const std::vector<std::string>& names);

#endif  // TOLVEX_CONFIG_NEAR_MISS_H_
