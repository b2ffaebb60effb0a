// Writes the HTML page from the loaded archive and the conversion settings.
#include "core/page_writer.h"

#include <array>
#include <cstdint>

#include "core/errors.h"

namespace scrivlet {
namespace {

constexpr std::string_view kIndent = "&nbsp;&nbsp;&nbsp;";
constexpr std::string_view kBackToCategories =
    "<P>Back to <a href=\"#Categories\"> Categories </a>";

// Everything WritePage needs to decide what is shown, with the tick look-up that fails
// like the tick list does for a position it doesn't have.
class PageContext {
 public:
  PageContext(TPMemoPad& memos, const ConversionSettings& settings, bool exclude_private)
      : memos_(memos), settings_(settings), exclude_private_(exclude_private) {}

  bool Ticked(std::size_t position) const {
    if (position >= settings_.CategoryTicks.size()) {
      throw ListIndexError(static_cast<long long>(position));
    }
    return settings_.CategoryTicks[position].Ticked;
  }

  // Omitted, private (when excluded) and unticked memos are shown nowhere.
  bool Shown(const TPMemo& memo) const {
    if (memo.Omitted) return false;
    if (memo.Private && exclude_private_) return false;
    return Ticked(static_cast<std::size_t>(memo.Category));
  }
  bool Shown(std::size_t j) const { return Shown(memos_.Memo(static_cast<std::int32_t>(j))); }

  TPMemoPad& memos_;
  const ConversionSettings& settings_;
  bool exclude_private_;
};

void WriteTitleLine(LineWriter& page, std::string& line, std::size_t j, std::string_view title) {
  line.assign(kIndent);
  line += "<a href=\"#Memo";
  line += std::to_string(j);
  line += "\">";
  line += title;
  line += "</a><BR>";
  page.WriteLine(line);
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

int SpacingInForce(const ConversionSettings& settings) {
  return settings.AdvancedLayout ? settings.SpaceMode : kSpaceNbsp;
}

std::string ConvertMemoText(std::string_view text, int spacing) {
  std::string out;
  AppendConvertedMemoText(out, text, spacing);
  return out;
}

namespace {

// Which bytes may need more than themselves, as flags per byte: kAlways for CR (and for a
// tab with "&nbsp;" spacing), kAfterBreak for a space with "&nbsp;" spacing, which needs
// it only after a space, CR or LF. A per-byte table keeps the scan free of branches that
// a long text of ordinary words would mispredict.
constexpr std::uint8_t kAlways = 1;
constexpr std::uint8_t kAfterBreak = 2;

using ByteFlags = std::array<std::uint8_t, 256>;

constexpr ByteFlags SpecialBytes(bool nbsp) {
  ByteFlags flags{};
  flags['\r'] = kAlways;
  if (nbsp) {
    flags['\t'] = kAlways;
    flags[' '] = kAfterBreak;
  }
  return flags;
}

// The flags that the byte before lets count.
constexpr ByteFlags FlagsAfter() {
  ByteFlags mask{};
  mask.fill(kAlways);
  mask[' '] = mask['\r'] = mask['\n'] = kAlways | kAfterBreak;
  return mask;
}

constexpr ByteFlags kSpecialWithNbsp = SpecialBytes(true);
constexpr ByteFlags kSpecialWithoutNbsp = SpecialBytes(false);
constexpr ByteFlags kFlagsAfter = FlagsAfter();

constexpr std::string_view kTenNbsp =
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

}  // namespace

void AppendConvertedMemoText(std::string& out, std::string_view text, int spacing) {
  if (spacing == kSpacePre) {
    out.append(text);
    return;
  }
  const ByteFlags& special = spacing == kSpaceNbsp ? kSpecialWithNbsp : kSpecialWithoutNbsp;
  // The test looks at the text, not at what was written: a space after a space, CR or LF
  // becomes "&nbsp;", so a run keeps its first space only after other text. The first
  // byte has nothing before it.
  std::uint8_t before_flags = kAlways;
  std::size_t run_start = 0;  // bytes that stay as they are are copied in runs
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    const std::uint8_t hit = special[c] & before_flags;
    before_flags = kFlagsAfter[c];
    if (hit == 0) continue;
    out.append(text, run_start, i - run_start);
    run_start = i + 1;
    if (c == '\r') {
      out += "\r<BR>";
    } else if (c == '\t') {
      out += '\t';
      out += kTenNbsp;
    } else {
      out += "&nbsp;";
    }
  }
  out.append(text, run_start, text.size() - run_start);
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

void WritePage(LineWriter& page, TPMemoPad& memos, const ConversionSettings& settings,
               bool exclude_private, const MemoSectionStep& drawing_step) {
  const PageContext context(memos, settings, exclude_private);
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  const auto memo_count = static_cast<std::size_t>(memos.MemoCount());
  const int spacing = SpacingInForce(settings);
  std::string line;

  WriteHeader(page, settings);
  page.WriteLine("<h2><a name=\"Categories\"> Categories </a></h2><h3>");

  // The index lists "Unfiled" (position 0) after the archive's own categories.
  auto write_index_line = [&](std::size_t p) {
    if (!context.Ticked(p)) return;
    line.assign(kIndent);
    line += "<a href=\"#Cat" + std::to_string(p) + "\">" +
            memos.CategoryName(static_cast<std::int32_t>(p)) + "</a><BR>";
    page.WriteLine(line);
  };
  for (std::size_t p = 1; p < category_count; ++p) write_index_line(p);
  write_index_line(0);
  page.WriteLine("&nbsp;&nbsp;&nbsp;<a href=\"#CatAll\"> All </a><BR>");
  page.WriteLine("</h3><P><HR><P>");

  for (std::size_t p = 0; p < category_count; ++p) {
    if (!context.Ticked(p)) continue;
    page.WriteLine("<h2><a name=\"Cat" + std::to_string(p) + "\">" +
                   memos.CategoryName(static_cast<std::int32_t>(p)) + "</a></h2><P>");
    for (std::size_t j = 0; j < memo_count; ++j) {
      const TPMemo& memo = memos.Memo(static_cast<std::int32_t>(j));
      // Only this category's memos; its tick is set, so Shown asks no other tick.
      if (static_cast<std::size_t>(memo.Category) != p || !context.Shown(memo)) continue;
      WriteTitleLine(page, line, j, memos.MemoTitle(static_cast<std::int32_t>(j)));
    }
    page.WriteLine(kBackToCategories);
    page.WriteLine("<P><HR><P>");
  }

  page.WriteLine("<h2><a name=\"CatAll\"> All </a></h2><P>");
  for (std::size_t j = 0; j < memo_count; ++j) {
    if (context.Shown(j))
      WriteTitleLine(page, line, j, memos.MemoTitle(static_cast<std::int32_t>(j)));
  }
  page.WriteLine(kBackToCategories);
  page.WriteLine("<P><HR><P>");

  for (std::size_t j = 0; j < memo_count; ++j) {
    memos.SetMemoIndex(static_cast<std::int32_t>(j));
    if (!context.Shown(j)) continue;
    line = "<h3><center><a name=\"Memo" + std::to_string(j) + "\">";
    line += memos.MemoTitle(static_cast<std::int32_t>(j));
    line += "</a></center></h3><P>";
    page.WriteLine(line);
    if (spacing == kSpacePre) page.WriteLine("<PRE>");
    line.clear();
    AppendConvertedMemoText(line, memos.MemoText(), spacing);
    page.WriteLine(line);
    if (spacing == kSpacePre) page.WriteLine("</PRE>");
    if (settings.DoDrawings && drawing_step) drawing_step(page, memos);
    const std::size_t c = static_cast<std::size_t>(memos.MemoCategory());
    page.WriteLine("<P>Back to <a href=\"#Cat" + std::to_string(c) + "\">" +
                   memos.CategoryName(static_cast<std::int32_t>(c)) + " </a>");
    page.WriteLine("<BR>Back to <a href=\"#Categories\"> Categories </a>");
    page.WriteLine("<BR><HR><P>");
  }

  WriteFooter(page, settings);
}

void WritePage(const std::string& path, TPMemoPad& memos, const ConversionSettings& settings,
               bool exclude_private, const MemoSectionStep& drawing_step) {
  AtomicFileWriter page(path, AtomicFileWriter::CreateFailure::kSystemReason);
  page.SetSyncOnCommit(false);
  WritePage(page, memos, settings, exclude_private, drawing_step);
  page.Commit();
}

}  // namespace scrivlet
