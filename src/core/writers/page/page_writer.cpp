// Writes the HTML page from the loaded archive and the conversion settings.
#include "core/writers/page/page_writer.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/ordered_parts.h"
#include "core/writers/page/memo_sections.h"
#include "core/writers/page/page_buffer.h"
#include "core/writers/page/title_lists.h"

namespace scrivlet {
namespace {

constexpr std::string_view kIndent = "&nbsp;&nbsp;&nbsp;";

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
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  const SpaceModes spacing = SpacingInForce(settings);
  const bool with_drawings = settings.DoDrawings && drawing_step;
  // With drawings to encode, a second thread writes the page's blocks meanwhile; without,
  // the parts after the index are written by the threads that make them, and the rest by
  // this one.
  PageBuffer page(out, with_drawings ? PageBuffer::Writing::kBehind : PageBuffer::Writing::kHere);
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

  // The title lists and the memo sections, in parts on two threads (writers/ordered_parts),
  // each thread writing the parts it made in their turn; the sections in turn on this one
  // when drawings are exported, since the drawing step writes its files in the memos' order.
  const TitleLists title_lists(memos, selection);
  const std::size_t title_parts = title_lists.PartCount();
  std::optional<MemoSectionSlices> sections;
  if (!with_drawings) sections.emplace(memos, selection, spacing);
  // What the page holds so far is written first; the parts follow it.
  page.Finish();
  MakeAndWriteInOrder(title_parts + (sections ? sections->Count() : 0), out, text,
                      [&](std::size_t part, PartOutput& output, std::size_t /*thread*/) {
                        if (part < title_parts) {
                          title_lists.Make(part, output);
                        } else {
                          sections->Make(part - title_parts, output);
                        }
                      });
  if (with_drawings) WriteMemoSectionsInTurn(page, memos, selection, spacing, drawing_step);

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
