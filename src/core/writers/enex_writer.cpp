// The ENEX writer.
//
// The XML is written by hand rather than through an XML library: the file must have exactly
// the form importers expect (the DOCTYPE lines, the note's ENML held in a CDATA section,
// entity references such as &#160; inside it), it is streamed as the memos are read so that
// a run's memory doesn't grow with the archive, and every character that goes in passes
// through the escaping below, which also keeps out what XML 1.0 forbids. The Linux tests
// parse the output with libxml2.
#include "core/writers/enex_writer.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/platform/md5.h"
#include "core/text/base64.h"
#include "core/text/handheld_text.h"
#include "core/version.h"
#include "core/writers/drawing_export.h"
#include "core/writers/enml_text.h"
#include "core/writers/memo_selection.h"
#include "core/writers/note_names.h"
#include "core/writers/write_behind.h"

namespace scrivlet {
namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE en-export SYSTEM \"http://xml.evernote.com/pub/evernote-export4.dtd\">\n";
constexpr std::string_view kEnmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<!DOCTYPE en-note SYSTEM \"http://xml.evernote.com/pub/enml2.dtd\">\n"
    "<en-note>";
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

class EnexNotes {
 public:
  static constexpr std::size_t kBlock = std::size_t{256} << 10;

  EnexNotes(LineWriter& out, const ConversionSettings& settings, const DrawingLookup& drawings)
      : behind_(out), settings_(settings), drawings_(drawings) {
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
    // The ENML goes straight into one CDATA section: it can't hold "]]>", since the text's
    // own ">" is escaped and no tag written here has "]]" before its ">".
    text_ += "</title>\n<content><![CDATA[";
    text_ += kEnmlHead;
    AppendEnmlText(text_, VisibleText(memo), counts_.Replaced);
    if (drawing != nullptr) {
      text_ += "\n<div><en-media type=\"image/jpeg\" hash=\"";
      text_ += hash;
      text_ += "\"/></div>";
    }
    text_ += "</en-note>]]></content>\n";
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
    if (text_.size() >= kBlock) behind_.Hand(text_);
  }

  void End() {
    text_ += "</en-export>\n";
    behind_.Finish(text_);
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

  // Writes each full block on a second thread while the next is filled.
  WriteBehind behind_;
  const ConversionSettings& settings_;
  const DrawingLookup& drawings_;
  DrawingJpegEncoder encoder_;
  std::string text_;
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
