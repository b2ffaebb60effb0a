// Writes the HTML page from the loaded archive and the conversion settings.
#include "core/writers/page/page_writer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/errors.h"
#include "core/platform/paths.h"
#include "core/text/ascii_case.h"
#include "core/text/handheld_text.h"
#include "core/writers/common/file_output.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/memos_text.h"
#include "core/writers/common/output_buffer.h"
#include "core/writers/page/memo_sections.h"
#include "core/writers/page/page_images.h"
#include "core/writers/page/title_lists.h"

namespace scrivlet {
namespace {

constexpr std::string_view kIndent = "&nbsp;&nbsp;&nbsp;";

// A line of the settings' text (the title, a template's line) as the page holds it.
std::string PageLine(const std::string& line, bool utf8) { return utf8 ? SettingText(line) : line; }

// Whether a header's lines declare the page's character set themselves.
bool DeclaresCharset(const LineList& lines) {
  constexpr std::string_view kCharset = "charset";
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    for (std::size_t i = 0; i + kCharset.size() <= line.size(); ++i) {
      if (EqualsIgnoringAsciiCase(std::string_view(line).substr(i, kCharset.size()), kCharset)) {
        return true;
      }
    }
    return false;
  });
}

void WriteFooter(LineWriter& page, const ConversionSettings& settings, bool utf8) {
  if (settings.AdvancedLayout) {
    for (const std::string& line : settings.FooterLines) page.WriteLine(PageLine(line, utf8));
    return;
  }
  page.WriteLine(
      "<P><center><h3>This page was converted from a U.S.Robotics Pilot Memo Pad file by "
      "Scrivlet.exe");
  page.WriteLine(std::string("<BR>For more info, visit <a href=\"") + kHomePageAddress + "\">" +
                 HomePageLinkText() + "</a>");
  page.WriteLine("</FONT></BODY></HTML>");
}

// The whole page, with the image lines of `images` when given.
void WriteWholePage(LineWriter& out, const TPMemoPad& memos, const ConversionSettings& settings,
                    PageImages* images) {
  const MemoSelection selection(settings);
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  OutputBuffer page(out);
  std::string& text = page.Text();
  const bool utf8 = TextIsUtf8(memos);

  WriteHeader(page, settings, utf8);
  page.WriteLine("<h2><a name=\"Categories\"> Categories </a></h2><h3>");
  // The index lists "Unfiled" (position 0) after the archive's own categories.
  auto write_index_line = [&](std::size_t p) {
    if (!selection.Ticked(p)) return;
    text += kIndent;
    text += "<a href=\"#Cat";
    AppendNumber(text, p);
    text += "\">";
    text += memos.CategoryName(static_cast<std::int32_t>(p));
    text += "</a><BR>\r\n";
    page.EndItem();
  };
  for (std::size_t p = 1; p < category_count; ++p) write_index_line(p);
  write_index_line(0);
  page.WriteLine("&nbsp;&nbsp;&nbsp;<a href=\"#CatAll\"> All </a><BR>");
  page.WriteLine("</h3><P><HR><P>");

  AppendTitleLists(page, memos, selection);
  AppendMemoSections(page, memos, selection, SpacingInForce(settings), images);
  WriteFooter(page, settings, utf8);
  page.Flush();
}

}  // namespace

SpaceModes SpacingInForce(const ConversionSettings& settings) {
  return settings.AdvancedLayout ? settings.SpaceMode : SpaceModes::kNbsp;
}

void WriteHeader(LineWriter& page, const ConversionSettings& settings, bool utf8) {
  // A browser takes a page without a charset for its own locale's set: a page that is not
  // the handheld's Western bytes says it is UTF-8.
  if (settings.AdvancedLayout) {
    if (utf8 && !DeclaresCharset(settings.HeaderLines)) page.WriteLine("<meta charset=\"utf-8\">");
    for (const std::string& line : settings.HeaderLines) page.WriteLine(PageLine(line, utf8));
    return;
  }
  page.WriteLine("<HTML>");
  if (utf8) page.WriteLine("<HEAD><meta charset=\"utf-8\"></HEAD>");
  page.WriteLine("<Body bgcolor=\"#F3F4C1\" text=\"#000080\"><FONT FACE=\"Arial\">");
  page.WriteLine("<Center><H1>" + PageLine(settings.PageTitle, utf8) + "</H1></Center><BR>");
}

void WritePage(LineWriter& page, const TPMemoPad& memos, const ConversionSettings& settings) {
  WriteWholePage(page, memos, settings, nullptr);
}

void WritePage(const std::string& path, const TPMemoPad& memos, const ConversionSettings& settings,
               const DrawingLookup& drawings) {
  UnlessUnchangedFileWriter page(path, UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  page.SetSyncOnCommit(false);
  std::optional<PageImages> images;
  if (drawings) {
    images.emplace(drawings, settings.DrawingPrefix, FolderPart(path));
  }
  try {
    WriteWholePage(page, memos, settings, images ? &*images : nullptr);
  } catch (const ScrivletError&) {
    // The images' files are written meanwhile: one of them may have failed first.
    if (images) images->Finish();
    throw;
  }
  if (images) images->Finish();
  // The page whole first, then its images in place, then the page: whatever fails before
  // the renames leaves the earlier page with its earlier images.
  StagedFile staged_page = page.Stage();
  if (images) images->Replace();
  staged_page.Replace();
}

}  // namespace scrivlet
