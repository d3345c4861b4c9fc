#ifndef TOLVEX_CONFIG_FLOW_DEPTH_H_
#define TOLVEX_CONFIG_FLOW_DEPTH_H_

#include <cstddef>
#include <string>

// Where a text first holds more than `limit` collections in brackets
// open at once, as the library scans it: the offset just past the
// bracket that opens one too many, or npos. Brackets in quotes, in
// comments, in a block scalar and in a plain value are none, and where a
// line may be any of these (one more indented than the value that ends
// the line before), it is passed over: the count is never more than the
// library's, so that a text cut there is nested too deeply wherever it
// is in the library's reading too. Linear in the text, and keeps nothing.
size_t past_flow_depth(const std::string& text, size_t start, size_t limit);

#endif  // TOLVEX_CONFIG_FLOW_DEPTH_H_
