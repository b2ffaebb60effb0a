// Writes the HTML page from the loaded archive and the conversion settings.
#include "core/writers/page_writer.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/errors.h"
#include "core/writers/category_sections.h"
#include "core/writers/memo_selection.h"
#include "core/writers/write_behind.h"

namespace scrivlet {
namespace {

constexpr std::string_view kIndent = "&nbsp;&nbsp;&nbsp;";
constexpr std::string_view kBackToCategories =
    "<P>Back to <a href=\"#Categories\"> Categories </a>";

// Collects the page in reused buffers and hands it on in large blocks, so that a memo costs
// appends to a buffer and no write of its own; the blocks are written on a second thread
// while the next is filled. Lines are appended to Text() directly and ended with EndLine;
// other writers (the drawing step) go through WriteLine. Finish writes the rest.
class PageBuffer final : public LineWriter {
 public:
  static constexpr std::size_t kBlock = std::size_t{256} << 10;

  explicit PageBuffer(LineWriter& out) : behind_(out) { text_.reserve(kBlock + kBlock / 2); }

  std::string& Text() { return text_; }
  void EndLine() {
    text_ += "\r\n";
    if (text_.size() >= kBlock) behind_.Hand(text_);
  }
  void WriteLine(std::string_view line) override {
    text_ += line;
    EndLine();
  }
  void Write(std::string_view bytes) override {
    text_ += bytes;
    if (text_.size() >= kBlock) behind_.Hand(text_);
  }
  void Finish() {
    behind_.Finish(text_);
    text_.clear();
  }

 private:
  WriteBehind behind_;
  std::string text_;
};

// How many lines ahead the title lists fetch titles.
constexpr std::size_t kTitlesAhead = 8;

inline void PrefetchForReading([[maybe_unused]] const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#endif
}

void AppendNumber(std::string& text, std::size_t number) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), number);
  // Pointer and length: the iterator pair form goes through replace().
  text.append(digits, static_cast<std::size_t>(end.ptr - digits));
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
  const std::vector<MemoListItem>& memo_list = memos.MemoList();
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  const std::size_t memo_count = memo_list.size();
  const SpaceModes spacing = SpacingInForce(settings);
  PageBuffer page(out);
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

  for (std::size_t j = 0; j < memo_count; ++j) {
    const TPMemo& memo = memo_list[j].Memo;
    if (!selection.Shown(memo)) continue;
    text += "<h3><center><a name=\"Memo";
    AppendNumber(text, j);
    text += "\">";
    text += memo_list[j].Title();
    text += "</a></center></h3><P>";
    page.EndLine();
    if (spacing == SpaceModes::kPre) page.WriteLine("<PRE>");
    AppendConvertedMemoText(text, VisibleText(memo), spacing);
    page.EndLine();
    if (spacing == SpaceModes::kPre) page.WriteLine("</PRE>");
    if (settings.DoDrawings && drawing_step) drawing_step(page, memo);
    const auto c = static_cast<std::size_t>(memo.Category);
    text += "<P>Back to <a href=\"#Cat";
    AppendNumber(text, c);
    text += "\">";
    text += memos.CategoryName(static_cast<std::int32_t>(c));
    text += " </a>";
    page.EndLine();
    page.WriteLine("<BR>Back to <a href=\"#Categories\"> Categories </a>");
    page.WriteLine("<BR><HR><P>");
  }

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
