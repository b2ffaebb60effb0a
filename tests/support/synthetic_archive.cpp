// A large synthetic Memo Pad archive and memo database for benchmarks.
#include "support/synthetic_archive.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"

namespace scrivlet::testing {
namespace {

const char* const kWords[] = {"memo",     "call", "Bob",       "lunch", "meeting", "notes",
                              "buy",      "milk", "eggs",      "draft", "review",  "plan",
                              "<b>x</b>", "A&B",  "\xE9t\xE9", "todo"};

// The memos' texts: a numbered title line, then words, runs of spaces and tabs and line
// breaks (`line_break`) up to 150 to 649 bytes.
class SyntheticTexts {
 public:
  explicit SyntheticTexts(std::string_view line_break) : line_break_(line_break) {}

  std::string Next(int number) {
    std::string text = "Memo " + std::to_string(number) + " title line" + line_break_;
    const std::uint32_t target = 150 + Random() % 500;
    while (text.size() < target) {
      text += kWords[Random() % 16];
      const std::uint32_t gap = Random() % 10;
      text += gap == 0 ? line_break_ : gap == 1 ? "   " : gap == 2 ? "\t" : " ";
    }
    return text;
  }

 private:
  std::uint32_t Random() {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) & 0x7FFF;
  }

  std::string line_break_;
  std::uint32_t seed_ = 12345;
};

}  // namespace

std::string SyntheticArchive(int memo_count, int category_count) {
  MemoPadBuilder builder;
  for (int c = 1; c <= category_count; ++c) {
    builder.Category(static_cast<std::uint8_t>(c), "Category " + std::to_string(c));
  }
  SyntheticTexts texts("\r\n");
  for (int m = 0; m < memo_count; ++m) {
    ArchiveMemo memo;
    memo.record_id = 1000000 + m;
    memo.status = (m % 97 == 0) ? 4 : 0;
    memo.text = texts.Next(m);
    memo.private_flag = (m % 13 == 0) ? 1 : 0;
    memo.category_index = static_cast<std::uint8_t>(m % (category_count + 1));
    builder.Memo(std::move(memo));
  }
  return builder.Build();
}

std::string SyntheticMemoDatabase(int record_count) {
  constexpr int kCategoryCount = 15;
  std::vector<std::string> names(kCategoryCount + 1);
  names[0] = "Unfiled";
  for (int c = 1; c <= kCategoryCount; ++c) names[c] = "Category " + std::to_string(c);
  SyntheticTexts texts("\n");
  std::vector<HandheldMemo> memos;
  for (int m = 0; m < record_count; ++m) {
    memos.push_back({.text = texts.Next(m),
                     .category_index = static_cast<std::uint8_t>(m % (kCategoryCount + 1)),
                     .secret = m % 13 == 0,
                     .deleted = m % 97 == 0,
                     .unique_id = static_cast<std::uint32_t>(1000000 + m)});
  }
  return MemoDatabase(names, memos);
}

}  // namespace scrivlet::testing
