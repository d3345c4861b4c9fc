#ifndef TOLVEX_CONFIG_BINARY_SOURCES_H_
#define TOLVEX_CONFIG_BINARY_SOURCES_H_

#include <cstddef>
#include <string>
#include <vector>

// vcpkg's binary sources as it reads them: sources separated by ";", each
// a provider and its arguments separated by ",", where "`" takes the
// character after it as written ("files,D:/a`,b" is the folder "D:/a,b").

// One part of a source as written: where it is in the text and what it
// says with its escapes taken.
struct SourcePart {
  size_t begin = 0;  // in the text, counted in bytes
  size_t end = 0;
  std::string text;
  // A path part: whether it names a folder (files) rather than a file
  // (nugetconfig).
  bool names_folder = false;
};

// A source checked as vcpkg checks it, before anything runs.
struct CheckedSource {
  // What is wrong with it, in a sentence, or "" when vcpkg takes it.
  std::string problem;
  // What vcpkg only warns of and then ignores, or "".
  std::string ignored;
  // The parts of the text that name a folder or a file of this machine
  // (a files source's folder, a nugetconfig source's file), which the
  // caller takes against a folder of its own.
  std::vector<SourcePart> paths;
};

CheckedSource check_binary_source(const std::string& text);

// `text` with "`" before each "," ";" and "`", so that vcpkg reads it as
// one part.
std::string escaped_source_part(const std::string& text);

// `text` with each of `parts` replaced by `by`, in order.
std::string with_parts_replaced(const std::string& text,
                                const std::vector<SourcePart>& parts,
                                const std::vector<std::string>& by);

// `text`, one source or several, as messages show it: each secret (an
// x-azblob or x-azcopy-sas source's SAS token, an http source's header)
// replaced by "***", by its place, whether or not vcpkg would take it.
std::string shown_source(const std::string& text);

// The announcement's form of a --binarysource=SOURCE argument: each
// secret replaced by "***"; any other argument as it is.
std::string shown_argument(const std::string& argument);

#endif  // TOLVEX_CONFIG_BINARY_SOURCES_H_
