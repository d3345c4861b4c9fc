#ifndef TOLVEX_TESTS_SUPPORT_C_RUNTIME_SPLIT_H_
#define TOLVEX_TESTS_SUPPORT_C_RUNTIME_SPLIT_H_

#include <string>
#include <vector>

// How the Microsoft C runtime splits a command line into argv[1..]:
// backslashes are literal unless they come before a quote; 2n
// backslashes and a quote give n and toggle quoting, 2n+1 and a quote
// give n and a literal quote; "" inside quotes is one literal quote.
// Written from the runtime's documented rules, apart from the quoting
// code it checks, so that a round trip through both can fail.
std::vector<std::string> split_like_the_c_runtime(const std::string& line);

#endif  // TOLVEX_TESTS_SUPPORT_C_RUNTIME_SPLIT_H_
