// The ENEX writer.
//
// The XML is written by hand rather than through an XML library: the file must have exactly
// the form importers expect (the DOCTYPE lines, the note's ENML held in a CDATA section,
// entity references such as &#160; inside it), it is streamed as the memos are read so that
// a run's memory doesn't grow with the archive, and every character that goes in passes
// through the escaping below, which also keeps out what XML 1.0 forbids. The Linux tests
// parse the output with libxml2.
#include "core/writers/enex/enex_writer.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/platform/md5.h"
#include "core/text/base64.h"
#include "core/text/handheld_text.h"
#include "core/version.h"
#include "core/writers/common/drawing_export.h"
#include "core/writers/common/file_output.h"
#include "core/writers/common/memo_extras_text.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/memos_text.h"
#include "core/writers/common/note_names.h"
#include "core/writers/common/output_buffer.h"
#include "core/writers/enex/enml_text.h"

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
  // The runs between the characters to escape go in whole.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      default:
        continue;
    }
    out.append(text.data() + run, i - run);
    out += entity;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

// What a note's ENEX text needs of its drawing.
struct NoteDrawing {
  std::string_view Jpeg;
  std::string Hash;
  std::string FileName;
};

// The note's dates, from the modification date an export gave: ENEX has no updated without
// a created, which the export doesn't know, so both are that date.
void AppendNoteDates(std::string& text, const MemoExtras* extras) {
  if (extras == nullptr || !extras->Modified) return;
  const std::string date = UtcDateText(*extras->Modified, true);
  text += "<created>" + date + "</created>\n<updated>" + date + "</updated>\n";
}

// One note, from <note> to </note>. Characters that can't go in are counted in `replaced`.
// `utf8`: the memos' text is UTF-8 already (memos_text.h).
void AppendNote(std::string& text, const MemoListItem& item, const MemoExtras* extras,
                const std::string& tag, std::size_t& replaced, const NoteDrawing* drawing,
                bool utf8) {
  const TPMemo& memo = item.Memo;
  text += "<note>\n<title>";
  AppendEscaped(text, NoteTitle(item.Title(), replaced, utf8));
  // The ENML goes straight into one CDATA section: it can't hold "]]>", since the text's
  // own ">" is escaped and no tag written here has "]]" before its ">".
  text += "</title>\n<content><![CDATA[";
  text += kEnmlHead;
  AppendEnmlText(text, VisibleText(memo), replaced, utf8);
  if (drawing != nullptr) {
    text += "\n<div><en-media type=\"image/jpeg\" hash=\"";
    text += drawing->Hash;
    text += "\"/></div>";
  }
  text += "</en-note>]]></content>\n";
  AppendNoteDates(text, extras);
  const std::string second_tag = SecondTag(extras, tag, utf8);
  for (const std::string* name : {&tag, &second_tag}) {
    if (name->empty()) continue;
    text += "<tag>";
    AppendEscaped(text, *name);
    text += "</tag>\n";
  }
  if (memo.Private && !SameTag(tag, kPrivateTag) && !SameTag(second_tag, kPrivateTag)) {
    text += "<tag>";
    text += kPrivateTag;
    text += "</tag>\n";
  }
  if (drawing != nullptr) {
    text += "<resource>\n<data encoding=\"base64\">";
    AppendBase64(text, drawing->Jpeg);
    text +=
        "</data>\n<mime>image/jpeg</mime>\n<width>160</width>\n<height>140</height>\n"
        "<resource-attributes><file-name>";
    AppendEscaped(text, drawing->FileName);
    text += "</file-name></resource-attributes>\n</resource>\n";
  }
  text += "</note>\n";
}

// The notes of a run: the tags, each made once per category, the drawings' encoder and
// what is counted for the log.
class EnexNotes {
 public:
  EnexNotes(const TPMemoPad& memos, const ConversionSettings& settings,
            const DrawingLookup& drawings)
      : memos_(memos),
        settings_(settings),
        drawings_(drawings),
        with_drawings_(static_cast<bool>(drawings)),
        utf8_(TextIsUtf8(memos)) {}

  // Appends the memo's note, its drawing (when it has one) encoded and held as a resource.
  void Add(std::string& text, const MemoListItem& item) {
    const std::string& tag = Tag(item.Memo.Category);
    const MonochromeBitmap* drawing = with_drawings_ ? drawings_(item.Memo.RecordId) : nullptr;
    if (drawing == nullptr) {
      AppendNote(text, item, memos_.ExtrasOf(item), tag, counts_.Replaced, nullptr, utf8_);
    } else {
      NoteDrawing held;
      held.Jpeg = encoder_.Encode(*drawing);
      held.Hash = LowercaseHex(Md5Of(held.Jpeg));
      std::size_t ignored = 0;
      held.FileName =
          CleanFileName(DrawingImageName(settings_.DrawingPrefix, item.Memo.RecordId), ignored);
      ++counts_.Drawings;
      AppendNote(text, item, memos_.ExtrasOf(item), tag, counts_.Replaced, &held, utf8_);
    }
    ++counts_.Notes;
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

  const std::string& Tag(std::int32_t position) {
    const std::string& name = memos_.CategoryName(position);  // raises for a bad position
    const auto p = static_cast<std::size_t>(position);
    if (tags_.size() <= p) tags_.resize(p + 1);
    if (!tags_[p]) tags_[p] = CategoryTag(position, name, utf8_);
    return *tags_[p];
  }

  const TPMemoPad& memos_;
  const ConversionSettings& settings_;
  const DrawingLookup& drawings_;
  const bool with_drawings_;
  const bool utf8_;
  DrawingJpegEncoder encoder_;
  std::vector<std::optional<std::string>> tags_;
  ExportCounts counts_;
};

}  // namespace

std::string EnexDate(std::time_t time) {
  return UtcDateText(static_cast<std::int64_t>(time), true);
}

namespace {

// The document: the head, the root element, a note for each item `each_item` hands to its
// callback, in that order.
template <typename EachItem>
ExportCounts WriteDocument(LineWriter& out, const TPMemoPad& memos,
                           const ConversionSettings& settings, const DrawingLookup& drawings,
                           std::string_view export_date, EachItem each_item) {
  EnexNotes notes(memos, settings, drawings);
  OutputBuffer enex(out);
  std::string& text = enex.Text();
  text += kHead;
  text += "<en-export export-date=\"";
  AppendEscaped(text, export_date);
  text += "\" application=\"Scrivlet\" version=\"";
  AppendEscaped(text, kShownVersion);
  text += "\">\n";
  each_item([&](const MemoListItem& item) {
    notes.Add(text, item);
    enex.EndItem();
  });
  text += "</en-export>\n";
  enex.Flush();
  return notes.Counts();
}

}  // namespace

ExportCounts WriteEnex(LineWriter& out, const TPMemoPad& memos, const ConversionSettings& settings,
                       const DrawingLookup& drawings, std::string_view export_date) {
  const MemoSelection selection(settings);
  // The notes of the memos the selection shows, in the memo list's order.
  return WriteDocument(out, memos, settings, drawings, export_date, [&](auto add) {
    for (const MemoListItem& item : memos.MemoList()) {
      if (selection.Shown(item.Memo)) add(item);
    }
  });
}

ExportCounts WriteEnexOf(LineWriter& out, const TPMemoPad& memos,
                         const ConversionSettings& settings, const DrawingLookup& drawings,
                         std::string_view export_date, std::span<const std::uint32_t> positions) {
  return WriteDocument(out, memos, settings, drawings, export_date, [&](auto add) {
    for (const std::uint32_t position : positions) add(memos.MemoList().at(position));
  });
}

ExportCounts WriteEnexFile(const std::string& path, const TPMemoPad& memos,
                           const ConversionSettings& settings, const DrawingLookup& drawings,
                           std::string_view export_date) {
  UnlessUnchangedFileWriter file(path, UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  // Written anew by every run, like the page: after a crash the next run makes it again.
  file.SetSyncOnCommit(false);
  const ExportCounts counts = WriteEnex(file, memos, settings, drawings, export_date);
  file.Commit();
  return counts;
}

}  // namespace scrivlet
