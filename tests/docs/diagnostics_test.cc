// The reader's messages against the manual page's DIAGNOSTICS: each
// message, as the reader gives it for a file that shows it, is the tag of
// an entry under its own heading there (a key's subsection, or that of
// the file as a whole), its variable parts in the page's placeholders.
// A message left out, reworded on one side only or listed under another
// key fails here.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/read_export_settings.h"
#include "manual_page.h"

namespace {

struct MessageCase {
  // The heading of DIAGNOSTICS the message is listed under: a key's name,
  // or kFile for what is about the file as a whole.
  const char* heading;
  // A file that gives the message: its refusal, or else its warning
  // numbered `warning` (from 0).
  const char* yaml;
  // The message's variable parts, each as the reader gives it for `yaml`
  // and as the page writes it, replaced in turn from the message's start.
  std::vector<std::pair<std::string, std::string>> parts;
  bool strict = false;
  size_t warning = 0;
};

const char kFile[] = "The file and its values";

// The line tolvex prints, "tolvex: file:line:column: ...", as the page
// writes it.
std::string line_shown(const MessageCase& c) {
  ReadOptions options;
  options.strict = c.strict;
  const SettingsResult read = settings_from_text(c.yaml, options);
  Diagnostic diagnostic;
  std::string kind;
  if (!read.ok) {
    diagnostic = read.error;
  } else if (c.warning < read.warnings.size()) {
    diagnostic = read.warnings[c.warning];
    kind = "warning: ";
  } else {
    return "(no refusal, and no warning " + std::to_string(c.warning) + ")";
  }
  std::string message = diagnostic.message;
  size_t from = 0;
  for (const auto& part : c.parts) {
    const size_t at = message.find(part.first, from);
    if (at == std::string::npos)
      return "(no \"" + part.first + "\" in \"" + message + "\")";
    message.replace(at, part.first.size(), part.second);
    from = at + part.second.size();
  }
  return std::string("tolvex: file") +
         (diagnostic.line > 0 ? ":line:column" : "") + ": " + kind +
         folded(message);
}

// Whether a subsection titled `title` ("format", "overlayPorts and
// overlayTriplets") is that of `heading`.
bool is_under(const std::string& title, const std::string& heading) {
  if (title == heading)
    return true;
  for (size_t start = 0; start <= title.size();) {
    size_t end = title.size();
    for (const char* separator : {", ", " and "}) {
      const size_t at = title.find(separator, start);
      if (at < end)
        end = at;
    }
    if (title.substr(start, end - start) == heading)
      return true;
    if (end == title.size())
      break;
    start = title.compare(end, 2, ", ") == 0 ? end + 2 : end + 5;
  }
  return false;
}

const std::vector<MessageCase>& cases() {
  static const std::vector<MessageCase> all = {
      {kFile, "a\n", {}},
      {kFile, "[a]\n", {}},
      {kFile, "notes: 1\npackages: [a]\n", {{"notes", "key"}}, true},
  };
  return all;
}

TEST(DiagnosticsDocument, GiveEachMessageUnderItsHeading) {
  const std::vector<ManualEntry> entries = manual_entries("DIAGNOSTICS");
  for (const MessageCase& c : cases()) {
    const std::string shown = line_shown(c);
    SCOPED_TRACE(std::string(c.heading) + ": " + c.yaml);
    std::vector<std::string> elsewhere;
    bool found = false;
    for (const ManualEntry& entry : entries) {
      if (entry.tag != shown)
        continue;
      if (is_under(entry.subsection, c.heading))
        found = true;
      else
        elsewhere.push_back(entry.subsection);
    }
    EXPECT_TRUE(found) << "no entry \"" << shown << "\" under \"" << c.heading
                       << "\""
                       << (elsewhere.empty() ? ""
                                             : "; it is under \"" +
                                                   elsewhere.front() + "\"");
  }
}

}  // namespace
