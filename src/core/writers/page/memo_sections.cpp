// The page's memo sections: each shown memo's title, text and links back, in archive order.
#include "core/writers/page/memo_sections.h"

#include <cstdint>

#include "core/writers/page/memo_text_html.h"

namespace scrivlet {

void AppendMemoSections(OutputBuffer& page, const TPMemoPad& memos, const MemoSelection& selection,
                        SpaceModes spacing, PageImages* images) {
  const MemoItems& memo_list = memos.MemoList();
  std::string& out = page.Text();
  for (std::size_t j = 0; j < memo_list.size(); ++j) {
    const MemoListItem& item = memo_list[j];
    const TPMemo& memo = item.Memo;
    if (!selection.Shown(memo)) continue;
    out += "<h3><center><a name=\"Memo";
    AppendNumber(out, j);
    out += "\">";
    out += item.Title();
    out += "</a></center></h3><P>\r\n";
    if (spacing == SpaceModes::kPre) out += "<PRE>\r\n";
    AppendConvertedMemoText(out, VisibleText(memo), spacing);
    out += "\r\n";
    if (spacing == SpaceModes::kPre) out += "</PRE>\r\n";
    if (images != nullptr) images->AppendImageLine(out, memo);
    const auto c = static_cast<std::size_t>(memo.Category);
    out += "<P>Back to <a href=\"#Cat";
    AppendNumber(out, c);
    out += "\">";
    out += memos.CategoryName(static_cast<std::int32_t>(c));
    out +=
        " </a>\r\n"
        "<BR>Back to <a href=\"#Categories\"> Categories </a>\r\n"
        "<BR><HR><P>\r\n";
    page.EndItem();
  }
}

}  // namespace scrivlet
