#include "config/near_miss.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Which name a key was plainly meant as, whichever end of it the letters
// off are at, and the keys a few letters further off that are left as
// the user's own.
TEST(NearMiss, NamesTheKeyMeantWhereverTheLettersOffAre) {
  const std::vector<std::string> names = {"triplet", "format", "archiveName"};
  const std::vector<OtherWord> other_words = {{"output", "outputDir"}};
  const struct {
    const char* text;
    const char* meant;
  } cases[] = {
      {"archiveName", ""},
      {"ARCHIVENAME", "archiveName"},
      {"ArChIvEnAmEqb", "archiveName"},
      {"qbarchiveName", "archiveName"},
      {"archqbiveName", "archiveName"},
      {"qarchiveNameb", "archiveName"},
      {"archiveNa", "archiveName"},
      {"rchiveNam", "archiveName"},
      {"archievName", "archiveName"},
      {"rachiveNaem", "archiveName"},
      {"archiveNameqbz", ""},
      {"zarchiveNameqb", ""},
      {"arch_ive_Na_me", ""},
      {"tr_ip_le_t", ""},
      {"trpilet", "triplet"},
      {"Triplte", "triplet"},
      {"triple", "triplet"},
      {"fromat", "format"},
      {"formatt", "format"},
      {"formal", ""},
      {"form", ""},
      {"OUTPUT", "outputDir"},
      // Beyond ASCII: a letter changed, and one that shows nothing.
      {"archivéName", "archiveName"},
      {"archive\u200bName", "archiveName"},
      {"\u200btriplet", "triplet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(resembled_name(c.text, names, other_words), c.meant);
  }
}

}  // namespace
