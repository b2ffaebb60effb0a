// Memo text as ENML, the XHTML of an Evernote note's content: a table of the memo text
// converter.
#include "core/writers/enex/enml_text.h"

#include "core/writers/common/memo_text.h"

namespace scrivlet {
namespace {

constexpr MemoTextTable EnmlTable() {
  MemoTextTable table;
  table.DecodeHandheld();
  table.Replace('&', "&amp;");
  table.Replace('<', "&lt;");
  table.Replace('>', "&gt;");
  // A blank at a line's start is a fixed blank too: one there would vanish.
  table.KeepBlanks("&#160;", "\t", true);
  table.KeepLines("<div>", "</div>\n<div>", "<br/></div>\n<div>", "</div>", "<br/></div>");
  return table;
}

constexpr MemoTextTable kEnml = EnmlTable();
constexpr MemoTextTable EnmlUtf8Table() {
  MemoTextTable table = EnmlTable();
  table.PassUtf8();
  return table;
}
constexpr MemoTextTable kEnmlUtf8 = EnmlUtf8Table();

}  // namespace

void AppendEnmlText(std::string& out, std::string_view text, std::size_t& replaced, bool utf8) {
  AppendEnmlTextBy(kFastestTextReading, out, text, replaced, utf8);
}

void AppendEnmlTextBy(TextReading reading, std::string& out, std::string_view text,
                      std::size_t& replaced, bool utf8) {
  if (utf8) return AppendMemoText<kEnmlUtf8>(reading, out, text, replaced);
  AppendMemoText<kEnml>(reading, out, text, replaced);
}

}  // namespace scrivlet
