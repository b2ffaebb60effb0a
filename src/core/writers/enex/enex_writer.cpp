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
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/note_names.h"
#include "core/writers/enex/enml_text.h"
#include "core/writers/ordered_parts.h"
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

// One note, from <note> to </note>. Characters that can't go in are counted in `replaced`.
void AppendNote(std::string& text, const MemoListItem& item, const std::string& tag,
                std::size_t& replaced, const NoteDrawing* drawing) {
  const TPMemo& memo = item.Memo;
  text += "<note>\n<title>";
  AppendEscaped(text, NoteTitle(item.Title(), replaced));
  // The ENML goes straight into one CDATA section: it can't hold "]]>", since the text's
  // own ">" is escaped and no tag written here has "]]" before its ">".
  text += "</title>\n<content><![CDATA[";
  text += kEnmlHead;
  AppendEnmlText(text, VisibleText(memo), replaced);
  if (drawing != nullptr) {
    text += "\n<div><en-media type=\"image/jpeg\" hash=\"";
    text += drawing->Hash;
    text += "\"/></div>";
  }
  text += "</en-note>]]></content>\n";
  if (!tag.empty()) {
    text += "<tag>";
    AppendEscaped(text, tag);
    text += "</tag>\n";
  }
  if (memo.Private && !SameTag(tag, kPrivateTag)) {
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

// How much of the archive a slice of notes takes: its memos' text bytes and a note's frame
// each. With every memo shown a slice's notes come to about a block.
constexpr std::size_t kSliceBudget = std::size_t{160} << 10;
constexpr std::size_t kNoteFrame = 384;

class EnexNotes {
 public:
  static constexpr std::size_t kBlock = std::size_t{256} << 10;

  EnexNotes(LineWriter& out, const ConversionSettings& settings, const DrawingLookup& drawings)
      : out_(out), behind_(out), settings_(settings), drawings_(drawings) {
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

  // The notes of the memos `selection` shows, in the memo list's order. With drawings, one
  // after another, through the one JPEG encoder. Without, in slices on two threads, each
  // writing its own slices in their turn (writers/ordered_parts): the tags are made first,
  // in the memos' order, so that the threads only read them.
  void Notes(const TPMemoPad& memos, const MemoSelection& selection) {
    const MemoItems& memo_list = memos.MemoList();
    if (settings_.DoDrawings && drawings_) {
      for (const MemoListItem& item : memo_list) {
        if (selection.Shown(item.Memo)) NoteWithDrawing(item, Tag(memos, item.Memo.Category));
      }
      return;
    }
    for (const MemoListItem& item : memo_list) {
      if (selection.Shown(item.Memo)) Tag(memos, item.Memo.Category);
    }
    // What is held so far is written first; the slices follow it.
    behind_.Finish(text_);
    text_.clear();
    const std::vector<MemoRange> slices = SliceMemoList(memo_list, kSliceBudget, kNoteFrame);
    ExportCounts of_thread[2];
    MakeAndWriteInOrder(slices.size(), out_, text_,
                        [&](std::size_t slice, PartOutput& output, std::size_t thread) {
                          // Counted here and added once a slice: the two threads' counts share a
                          // cache line.
                          ExportCounts counts;
                          for (std::size_t j = slices[slice].Begin; j < slices[slice].End; ++j) {
                            const MemoListItem& item = memo_list[j];
                            if (!selection.Shown(item.Memo)) continue;
                            const auto p = static_cast<std::size_t>(item.Memo.Category);
                            AppendNote(output.Text(), item, *tags_[p], counts.Replaced, nullptr);
                            ++counts.Notes;
                            output.EndItem();
                          }
                          of_thread[thread].Notes += counts.Notes;
                          of_thread[thread].Replaced += counts.Replaced;
                        });
    for (const ExportCounts& counts : of_thread) {
      counts_.Notes += counts.Notes;
      counts_.Replaced += counts.Replaced;
    }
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

  // A note, its drawing (when it has one) encoded and held as a resource.
  void NoteWithDrawing(const MemoListItem& item, const std::string& tag) {
    const MonochromeBitmap* drawing = drawings_(item.Memo.RecordId);
    if (drawing == nullptr) {
      AppendNote(text_, item, tag, counts_.Replaced, nullptr);
    } else {
      NoteDrawing held;
      held.Jpeg = encoder_.Encode(*drawing);
      held.Hash = LowercaseHex(Md5Of(held.Jpeg));
      std::size_t ignored = 0;
      held.FileName =
          CleanFileName(DrawingImageName(settings_.DrawingPrefix, item.Memo.RecordId), ignored);
      ++counts_.Drawings;
      AppendNote(text_, item, tag, counts_.Replaced, &held);
    }
    ++counts_.Notes;
    if (text_.size() >= kBlock) behind_.Hand(text_);
  }

  LineWriter& out_;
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
  notes.Notes(memos, selection);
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
