// Writes the HTML page from the loaded archive and the conversion settings.
#include "core/writers/page_writer.h"

#include <cstdint>
#include <vector>

#include "core/errors.h"
#include "core/writers/category_sections.h"
#include "core/writers/memo_sections.h"
#include "core/writers/memo_selection.h"
#include "core/writers/page_buffer.h"

namespace scrivlet {
namespace {

constexpr std::string_view kIndent = "&nbsp;&nbsp;&nbsp;";
constexpr std::string_view kBackToCategories =
    "<P>Back to <a href=\"#Categories\"> Categories </a>";

// How many lines ahead the title lists fetch titles.
constexpr std::size_t kTitlesAhead = 8;

inline void PrefetchForReading([[maybe_unused]] const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#endif
}

void WriteTitleLine(PageBuffer& page, std::size_t j, std::string_view title) {
  std::string& text = page.Text();
  text += kIndent;
  text += "<a href=\"#Memo";
  AppendNumber(text, j);
  text += "\">";
  text += title;
  text += "</a><BR>";
  page.EndLine();
}

void WriteFooter(LineWriter& page, const ConversionSettings& settings) {
  if (settings.AdvancedLayout) {
    for (const std::string& line : settings.FooterLines) page.WriteLine(line);
    return;
  }
  page.WriteLine(
      "<P><center><h3>This page was converted from a U.S.Robotics Pilot Memo Pad file by "
      "Scrivlet.exe");
  page.WriteLine(std::string("<BR>For more info, visit <a href=\"") + kHomePageAddress + "\">" +
                 HomePageLinkText() + "</a>");
  page.WriteLine("</FONT></BODY></HTML>");
}

}  // namespace

SpaceModes SpacingInForce(const ConversionSettings& settings) {
  return settings.AdvancedLayout ? settings.SpaceMode : SpaceModes::kNbsp;
}

void WriteHeader(LineWriter& page, const ConversionSettings& settings) {
  if (settings.AdvancedLayout) {
    for (const std::string& line : settings.HeaderLines) page.WriteLine(line);
    return;
  }
  page.WriteLine("<HTML>");
  page.WriteLine("<Body bgcolor=\"#F3F4C1\" text=\"#000080\"><FONT FACE=\"Arial\">");
  page.WriteLine("<Center><H1>" + settings.PageTitle + "</H1></Center><BR>");
}

void WritePage(LineWriter& out, const TPMemoPad& memos, const ConversionSettings& settings,
               const MemoSectionStep& drawing_step) {
  const MemoSelection selection(settings);
  const MemoItems& memo_list = memos.MemoList();
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  const std::size_t memo_count = memo_list.size();
  const SpaceModes spacing = SpacingInForce(settings);
  const MemoSectionStep* const drawings =
      settings.DoDrawings && drawing_step ? &drawing_step : nullptr;
  // With drawings to encode, a second thread writes the page's blocks meanwhile; without,
  // the memo sections are written by the threads that make them (writers/memo_sections),
  // and the page's start by this one.
  PageBuffer page(out,
                  drawings != nullptr ? PageBuffer::Writing::kBehind : PageBuffer::Writing::kHere);
  std::string& text = page.Text();

  WriteHeader(page, settings);
  page.WriteLine("<h2><a name=\"Categories\"> Categories </a></h2><h3>");

  // The index lists "Unfiled" (position 0) after the archive's own categories.
  auto write_index_line = [&](std::size_t p) {
    if (!selection.Ticked(p)) return;
    text += kIndent;
    text += "<a href=\"#Cat";
    AppendNumber(text, p);
    text += "\">";
    text += memos.CategoryName(static_cast<std::int32_t>(p));
    text += "</a><BR>";
    page.EndLine();
  };
  for (std::size_t p = 1; p < category_count; ++p) write_index_line(p);
  write_index_line(0);
  page.WriteLine("&nbsp;&nbsp;&nbsp;<a href=\"#CatAll\"> All </a><BR>");
  page.WriteLine("</h3><P><HR><P>");

  const CategorySections sections(memo_list, category_count, selection);
  for (std::size_t p = 0; p < category_count; ++p) {
    if (!selection.Ticked(p)) continue;
    text += "<h2><a name=\"Cat";
    AppendNumber(text, p);
    text += "\">";
    text += memos.CategoryName(static_cast<std::int32_t>(p));
    text += "</a></h2><P>";
    page.EndLine();
    // The section's memos lie far apart in the archive, so the titles a few lines ahead
    // are asked for while the current one is written, rather than waited for in turn.
    SectionPositions listed = sections.Of(p);
    SectionPositions text_ahead = listed;
    SectionPositions item_ahead = listed;
    std::uint32_t j = 0;
    for (std::size_t skipped = 0; skipped < kTitlesAhead; ++skipped) text_ahead.Next(j);
    for (std::size_t skipped = 0; skipped < 2 * kTitlesAhead; ++skipped) item_ahead.Next(j);
    while (listed.Next(j)) {
      std::uint32_t ahead = 0;
      if (text_ahead.Next(ahead)) PrefetchForReading(memo_list[ahead].Memo.Text.data());
      if (item_ahead.Next(ahead)) PrefetchForReading(&memo_list[ahead]);
      WriteTitleLine(page, j, memo_list[j].Title());
    }
    page.WriteLine(kBackToCategories);
    page.WriteLine("<P><HR><P>");
  }

  page.WriteLine("<h2><a name=\"CatAll\"> All </a></h2><P>");
  for (std::size_t j = 0; j < memo_count; ++j) {
    if (j + kTitlesAhead < memo_count)
      PrefetchForReading(memo_list[j + kTitlesAhead].Memo.Text.data());
    if (selection.Shown(memo_list[j].Memo)) WriteTitleLine(page, j, memo_list[j].Title());
  }
  page.WriteLine(kBackToCategories);
  page.WriteLine("<P><HR><P>");

  WriteMemoSections(page, out, memos, selection, spacing, drawings);

  WriteFooter(page, settings);
  page.Finish();
}

void WritePage(const std::string& path, const TPMemoPad& memos, const ConversionSettings& settings,
               const MemoSectionStep& drawing_step, const PageFinishStep& finish_step) {
  AtomicFileWriter page(path, AtomicFileWriter::CreateFailure::kSystemReason);
  page.SetSyncOnCommit(false);
  try {
    WritePage(page, memos, settings, drawing_step);
  } catch (const ScrivletError&) {
    if (finish_step) finish_step();
    throw;
  }
  if (finish_step) finish_step();
  page.Commit();
}

}  // namespace scrivlet
