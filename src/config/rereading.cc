#include "config/rereading.h"

#include <exception>
#include <new>
#include <string>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/exceptions.h>

#include "config/flow_depth.h"
#include "config/keys.h"
#include "config/parse_failure.h"
#include "config/reading.h"

namespace {

// Reads `document` and interprets it with `interpret`, turning what the
// library throws into the refusal it means.
template <typename Interpret>
SettingsResult read_refusing_library_errors(Document* document,
                                            Interpret interpret) {
  try {
    read_document(key_names(), document);
    return interpret(*document);
  } catch (const NestedTooDeeply& e) {
    return failure(too_deep_mark(*document, e.mark),
                   "values are nested too deeply");
  } catch (const YAML::ParserException& e) {
    return parse_failure(*document, e);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  } catch (const std::exception& e) {
    return failure(YAML::Mark::null_mark(),
                   std::string("cannot be read (") + e.what() + ")");
  }
}

// yaml-cpp 0.7 reads values nested at most 500 deep.
const size_t kMaxNesting = 500;

const std::string kTabRefusal = std::string("this is not valid YAML (") +
                                YAML::ErrorMsg::TAB_IN_INDENTATION + ")";

// yaml-cpp 0.7 refuses a tab on a line of nothing but blanks where YAML
// reads the line as empty or as a comment. Such lines are made what
// yaml-cpp reads so (`tabs_blanked`), and the file read again; no line
// changes length, so every position stays. The lines of the block
// scalars are then put right as YAML reads them, with a third reading;
// where that fails after a line was made a comment, the scalar went on
// after the tab, which YAML refuses too: the refusal of the tab stands.
SettingsResult settings_from_tab_lines(const SourceText& tabs_blanked,
                                       const SourceText& source,
                                       const ReadOptions& options,
                                       InterpretDocument interpret,
                                       const SettingsResult& refusal) {
  SourceText tabs_restored = {"", source.start};
  bool comments = false;
  Document document(tabs_blanked);
  SettingsResult result = read_refusing_library_errors(
      &document, [&](const Document& read) {
        tabs_restored.text = block_scalar_tabs(source, tabs_blanked,
                                               read.block_scalars, &comments);
        return tabs_restored.text == tabs_blanked.text
                   ? interpret(read, options)
                   : SettingsResult();
      });
  if (tabs_restored.text.empty() || tabs_restored.text == tabs_blanked.text)
    return result;
  bool parsed = false;
  Document restored(tabs_restored);
  result = read_refusing_library_errors(&restored, [&](const Document& read) {
    parsed = true;
    return interpret(read, options);
  });
  return !parsed && comments ? refusal : result;
}

}  // namespace

SettingsResult settings_from_source(const SourceText& source,
                                    const ReadOptions& options,
                                    InterpretDocument interpret) {
  auto interpret_read = [&options, interpret](const Document& read) {
    return interpret(read, options);
  };
  // The library reads a list that opens many lists whole before it finds
  // them too deep, taking up to 240 bytes for each byte of the file.
  // Where more are open at once than it nests, the text up to there is
  // read first: if that is too deep, so is the file, since the brackets
  // before are the same.
  size_t end = past_flow_depth(source.text, source.start, kMaxNesting);
  if (end != std::string::npos) {
    const SourceText start = {source.text.substr(0, end), source.start};
    Document document(start);
    SettingsResult refusal = read_refusing_library_errors(
        &document, [](const Document&) { return SettingsResult(); });
    if (document.too_deep)
      return refusal;
  }
  // Outside a block scalar, a line of blanks reads the same with its tabs
  // made spaces, so a file without one (no "|" or ">" anywhere) is read
  // so at once. In a block scalar a tab can be content; only a refusal
  // of the tab says that the file must be read again.
  SourceText tabs_blanked;
  if (source.text.find('\t') != std::string::npos)
    tabs_blanked = {blank_lines_without_tabs(source.text), source.start};
  const bool has_tab_lines =
      !tabs_blanked.text.empty() && tabs_blanked.text != source.text;
  if (has_tab_lines &&
      source.text.find_first_of("|>") == std::string::npos) {
    Document document(tabs_blanked);
    return read_refusing_library_errors(&document, interpret_read);
  }
  Document document(source);
  SettingsResult result =
      read_refusing_library_errors(&document, interpret_read);
  if (!has_tab_lines || result.ok || result.error.message != kTabRefusal)
    return result;
  return settings_from_tab_lines(tabs_blanked, source, options, interpret,
                                 result);
}
