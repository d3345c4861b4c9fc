#include "workflow_command.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
  std::string text;
  std::string message;   // escaped in the message
  std::string property;  // escaped in a property's value
};

TEST(WorkflowCommand, EscapesWhatWouldEndAPartEarly) {
  const EscapeCase cases[] = {
      {"", "", ""},
      {"plain text", "plain text", "plain text"},
      {"100%", "100%25", "100%25"},
      {"%25", "%2525", "%2525"},
      {"a\nb", "a%0Ab", "a%0Ab"},
      {"a\r\nb", "a%0D%0Ab", "a%0D%0Ab"},
      {"D:/export", "D:/export", "D%3A/export"},
      {"a,b", "a,b", "a%2Cb"},
      {"::error::x", "::error::x", "%3A%3Aerror%3A%3Ax"},
      {"file=x,line=1", "file=x,line=1", "file=x%2Cline=1"},
      {"%:,\r\n", "%25:,%0D%0A", "%25%3A%2C%0D%0A"},
      {"\"quoted\" \\ and \t tab", "\"quoted\" \\ and \t tab",
       "\"quoted\" \\ and \t tab"},
      {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(escape_workflow_message(c.text), c.message);
    EXPECT_EQ(escape_workflow_property(c.text), c.property);
  }
}

TEST(WorkflowCommand, NamesTheFileLineAndColumn) {
  EXPECT_EQ(workflow_command("error", "ci/deps.yaml", 7, 15,
                             "format must be zip, 7zip or raw, not \"tar\""),
            "::error file=ci/deps.yaml,line=7,col=15::format must be zip, "
            "7zip or raw, not \"tar\"");
  EXPECT_EQ(workflow_command("warning", "C:\\a,b\\100%.yaml", 1, 2, "50%: x"),
            "::warning file=C%3A\\a%2Cb\\100%25.yaml,line=1,col=2::50%25: x");
}

}  // namespace
