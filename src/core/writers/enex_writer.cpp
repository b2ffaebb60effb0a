// The ENEX writer.
//
// The XML is written by hand rather than through an XML library: the file must have exactly
// the form importers expect (the DOCTYPE lines, the note's ENML held in a CDATA section,
// entity references such as &#160; inside it), it is streamed as the memos are read so that
// a run's memory doesn't grow with the archive, and every character that goes in passes
// through the escaping below, which also keeps out what XML 1.0 forbids. The Linux tests
// parse the output with libxml2.
#include "core/writers/enex_writer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/platform/md5.h"
#include "core/text/base64.h"
#include "core/text/handheld_text.h"
#include "core/version.h"
#include "core/writers/drawing_export.h"
#include "core/writers/memo_selection.h"
#include "core/writers/note_names.h"

namespace scrivlet {
namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE en-export SYSTEM \"http://xml.evernote.com/pub/evernote-export4.dtd\">\n";
constexpr std::string_view kEnmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<!DOCTYPE en-note SYSTEM \"http://xml.evernote.com/pub/enml2.dtd\">\n"
    "<en-note>";
constexpr std::string_view kNbsp = "&#160;";
// A tab shows as on the page: the tab, then ten fixed blanks.
constexpr std::string_view kTab = "\t&#160;&#160;&#160;&#160;&#160;&#160;&#160;&#160;&#160;&#160;";

// Text from the rest of the program (already UTF-8) as XML character data or an attribute
// value in double quotes.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// How each byte of a memo's text goes into ENML.
enum class ByteClass : std::uint8_t {
  kPlain,      // its character as it is: most of a text, copied in runs
  kSpecial,    // line ends, blanks, tabs, markup characters, controls
  kForbidden,  // a control character XML has no place for
};

std::array<ByteClass, 256> ByteClasses() {
  std::array<ByteClass, 256> classes{};
  for (unsigned b = 0; b < 256; ++b) {
    const char32_t c = HandheldCharacter(static_cast<unsigned char>(b));
    if (ForbiddenInXml(c)) {
      classes[b] = ByteClass::kForbidden;
    } else if (b >= 0x80 || c > 0x7F || b == '\r' || b == '\n' || b == ' ' || b == '\t' ||
               b == '&' || b == '<' || b == '>') {
      classes[b] = ByteClass::kSpecial;
    }
  }
  return classes;
}

// The memo's text as ENML: one <div> per line, an empty line <div><br/></div>; markup
// characters escaped so that typed HTML shows as text; blank runs and tabs kept as the page
// keeps them; characters XML forbids made U+FFFD and counted. Most of an export is memo
// text, so runs of plain bytes (a single blank after text among them) are copied whole.
void AppendEnmlText(std::string& out, std::string_view text, std::size_t& replaced) {
  static const std::array<ByteClass, 256> kClasses = ByteClasses();
  const std::array<std::string_view, 256>& utf8 = HandheldUtf8Table();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  bool line_empty = true;
  bool after_blank = true;  // a blank at a line's start would vanish, like one after another
  out += "<div>";
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && (kClasses[byte(run)] == ByteClass::kPlain ||
                                 (byte(run) == ' ' && run > i && byte(run - 1) != ' '))) {
      ++run;
    }
    if (run > i) {
      out.append(text.substr(i, run - i));
      after_blank = byte(run - 1) == ' ';
      line_empty = false;
      i = run;
      continue;
    }
    const unsigned char b = byte(i++);
    switch (b) {
      case '\r':
      case '\n':
        if (b == '\r' && i < text.size() && text[i] == '\n') ++i;
        out += line_empty ? "<br/></div>\n<div>" : "</div>\n<div>";
        line_empty = true;
        after_blank = true;
        continue;
      case ' ':
        out += after_blank ? kNbsp : " ";
        after_blank = true;
        line_empty = false;
        continue;
      case '\t':
        out += kTab;
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        if (kClasses[b] == ByteClass::kForbidden) {
          out += "\uFFFD";
          ++replaced;
        } else {
          out += utf8[b];
        }
    }
    after_blank = false;
    line_empty = false;
  }
  out += line_empty ? "<br/></div>" : "</div>";
}

// A CDATA section of `text`: a "]]>" inside is split across two sections, so it can't end
// the first one early.
void AppendCdata(std::string& out, std::string_view text) {
  out += "<![CDATA[";
  std::size_t from = 0;
  for (std::size_t end = text.find("]]>"); end != std::string_view::npos;
       end = text.find("]]>", from)) {
    out.append(text.substr(from, end + 2 - from));
    out += "]]><![CDATA[";
    from = end + 2;
  }
  out.append(text.substr(from));
  out += "]]>";
}

class EnexNotes {
 public:
  static constexpr std::size_t kBlock = std::size_t{256} << 10;

  EnexNotes(LineWriter& out, const ConversionSettings& settings, const DrawingLookup& drawings)
      : out_(out), settings_(settings), drawings_(drawings) {
    text_.reserve(kBlock + kBlock / 2);
  }

  void Begin(std::string_view export_date) {
    text_ += kHead;
    text_ += "<en-export export-date=\"";
    AppendEscaped(text_, export_date);
    text_ += "\" application=\"Scrivlet\" version=\"";
    AppendEscaped(text_, kShownVersion);
    text_ += "\">\n";
  }

  void Note(const MemoListItem& item, const std::string& tag) {
    const TPMemo& memo = item.Memo;
    const MonochromeBitmap* drawing =
        settings_.DoDrawings && drawings_ ? drawings_(memo.RecordId) : nullptr;
    std::string_view jpeg;
    std::string hash;
    if (drawing != nullptr) {
      jpeg = encoder_.Encode(*drawing);
      hash = LowercaseHex(Md5Of(jpeg));
      ++counts_.Drawings;
    }

    text_ += "<note>\n<title>";
    AppendEscaped(text_, NoteTitle(item.Title(), counts_.Replaced));
    text_ += "</title>\n<content>";
    enml_.assign(kEnmlHead);
    AppendEnmlText(enml_, VisibleText(memo), counts_.Replaced);
    if (drawing != nullptr) {
      enml_ += "\n<div><en-media type=\"image/jpeg\" hash=\"" + hash + "\"/></div>";
    }
    enml_ += "</en-note>";
    AppendCdata(text_, enml_);
    text_ += "</content>\n";
    if (!tag.empty()) {
      text_ += "<tag>";
      AppendEscaped(text_, tag);
      text_ += "</tag>\n";
    }
    if (memo.Private && !SameTag(tag, kPrivateTag)) {
      text_ += "<tag>";
      text_ += kPrivateTag;
      text_ += "</tag>\n";
    }
    if (drawing != nullptr) {
      text_ += "<resource>\n<data encoding=\"base64\">";
      AppendBase64(text_, jpeg);
      text_ +=
          "</data>\n<mime>image/jpeg</mime>\n<width>160</width>\n<height>140</height>\n"
          "<resource-attributes><file-name>";
      std::size_t ignored = 0;
      AppendEscaped(
          text_, CleanFileName(DrawingImageName(settings_.DrawingPrefix, memo.RecordId), ignored));
      text_ += "</file-name></resource-attributes>\n</resource>\n";
    }
    text_ += "</note>\n";
    ++counts_.Notes;
    if (text_.size() >= kBlock) Flush();
  }

  void End() {
    text_ += "</en-export>\n";
    Flush();
  }

  // The tag of a category, made once per category.
  const std::string& Tag(const TPMemoPad& memos, std::int32_t position) {
    const std::string& name = memos.CategoryName(position);  // raises for a bad position
    const auto p = static_cast<std::size_t>(position);
    if (tags_.size() <= p) tags_.resize(p + 1);
    if (!tags_[p]) tags_[p] = TagName(name, counts_.Replaced);
    return *tags_[p];
  }

  const ExportCounts& Counts() const { return counts_; }

 private:
  // The image name from the settings' prefix, as UTF-8 XML can hold.
  static std::string CleanFileName(const std::string& name, std::size_t& replaced) {
    std::string out;
    for (const char c : SettingText(name)) {
      if (ForbiddenInXml(static_cast<unsigned char>(c))) {
        out += "\uFFFD";
        ++replaced;
      } else {
        out += c;
      }
    }
    return out;
  }

  void Flush() {
    out_.Write(text_);
    text_.clear();
  }

  LineWriter& out_;
  const ConversionSettings& settings_;
  const DrawingLookup& drawings_;
  DrawingJpegEncoder encoder_;
  std::string text_;
  std::string enml_;
  std::vector<std::optional<std::string>> tags_;
  ExportCounts counts_;
};

}  // namespace

std::string EnexDate(std::time_t time) {
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &time);
#else
  gmtime_r(&time, &parts);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

ExportCounts WriteEnex(LineWriter& out, const TPMemoPad& memos, const ConversionSettings& settings,
                       const DrawingLookup& drawings, std::string_view export_date) {
  const MemoSelection selection(settings);
  EnexNotes notes(out, settings, drawings);
  notes.Begin(export_date);
  for (const MemoListItem& item : memos.MemoList()) {
    if (!selection.Shown(item.Memo)) continue;
    notes.Note(item, notes.Tag(memos, item.Memo.Category));
  }
  notes.End();
  return notes.Counts();
}

ExportCounts WriteEnexFile(const std::string& path, const TPMemoPad& memos,
                           const ConversionSettings& settings, const DrawingLookup& drawings,
                           std::string_view export_date) {
  AtomicFileWriter file(path, AtomicFileWriter::CreateFailure::kSystemReason);
  // Written anew by every run, like the page: after a crash the next run makes it again.
  file.SetSyncOnCommit(false);
  const ExportCounts counts = WriteEnex(file, memos, settings, drawings, export_date);
  file.Commit();
  return counts;
}

}  // namespace scrivlet
