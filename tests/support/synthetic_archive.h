// A large synthetic Memo Pad archive for benchmarks: many memos across many categories.
#pragma once

#include <string>

namespace scrivlet::testing {

// `memo_count` memos of about 400 bytes each (lines, runs of spaces, tabs) spread over
// `category_count` categories (at most 16), some private, some deleted. The same
// arguments always give the same bytes.
std::string SyntheticArchive(int memo_count = 100000, int category_count = 15);

}  // namespace scrivlet::testing
