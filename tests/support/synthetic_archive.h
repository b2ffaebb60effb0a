// A large synthetic Memo Pad archive, and memo database, for benchmarks: many memos across
// many categories.
#pragma once

#include <string>

namespace scrivlet::testing {

// `memo_count` memos of about 400 bytes each (lines, runs of spaces, tabs) spread over
// `category_count` categories (at most 16), some private, some deleted. The same
// arguments always give the same bytes.
std::string SyntheticArchive(int memo_count = 100000, int category_count = 15);

// The handheld's memo database (MemoDB.pdb) of `record_count` memos like those (at most
// 65535, the format's most), in "Category 1" to "Category 15" and Unfiled, some secret, some
// deleted, their lines ended by LF alone as the handheld ends them. The same count always
// gives the same bytes.
std::string SyntheticMemoDatabase(int record_count = 65535);

}  // namespace scrivlet::testing
