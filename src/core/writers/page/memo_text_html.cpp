// Memo text to HTML: the page's three spacing methods as tables of the memo text converter.
#include "core/writers/page/memo_text_html.h"

#include "core/writers/common/memo_text.h"

namespace scrivlet {
namespace {

// Every CR gets "<BR>" after it; with "&nbsp;" spacing, blank runs and tabs keep their
// width too. A space that starts the text stays a space.
constexpr MemoTextTable PageTable(bool nbsp) {
  MemoTextTable table;
  table.Replace('\r', "\r<BR>");
  if (nbsp) table.KeepBlanks("&nbsp;", "\t", false);
  return table;
}

constexpr MemoTextTable kNbsp = PageTable(true);
constexpr MemoTextTable kNone = PageTable(false);
// The text as it is, in a <PRE> block.
constexpr MemoTextTable kPre;

}  // namespace

void AppendConvertedMemoText(std::string& out, std::string_view text, SpaceModes spacing) {
  AppendConvertedMemoTextBy(kFastestTextReading, out, text, spacing);
}

void AppendConvertedMemoTextBy(TextReading reading, std::string& out, std::string_view text,
                               SpaceModes spacing) {
  std::size_t replaced = 0;  // the page keeps the handheld's bytes, and replaces none
  switch (spacing) {
    case SpaceModes::kNbsp:
      return AppendMemoText<kNbsp>(reading, out, text, replaced);
    case SpaceModes::kPre:
      return AppendMemoText<kPre>(reading, out, text, replaced);
    case SpaceModes::kNone:
      break;
  }
  AppendMemoText<kNone>(reading, out, text, replaced);
}

}  // namespace scrivlet
