// Memo text as Markdown: a table of the memo text converter, and the trailing empty lines
// dropped.
#include "core/writers/markdown/markdown_text.h"

#include <algorithm>

#include "core/writers/common/memo_text.h"

namespace scrivlet {
namespace {

constexpr std::string_view kNbsp = "\u00A0";

// Block syntax can start only at a line's first character (every other blank run starts
// with a fixed blank, which no block marker follows): a list item, a thematic break or a
// heading's underline, or an ordered list item's number of up to nine digits.
bool StartsBlock(std::string_view line_before, unsigned char marker) {
  if (marker == '.' || marker == ')') {
    return !line_before.empty() && line_before.size() < 10 &&
           std::all_of(line_before.begin(), line_before.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
  }
  return line_before.empty();
}

constexpr MemoTextTable MarkdownTable() {
  MemoTextTable table;
  table.DecodeHandheld();
  for (std::size_t b = 0; b < 256; ++b) {
    const char escaped[] = {'\\', static_cast<char>(b)};
    if (AlwaysEscapedInMarkdown(static_cast<unsigned char>(b))) {
      table.Replace(static_cast<unsigned char>(b), {escaped, 2});
    }
    if (std::string_view("-+=.)").find(static_cast<char>(b)) != std::string_view::npos) {
      table.Replace(static_cast<unsigned char>(b), {escaped, 2}, ByteKind::kMarker);
    }
  }
  table.IsMarker = StartsBlock;
  table.KeepBlanks(kNbsp, "", true);
  // Each line break a hard break; an empty line a fixed blank, as one shows nothing.
  table.KeepLines("", "\\\n", "\u00A0\\\n", "\n", "\u00A0\n");
  return table;
}

constexpr MemoTextTable kMarkdown = MarkdownTable();
constexpr MemoTextTable MarkdownUtf8Table() {
  MemoTextTable table = MarkdownTable();
  table.PassUtf8();
  return table;
}
constexpr MemoTextTable kMarkdownUtf8 = MarkdownUtf8Table();

}  // namespace

std::string MarkdownText(std::string_view text, std::size_t& replaced, bool utf8) {
  return MarkdownTextBy(kFastestTextReading, text, replaced, utf8);
}

std::string MarkdownTextBy(TextReading reading, std::string_view text, std::size_t& replaced,
                           bool utf8) {
  // Trailing empty lines show nothing, and a hard break can't end a paragraph.
  const std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string_view::npos) return "";
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  if (utf8) {
    AppendMemoText<kMarkdownUtf8>(reading, out, text.substr(0, end + 1), replaced);
  } else {
    AppendMemoText<kMarkdown>(reading, out, text.substr(0, end + 1), replaced);
  }
  return out;
}

}  // namespace scrivlet
