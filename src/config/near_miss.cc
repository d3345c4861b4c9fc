#include "config/near_miss.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower_case(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Letters to insert, delete, change or swap with a neighbour to turn `a`
// into `b` (optimal string alignment); anything over 2 counts as 3.
size_t letters_off(const std::string& a, const std::string& b) {
  if (a.size() > b.size() + 2 || b.size() > a.size() + 2)
    return 3;
  std::vector<std::vector<size_t>> d(a.size() + 1,
                                     std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i)
    d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j)
    d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                          d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return std::min<size_t>(d[a.size()][b.size()], 3);
}

}  // namespace

std::string resembled_name(const std::string& text,
                           const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (text == name)
      return "";
  }
  const std::string lower = lower_case(text);
  for (const std::string& name : names) {
    if (lower == lower_case(name))
      return name;
  }
  for (const std::string& name : names) {
    if (letters_off(lower, lower_case(name)) <= 2)
      return name;
  }
  return "";
}
