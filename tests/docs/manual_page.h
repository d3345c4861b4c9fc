#ifndef TOLVEX_TESTS_DOCS_MANUAL_PAGE_H_
#define TOLVEX_TESTS_DOCS_MANUAL_PAGE_H_

#include <string>
#include <vector>

// The manual page (doc/tolvex.1) as the text a reader sees, for the tests
// that hold it to the tables it describes.

// `text` with runs of blanks and line breaks made one blank.
std::string folded(const std::string& text);

// A line of roff text with its escapes made the characters they show.
std::string unescaped(const std::string& line);

// One section of the manual page (".SH NAME" to the next .SH) as the
// text it shows, folded.
std::string manual_section(const std::string& name);

// An entry of a list (.TP): the tag it is headed by and the text below
// it, each shown and folded, with the section and the subsection (.SS)
// it stands in and how deep it is indented (.RS).
struct ManualEntry {
  std::string subsection;
  int depth = 0;
  std::string tag;
  std::string body;
};

// The entries of one section, in the page's order.
std::vector<ManualEntry> manual_entries(const std::string& section);

#endif  // TOLVEX_TESTS_DOCS_MANUAL_PAGE_H_
