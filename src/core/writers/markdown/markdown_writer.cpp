// The Markdown folder writer.
#include "core/writers/markdown/markdown_writer.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/path_text.h"
#include "core/platform/paths.h"
#include "core/text/handheld_text.h"
#include "core/writers/common/drawing_export.h"
#include "core/writers/common/file_output.h"
#include "core/writers/common/folder_offers.h"
#include "core/writers/common/managed_folder.h"
#include "core/writers/common/memo_extras_text.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/memos_text.h"
#include "core/writers/common/note_names.h"
#include "core/writers/markdown/markdown_names.h"
#include "core/writers/markdown/markdown_text.h"
#include "core/writers/output_table.h"

namespace scrivlet {
namespace {

constexpr std::string_view kAttachments = "attachments";
// A note's extension is the index note's, as the output table knows it.
const std::string_view kNoteExtension = OutputFormatFor(OutputKind::kMarkdown).Extension;
constexpr std::string_view kImageExtension = kDrawingImageExtension;

constexpr std::string_view kManifestHead =
    "# The files the last run wrote here, each with the MD5 digest of what it wrote. The next\n"
    "# run replaces or removes only a file that still holds those bytes; no other file is\n"
    "# ever touched.\n";

std::string YamlQuoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The front matter's lines from an export's extras: the second tag, then the modification
// date after the tags.
std::string SecondTagLine(std::string_view second_tag) {
  return second_tag.empty() ? std::string() : "  - " + YamlQuoted(second_tag) + "\n";
}
std::string UpdatedLine(const MemoExtras* extras) {
  if (extras == nullptr || !extras->Modified) return {};
  return "updated: " + UtcDateText(*extras->Modified, false) + "\n";
}

// A note's text: the front matter with its tags, the memo's text, the drawing's link.
// `utf8`: the memos' text is UTF-8 already (memos_text.h).
std::string NoteText(const TPMemo& memo, const MemoExtras* extras, std::string_view tag,
                     std::string_view images_folder, const std::string* image,
                     std::size_t& replaced, bool utf8) {
  std::string text = "---\ntags:";
  const std::string second_tag = SecondTag(extras, tag, utf8);
  const bool private_tag =
      memo.Private && !SameTag(tag, kPrivateTag) && !SameTag(second_tag, kPrivateTag);
  if (tag.empty() && second_tag.empty() && !private_tag) text += " []";
  text += "\n";
  if (!tag.empty()) text += "  - " + YamlQuoted(tag) + "\n";
  text += SecondTagLine(second_tag);
  if (private_tag) text += "  - " + std::string(kPrivateTag) + "\n";
  text += UpdatedLine(extras);
  text += "---\n\n";
  text += MarkdownText(VisibleText(memo), replaced, utf8);
  if (image != nullptr) {
    text += "\n![](../" + PercentEncoded(std::string(images_folder) + "/" + *image) + ")\n";
  }
  return text;
}

// How the log names a note.
constexpr OfferWords kNoteWords{"memo", "new text is", "memo"};

// The folders' names: the images' first, then a category's as its first shown memo comes,
// each one a folder can have (not a link, not a file).
struct FolderNames {
  std::string Images;
  std::vector<std::string> Categories;  // by position; empty for one with no shown memo
};

FolderNames PlanFolders(const TPMemoPad& memos, const MemoSelection& selection,
                        const ManagedFolder& folder) {
  FolderNames names;
  names.Categories.resize(static_cast<std::size_t>(memos.CategoryCount()));
  UniqueNames folder_names;
  const auto take = [&](std::string_view base) {
    std::string name = folder_names.Take(base, "");
    while (!folder.CanUseFolder(name)) name = folder_names.Take(base, "");
    return name;
  };
  names.Images = take(kAttachments);
  for (const MemoListItem& item : memos.MemoList()) {
    if (!selection.Shown(item.Memo)) continue;
    std::string& category = names.Categories[static_cast<std::size_t>(item.Memo.Category)];
    if (category.empty()) {
      category =
          take(SafeFileName(NameTitle(memos.CategoryName(item.Memo.Category), TextIsUtf8(memos))));
    }
  }
  return names;
}

// The index note, a list of links by category. `note_names` holds each shown memo's note
// by its list position, empty for a note the user deleted.
std::string IndexText(const std::string& folder_name, const TPMemoPad& memos,
                      const ConversionSettings& settings, const FolderNames& folders,
                      const std::vector<std::vector<std::uint32_t>>& shown,
                      const std::vector<std::string>& note_names) {
  std::size_t ignored = 0;
  const bool utf8 = TextIsUtf8(memos);
  std::string index = "# " + EscapedInline(SettingText(settings.PageTitle)) + "\n";
  for (std::size_t p = 0; p < shown.size(); ++p) {
    if (shown[p].empty()) continue;
    index +=
        "\n## " +
        EscapedInline(NoteTitle(memos.CategoryName(static_cast<std::int32_t>(p)), ignored, utf8)) +
        "\n\n";
    for (const std::uint32_t position : shown[p]) {
      const std::string title =
          EscapedInline(NoteTitle(memos.MemoList()[position].Title(), ignored, utf8));
      // A note the user deleted is listed by its title alone: a link would lead nowhere.
      if (note_names[position].empty()) {
        index += "- " + title + "\n";
        continue;
      }
      index +=
          "- [" + title + "](" +
          PercentEncoded(folder_name + "/" + folders.Categories[p] + "/" + note_names[position]) +
          ")\n";
    }
  }
  return index;
}

}  // namespace

std::string MarkdownFolderOf(const std::string& index_path) {
  return FolderOfOutput(index_path, "notes");
}

ExportCounts WriteMarkdownFolder(const std::string& index_path, const TPMemoPad& memos,
                                 const ConversionSettings& settings,
                                 const DrawingLookup& drawings) {
  const std::string folder_path = MarkdownFolderOf(index_path);
  const std::string folder_name = Utf8FromPath(folder_path.substr(FolderPart(folder_path).size()));
  // Where there is no index yet, an output the page couldn't be written to fails the same
  // way, before any folder is made.
  {
    UnlessUnchangedFileWriter probe(index_path,
                                    UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  }
  const MemoSelection selection(settings);
  const DrawingLookup* shown_drawings =
      settings.DoDrawings && static_cast<bool>(drawings) ? &drawings : nullptr;
  ExportCounts counts;

  ManagedFolder folder(folder_path, kManifestName,
                       {std::string(kNoteExtension), std::string(kImageExtension)},
                       std::string(kManifestHead));
  // The index note beside the folder, and beside it the memos' index when the user changed it.
  const std::string index_name = Utf8FromPath(index_path.substr(FolderPart(index_path).size()));
  const std::string index_entry = "../" + index_name;
  const std::string beside_index = BesideName(index_name, kNoteExtension);
  folder.AddOutsideFile(index_entry, index_path);
  folder.AddOutsideFile("../" + beside_index, FolderPart(index_path) + PathFromUtf8(beside_index));

  // Every name is checked against the archive before anything is written: a position the
  // archive doesn't list raises here.
  const FolderNames folders = PlanFolders(memos, selection, folder);
  const bool utf8 = TextIsUtf8(memos);
  const MemoItems& list = memos.MemoList();
  std::vector<std::vector<std::uint32_t>> shown(folders.Categories.size());
  std::vector<UniqueNames> names(folders.Categories.size());
  std::vector<std::optional<std::string>> tags(folders.Categories.size());
  std::vector<std::string> note_names(list.size());
  UniqueNames image_names;
  std::optional<DrawingJpegEncoder> encoder;
  // Each file under the next free name in its folder; a note's bytes are offered again
  // under another name when the folder doesn't take them.
  const auto place = [&](std::string_view subfolder, UniqueNames& taken, std::string_view base,
                         std::string_view extension, std::string bytes) {
    return OfferUnderFreeName(folder, taken, subfolder, base, extension, std::move(bytes),
                              kNoteWords, counts.Notices);
  };
  for (std::size_t position = 0; position < list.size(); ++position) {
    const TPMemo& memo = list[position].Memo;
    if (!selection.Shown(memo)) continue;
    const auto p = static_cast<std::size_t>(memo.Category);
    if (!tags[p]) tags[p] = CategoryTag(memo.Category, memos.CategoryName(memo.Category), utf8);
    const MonochromeBitmap* drawing =
        shown_drawings != nullptr ? (*shown_drawings)(memo.RecordId) : nullptr;
    std::optional<std::string> image;
    if (drawing != nullptr) {
      if (!encoder) encoder.emplace();
      const std::string name = SettingText(DrawingImageName(settings.DrawingPrefix, memo.RecordId));
      // A drawing the user deleted keeps its link: the note stays as the memo is.
      image = place(folders.Images, image_names,
                    SafeFileName(name.substr(0, name.size() - kImageExtension.size())),
                    kImageExtension, std::string(encoder->Encode(*drawing)))
                  .Name;
      ++counts.Drawings;
    }
    const OfferedFile note =
        place(folders.Categories[p], names[p],
              SafeFileName(NameTitle(list[position].Title(), utf8)), kNoteExtension,
              NoteText(memo, memos.ExtrasOf(list[position]), *tags[p], folders.Images,
                       image ? &*image : nullptr, counts.Replaced, utf8));
    if (!note.StaysDeleted) note_names[position] = note.Name;
    shown[p].push_back(static_cast<std::uint32_t>(position));
    ++counts.Notes;
  }

  // The index note last: a run that fails before leaves the earlier one.
  std::string index = IndexText(folder_name, memos, settings, folders, shown, note_names);
  switch (folder.Offer(index_entry, std::move(index), ManagedFolder::Unlisted::kReplace)) {
    case ManagedFolder::Action::kKeepWriteBeside:
      counts.Notices.push_back(index_path +
                               " was changed since the last run: it is kept, and the new index "
                               "is in " +
                               beside_index + ".");
      if (folder.Offer("../" + beside_index, std::move(index)) == ManagedFolder::Action::kTaken) {
        counts.Notices.push_back(FolderPart(index_path) + PathFromUtf8(beside_index) +
                                 " is not one the last run wrote: the new index is not written.");
      }
      break;
    case ManagedFolder::Action::kKeep:
      counts.Notices.push_back(index_path + " was changed since the last run: it is kept.");
      break;
    case ManagedFolder::Action::kTaken: {
      const std::string what = WhatIsNotAFile(index_path);
      if (what.empty()) throw CannotCreateFile(index_path);
      throw ScrivletError(index_path + " is " + what);
    }
    case ManagedFolder::Action::kWrite:
    case ManagedFolder::Action::kStayDeleted:
      break;
  }
  folder.Commit();
  TellKept(folder, kNoteWords, counts.Notices);
  return counts;
}

}  // namespace scrivlet
