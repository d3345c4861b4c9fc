// bare_parse FILE
// yaml-cpp's own parse of FILE and nothing more: the floor under any
// reader built on the library. The file is read whole first, as tolvex
// reads it, and its first document is parsed by YAML::Parser with an
// event handler that keeps nothing, from the text where it lies: a
// stringstream, as YAML::Load makes, would copy it first, which costs
// memory and time that a reader need not spend. Bytes in UTF-16 or
// UTF-32 are converted by the library itself. A file the library refuses
// ends it with status 1.
#include <cstdio>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

namespace {

class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(std::string* text) {
    char* begin = &(*text)[0];
    setg(begin, begin, begin + text->size());
  }
};

class Discard : public YAML::EventHandler {
 public:
  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {}
  void OnMapEnd() override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bare_parse FILE\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
  std::string text(file ? static_cast<size_t>(file.tellg()) : 0, '\0');
  if (!file || !file.seekg(0) ||
      !file.read(&text[0], static_cast<std::streamsize>(text.size()))) {
    std::fprintf(stderr, "bare_parse: cannot read %s\n", argv[1]);
    return 2;
  }
  TextBuffer buffer(&text);
  std::istream stream(&buffer);
  YAML::Parser parser(stream);
  Discard discard;
  try {
    parser.HandleNextDocument(discard);
  } catch (const YAML::Exception& e) {
    std::fprintf(stderr, "bare_parse: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
