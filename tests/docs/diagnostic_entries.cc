/*
 * Turns a message the program gave into the tag the manual page should have for it, and checks
 * that the page has it there. with_placeholders() swaps the variable parts for the page's
 * placeholders; expect_entry_under() then looks among the page's entries for that tag, asking
 * is_under() whether an entry's subsection belongs to the heading. Nothing is kept between calls,
 * and a mismatch is reported through EXPECT macros, so the calling test runs on.
 */
#include "diagnostic_entries.h"

#include <gtest/gtest.h>

const char kRest[] = "\x01";
const char kNumber[] = "\x02";

namespace {

// Where the part `part` is in `message` from `from`, and its length.
std::pair<size_t, size_t> part_in(const std::string& message,
                                  const std::string& part, size_t from) {
  if (part != kNumber)
    return {message.find(part, from), part.size()};
  const size_t at = message.find_first_of("0123456789", from);
  if (at == std::string::npos)
    return {at, 0};
  // For a number that ends the message the second find gives npos; npos - at is then a huge
  // length, which replace() cuts to what is left.
  return {at, message.find_first_not_of("0123456789", at) - at};
}

}  // namespace

std::string with_placeholders(std::string message, const MessageParts& parts) {
  size_t from = 0;
  for (const auto& part : parts) {
    const size_t rest = part.first.find(kRest);
    if (rest != std::string::npos) {
      const size_t at = message.find(part.first.substr(0, rest), from);
      if (at == std::string::npos)
        break;
      // The text before the mark stays and what follows it goes: for "vcpkg takes: " `rest` is 13,
      // so the cut starts 13 characters past the match. Nothing is left to search, so such a part
      // has to be the last.
      message.replace(at + rest, std::string::npos, part.second);
      break;
    }
    const auto [at, size] = part_in(message, part.first, from);
    if (at == std::string::npos)
      return "(no \"" + part.first + "\" in \"" + message + "\")";
    message.replace(at, size, part.second);
    // Past the placeholder, so that a later part cannot match inside it.
    from = at + part.second.size();
  }
  return message;
}

bool is_under(const std::string& title, const std::string& heading) {
  // A remark in brackets after the heading says what holds for all of
  // its entries.
  if (title == heading ||
      title.compare(0, heading.size() + 2, heading + " (") == 0)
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
    // Two characters for ", ", five for " and ": in "overlayPorts and overlayTriplets" the first
    // name ends at 12 and the next starts at 17.
    start = title.compare(end, 2, ", ") == 0 ? end + 2 : end + 5;
  }
  return false;
}

namespace {

// The text of entries[at] and of the entries inside it.
std::string entry_text(const std::vector<ManualEntry>& entries, size_t at) {
  std::string text = entries[at].body;
  for (size_t i = at + 1;
       i < entries.size() && entries[i].depth > entries[at].depth; ++i)
    text += " " + entries[i].tag + " " + entries[i].body;
  return text;
}

}  // namespace

void expect_entry_under(const std::vector<ManualEntry>& entries,
                        const std::string& heading, const std::string& shown,
                        const std::string& message,
                        const MessageParts& listed) {
  std::vector<std::string> elsewhere;
  bool found = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ManualEntry& entry = entries[i];
    if (entry.tag != shown)
      continue;
    if (!is_under(entry.subsection, heading)) {
      elsewhere.push_back(entry.subsection);
      continue;
    }
    found = true;
    const std::string text = entry_text(entries, i);
    for (const auto& piece : listed) {
      // Looked for in the message as given, not in `shown`, where placeholders have taken the
      // place of such pieces.
      EXPECT_NE(message.find(piece.first), std::string::npos)
          << "tolvex gives no \"" << piece.first << "\" in \"" << message
          << "\"";
      EXPECT_NE(text.find(piece.second), std::string::npos)
          << "the entry of \"" << shown << "\" does not list \"" << piece.second
          << "\"";
    }
  }
  EXPECT_TRUE(found) << "no entry \"" << shown << "\" under \"" << heading
                     << "\""
                     << (elsewhere.empty()
                             ? ""
                             : "; it is under \"" + elsewhere.front() + "\"");
}
