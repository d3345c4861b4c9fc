/*
 * Table test of unexpanded_part(), which finds in a path the first piece a shell would have
 * replaced, such as ~ or a variable, and gives empty text where there is none.
 */
#include "config/shell_variables.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct UnexpandedCase {
  const char* path;
  const char* unexpanded;
};

TEST(UnexpandedPart, FindsWhatAShellWouldHaveReplaced) {
  // A name is needed after the mark: $ and ${} give nothing. $env: without one is cut back to the
  // plain variable $env.
  const UnexpandedCase cases[] = {
      {"exports", ""},
      {"", ""},
      // A home folder only at the start, up to the first separator.
      {"~", "~"},
      {"~/out", "~"},
      {"~user\\out", "~user"},
      {"out/~", ""},
      {"$HOME/out", "$HOME"},
      {"a/$_x1-b", "$_x1"},
      {"${OUT}/x", "${OUT}"},
      {"${}/x", ""},
      {"${OUT", ""},
      {"$1/out", ""},
      {"$", ""},
      {"cost$", ""},
      {"$env:OUT\\x", "$env:OUT"},
      {"$ENV:Out_1/x", "$ENV:Out_1"},
      {"$env:", "$env"},
      {"$envy:x", "$envy"},
      {"%OUT%\\x", "%OUT%"},
      {"%ProgramFiles(x86)%\\x", "%ProgramFiles(x86)%"},
      {"100%", ""},
      {"50% off%", ""},
      {"%OUT", ""},
      // The first of several.
      {"%A%/$B", "%A%"},
      {"$B/%A%", "$B"},
  };
  for (const UnexpandedCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(unexpanded_part(c.path), c.unexpanded);
  }
}

}  // namespace
