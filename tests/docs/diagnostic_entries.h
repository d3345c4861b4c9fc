#ifndef TOLVEX_TESTS_DOCS_DIAGNOSTIC_ENTRIES_H_
#define TOLVEX_TESTS_DOCS_DIAGNOSTIC_ENTRIES_H_

#include <string>
#include <utility>
#include <vector>

#include "manual_page.h"

// A message as the manual page's DIAGNOSTICS lists it: its variable
// parts in the page's placeholders, and the tag of an entry under its own
// heading there. Shared by the tests that hold each kind of message
// (the reader's, the command line's, a run's) to the page.

// A message's variable parts, each as the program gives it and as the
// page writes it ("x64-linux", "triplet"), replaced in turn from the
// message's start.
using MessageParts = std::vector<std::pair<std::string, std::string>>;

// Ends a part that is a text and, after it, the rest of the message
// whatever it is: the page writes the text and a placeholder for the
// rest, whose forms it lists apart.
extern const char kRest[];

// A part that is the next number in the message, whatever its digits: a
// size or a count that depends on the system.
extern const char kNumber[];

// `message` with `parts` replaced, or why one of them is not in it.
std::string with_placeholders(std::string message, const MessageParts& parts);

// Whether a subsection titled `title` ("format", "overlayPorts and
// overlayTriplets", "Arguments (status 0, ...)") is that of `heading`.
bool is_under(const std::string& title, const std::string& heading);

// Fails the test unless `shown` is the tag of an entry of DIAGNOSTICS
// (`entries`) under `heading`, whose text (its own or that of the
// entries inside it) lists the second of each of `listed`, `message`
// holding the first: the forms of a variable part, as the program gives
// them and as the page writes them.
void expect_entry_under(const std::vector<ManualEntry>& entries,
                        const std::string& heading, const std::string& shown,
                        const std::string& message,
                        const MessageParts& listed = {});

#endif  // TOLVEX_TESTS_DOCS_DIAGNOSTIC_ENTRIES_H_
