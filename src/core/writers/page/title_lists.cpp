// The page's title lists, in parts for two threads.
#include "core/writers/page/title_lists.h"

#include <algorithm>
#include <cstdint>

#include "core/writers/page/page_buffer.h"

namespace scrivlet {
namespace {

// Lines a part takes: with titles of a typical length, about a page block.
constexpr std::size_t kLinesPerPart = 3000;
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

void AppendTitleLine(std::string& text, std::size_t j, std::string_view title) {
  text += kIndent;
  text += "<a href=\"#Memo";
  AppendNumber(text, j);
  text += "\">";
  text += title;
  text += "</a><BR>\r\n";
}

}  // namespace

TitleLists::TitleLists(const TPMemoPad& memos, const MemoSelection& selection)
    : memos_(memos),
      selection_(selection),
      sections_(memos.MemoList(), static_cast<std::size_t>(memos.CategoryCount()), selection) {
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  for (std::size_t p = 0; p < category_count; ++p) {
    if (!selection.Ticked(p)) continue;
    // Where each part starts in the category's list: the list read up to there.
    SectionPositions listed = sections_.Of(p);
    SectionPositions reading = listed;
    std::size_t lines = 0;
    std::uint32_t j = 0;
    bool opens = true;
    for (;;) {
      const bool more = reading.Next(j);
      if (more) ++lines;
      if (lines == kLinesPerPart || !more) {
        Part part;
        part.Category = p;
        part.Listed = listed;
        part.Lines = lines;
        part.Opens = opens;
        part.Closes = !more;
        parts_.push_back(part);
        opens = false;
        lines = 0;
        listed = reading;
        if (!more) break;
      }
    }
  }
  const std::size_t memo_count = memos.MemoList().size();
  for (std::size_t begin = 0; begin == 0 || begin < memo_count; begin += kLinesPerPart) {
    Part part;
    part.Category = kAll;
    part.Begin = begin;
    part.End = std::min(memo_count, begin + kLinesPerPart);
    part.Opens = begin == 0;
    part.Closes = part.End == memo_count;
    parts_.push_back(part);
  }
}

void TitleLists::Make(std::size_t index, PartOutput& output) const {
  const Part& part = parts_[index];
  std::string& text = output.Text();
  if (part.Category == kAll) {
    if (part.Opens) text += "<h2><a name=\"CatAll\"> All </a></h2><P>\r\n";
    MakeAllLines(part, text, output);
  } else {
    if (part.Opens) {
      text += "<h2><a name=\"Cat";
      AppendNumber(text, part.Category);
      text += "\">";
      text += memos_.CategoryName(static_cast<std::int32_t>(part.Category));
      text += "</a></h2><P>\r\n";
    }
    MakeCategoryLines(part, text, output);
  }
  if (part.Closes) text += kBackToCategories;
}

void TitleLists::MakeCategoryLines(const Part& part, std::string& text, PartOutput& output) const {
  const MemoItems& memo_list = memos_.MemoList();
  // The section's memos lie far apart in the archive, so the titles a few lines ahead are
  // asked for while the current one is written, rather than waited for in turn.
  SectionPositions listed = part.Listed;
  SectionPositions text_ahead = listed;
  SectionPositions item_ahead = listed;
  std::uint32_t j = 0;
  for (std::size_t skipped = 0; skipped < kTitlesAhead; ++skipped) text_ahead.Next(j);
  for (std::size_t skipped = 0; skipped < 2 * kTitlesAhead; ++skipped) item_ahead.Next(j);
  for (std::size_t line = 0; line < part.Lines && listed.Next(j); ++line) {
    std::uint32_t ahead = 0;
    if (text_ahead.Next(ahead)) PrefetchForReading(memo_list[ahead].Memo.Text.data());
    if (item_ahead.Next(ahead)) PrefetchForReading(&memo_list[ahead]);
    AppendTitleLine(text, j, memo_list[j].Title());
    output.EndItem();
  }
}

void TitleLists::MakeAllLines(const Part& part, std::string& text, PartOutput& output) const {
  const MemoItems& memo_list = memos_.MemoList();
  for (std::size_t j = part.Begin; j < part.End; ++j) {
    if (j + kTitlesAhead < memo_list.size()) {
      PrefetchForReading(memo_list[j + kTitlesAhead].Memo.Text.data());
    }
    if (!selection_.Shown(memo_list[j].Memo)) continue;
    AppendTitleLine(text, j, memo_list[j].Title());
    output.EndItem();
  }
}

}  // namespace scrivlet
