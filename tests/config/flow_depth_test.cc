#include "config/flow_depth.h"

#include <string>

#include <gtest/gtest.h>

namespace {

const size_t npos = std::string::npos;

// Brackets are counted where they open a collection, and only there: the
// text is cut just past the one too many, never where the library would
// nest less.
TEST(FlowDepth, CountsTheBracketsThatOpenCollections) {
  const struct {
    const char* name;
    std::string text;
    size_t past;
  } cases[] = {
      {"nothing deep", "notes: [[a], {b: [c]}]\npackages: [z]\n", npos},
      {"one too many at once", "a: [[[[", 7},
      {"a value before each", "a: [x,[x,[x,[x,", 13},
      {"a comma before each", "a: [,[,[,[", 10},
      {"a mapping's values", "a: {k: {k: [{k: ", 13},
      {"in a block list, over lines", "- [\n  [\n  [ # [\n  [", 19},
      {"closed ones are not open", "a: [[]]\nb: [[[]]]\nc: [[[[", 25},
      {"in quotes, with their escapes", "a: ['[[[[', \"[\\\"[[[[\", [[[[", 26},
      {"after an anchor, a tag and a JSON colon",
       "a: &x !t [{\"k\":[[", 17},
      {"a second document is not counted", "a: b\n---\nc: [[[[[[", npos},
      {"a marker before the first", "---\nc: [[[[", 11},
      {"a quote never closed", "a: '[[[[[[", npos},
      {"a closing bracket outside any", "a: ]\nb: [[[[[[", npos},
      // A bracket inside a value opens nothing; nor on a line that may be
      // the text of the value above.
      {"in a plain value", "a: b[[[[[\n- x[[[[[\n", npos},
      {"in a plain value in brackets", "a: [b'c, [[[", 12},
      {"in a comment", "# [[[[[\na: b # [[[[[\n", npos},
      {"in a block scalar", "a: |\n  [[[[[\n  [[[[[\nb: [[[[", 28},
      {"below a plain value", "- a\n  [[[[[\n- [[[[", 18},
      {"below a key's value in an entry", "- k: |\n    [[[[[\n  j: [[[[", 26},
      {"a quote in a plain value begins nothing", "a: it's\nb: [[[['", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(past_flow_depth(c.text, 0, 3), c.past);
  }
  // Counted from the byte after a byte order mark.
  EXPECT_EQ(past_flow_depth("\xef\xbb\xbf[[[[", 3, 3), 7u);
}

}  // namespace
