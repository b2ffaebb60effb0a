// The page's title lists: a list of titles per ticked category, then the list of all.
#include "core/writers/page/title_lists.h"

#include <cstdint>

#include "core/writers/page/category_sections.h"

namespace scrivlet {
namespace {

// How many lines ahead the lists fetch titles.
constexpr std::size_t kTitlesAhead = 8;

constexpr std::string_view kIndent = "&nbsp;&nbsp;&nbsp;";
constexpr std::string_view kBackToCategories =
    "<P>Back to <a href=\"#Categories\"> Categories </a>\r\n"
    "<P><HR><P>\r\n";

inline void PrefetchForReading([[maybe_unused]] const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#endif
}

void AppendTitleLine(OutputBuffer& page, std::size_t j, std::string_view title) {
  std::string& text = page.Text();
  text += kIndent;
  text += "<a href=\"#Memo";
  AppendNumber(text, j);
  text += "\">";
  text += title;
  text += "</a><BR>\r\n";
  page.EndItem();
}

void AppendCategoryList(OutputBuffer& page, const TPMemoPad& memos, std::size_t p,
                        SectionPositions listed) {
  const MemoItems& memo_list = memos.MemoList();
  std::string& text = page.Text();
  text += "<h2><a name=\"Cat";
  AppendNumber(text, p);
  text += "\">";
  text += memos.CategoryName(static_cast<std::int32_t>(p));
  text += "</a></h2><P>\r\n";
  // The section's memos lie far apart in the archive, so the titles a few lines ahead are
  // asked for while the current one is written, rather than waited for in turn.
  SectionPositions text_ahead = listed;
  SectionPositions item_ahead = listed;
  std::uint32_t j = 0;
  for (std::size_t skipped = 0; skipped < kTitlesAhead; ++skipped) text_ahead.Next(j);
  for (std::size_t skipped = 0; skipped < 2 * kTitlesAhead; ++skipped) item_ahead.Next(j);
  while (listed.Next(j)) {
    std::uint32_t ahead = 0;
    if (text_ahead.Next(ahead)) PrefetchForReading(memo_list[ahead].Memo.Text.data());
    if (item_ahead.Next(ahead)) PrefetchForReading(&memo_list[ahead]);
    AppendTitleLine(page, j, memo_list[j].Title());
  }
  page.Text() += kBackToCategories;
}

}  // namespace

void AppendTitleLists(OutputBuffer& page, const TPMemoPad& memos, const MemoSelection& selection) {
  const MemoItems& memo_list = memos.MemoList();
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  const CategorySections sections(memo_list, category_count, selection);
  for (std::size_t p = 0; p < category_count; ++p) {
    if (selection.Ticked(p)) AppendCategoryList(page, memos, p, sections.Of(p));
  }

  page.Text() += "<h2><a name=\"CatAll\"> All </a></h2><P>\r\n";
  for (std::size_t j = 0; j < memo_list.size(); ++j) {
    if (j + kTitlesAhead < memo_list.size()) {
      PrefetchForReading(memo_list[j + kTitlesAhead].Memo.Text.data());
    }
    if (selection.Shown(memo_list[j].Memo)) AppendTitleLine(page, j, memo_list[j].Title());
  }
  page.Text() += kBackToCategories;
}

}  // namespace scrivlet
