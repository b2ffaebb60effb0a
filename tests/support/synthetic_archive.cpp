// A large synthetic Memo Pad archive for benchmarks.
#include "support/synthetic_archive.h"

#include <cstdint>

#include "support/memo_pad_builder.h"

namespace scrivlet::testing {

std::string SyntheticArchive(int memo_count, int category_count) {
  static const char* const kWords[] = {"memo",     "call", "Bob",       "lunch", "meeting", "notes",
                                       "buy",      "milk", "eggs",      "draft", "review",  "plan",
                                       "<b>x</b>", "A&B",  "\xE9t\xE9", "todo"};
  MemoPadBuilder builder;
  for (int c = 1; c <= category_count; ++c) {
    builder.Category(static_cast<std::uint8_t>(c), "Category " + std::to_string(c));
  }
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int m = 0; m < memo_count; ++m) {
    std::string text = "Memo " + std::to_string(m) + " title line\r\n";
    const std::uint32_t target = 150 + next() % 500;
    while (text.size() < target) {
      text += kWords[next() % 16];
      const std::uint32_t gap = next() % 10;
      text += gap == 0 ? "\r\n" : gap == 1 ? "   " : gap == 2 ? "\t" : " ";
    }
    ArchiveMemo memo;
    memo.record_id = 1000000 + m;
    memo.status = (m % 97 == 0) ? 4 : 0;
    memo.text = text;
    memo.private_flag = (m % 13 == 0) ? 1 : 0;
    memo.category_index = static_cast<std::uint8_t>(m % (category_count + 1));
    builder.Memo(std::move(memo));
  }
  return builder.Build();
}

}  // namespace scrivlet::testing
