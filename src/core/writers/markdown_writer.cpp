// The Markdown folder writer.
#include "core/writers/markdown_writer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_system.h"
#include "core/platform/file_writer.h"
#include "core/platform/path_text.h"
#include "core/platform/paths.h"
#include "core/text/ascii_case.h"
#include "core/text/handheld_text.h"
#include "core/text/text_lines.h"
#include "core/writers/background_file_writer.h"
#include "core/writers/drawing_export.h"
#include "core/writers/markdown_names.h"
#include "core/writers/memo_selection.h"
#include "core/writers/note_names.h"

namespace scrivlet {
namespace {

constexpr std::string_view kAttachments = "attachments";
constexpr char kNativeSeparator = kNativePathStyle == PathStyle::kWindows ? '\\' : '/';

// A file of the folder, as the manifest names it ("Books/Reading list.md"): two parts, the
// folder and the name. A line that names anything else (an edited or damaged manifest) is
// never taken for a file to remove.
bool IsManifestEntry(std::string_view entry) {
  const std::size_t slash = entry.find('/');
  if (slash == std::string_view::npos || slash == 0) return false;
  const std::string_view folder = entry.substr(0, slash);
  const std::string_view name = entry.substr(slash + 1);
  for (const std::string_view part : {folder, name}) {
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) {
      return false;
    }
  }
  const auto ends_with = [&](std::string_view extension) {
    return name.size() > extension.size() &&
           EqualsIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
  };
  return ends_with(".md") || ends_with(".jpg");
}

std::set<std::string> ReadManifest(const std::string& path) {
  std::set<std::string> entries;
  if (!FileExists(path)) return entries;
  for (const std::string& line : SplitLines(ReadFileBytes(path).View())) {
    if (!line.starts_with("#") && IsManifestEntry(line)) entries.insert(line);
  }
  return entries;
}

std::string ManifestText(const std::set<std::string>& entries) {
  std::string text =
      "# The files the last run wrote here. The next run of the same output removes those it\n"
      "# doesn't write again; no other file is ever removed.\n";
  for (const std::string& entry : entries) text += entry + "\n";
  return text;
}

// A note or image file, replaced atomically; one that holds the same bytes already is left
// alone, so a refresh touches only what changed.
void WriteExportFile(const std::string& path, std::string_view bytes) {
  if (HoldsExactly(path, bytes)) return;
  try {
    AtomicFileWriter file(path);
    // Made anew by every run, like the page: a crash costs a run again.
    file.SetSyncOnCommit(false);
    file.Write(bytes);
    file.Commit();
  } catch (const ScrivletError&) {
    throw CannotCreateFile(path);
  }
}

std::string YamlQuoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// One note as planned before anything is written.
struct PlannedNote {
  const MemoListItem* item;
  std::string title;
  std::string file;  // relative to the folder, "/"-separated
  const MonochromeBitmap* drawing;
  std::string image;  // the image's file name, when there is a drawing
};

// One category folder and its notes, in the page's section order.
struct PlannedCategory {
  std::string name;    // as shown
  std::string folder;  // the folder's name
  std::vector<std::size_t> notes;
};

std::string IndexText(const ConversionSettings& settings, const std::string& folder_name,
                      const std::vector<PlannedCategory>& categories,
                      const std::vector<PlannedNote>& notes) {
  std::string text = "# " + EscapedInline(SettingText(settings.PageTitle)) + "\n";
  for (const PlannedCategory& category : categories) {
    if (category.notes.empty()) continue;
    text += "\n## " + EscapedInline(category.name) + "\n\n";
    for (const std::size_t n : category.notes) {
      text += "- [" + EscapedInline(notes[n].title) + "](" +
              PercentEncoded(folder_name + "/" + notes[n].file) + ")\n";
    }
  }
  return text;
}

}  // namespace

std::string MarkdownFolderOf(const std::string& index_path) {
  const std::size_t name_start = FolderPart(index_path).size();
  std::string folder = index_path;
  const std::size_t dot = folder.rfind('.');
  if (dot != std::string::npos && dot >= name_start) folder.erase(dot);
  // "/notes/.md" has no name to take the folder's from.
  if (folder.size() == name_start) folder += "notes";
  return folder;
}

ExportCounts WriteMarkdownFolder(const std::string& index_path, const TPMemoPad& memos,
                                 const ConversionSettings& settings,
                                 const DrawingLookup& drawings) {
  const std::string folder = MarkdownFolderOf(index_path);
  const std::string folder_name = Utf8FromPath(folder.substr(FolderPart(folder).size()));
  const auto native = [&](const std::string& entry) {
    std::string path = folder + kNativeSeparator + PathFromUtf8(entry);
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), '/',
                 kNativeSeparator);
    return path;
  };
  // The index note's temporary file first: an output the page couldn't be written to
  // fails the same way, before any folder is made.
  AtomicFileWriter index(index_path, AtomicFileWriter::CreateFailure::kSystemReason);
  index.SetSyncOnCommit(false);
  const MemoSelection selection(settings);
  ExportCounts counts;

  // The plan: every name is chosen before anything is written, so that the manifest can
  // list the files before they exist.
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  std::vector<PlannedCategory> categories(category_count);
  std::vector<std::optional<UniqueNames>> names_in(category_count);
  UniqueNames folder_names;
  folder_names.Reserve(kAttachments);
  UniqueNames image_names;
  std::vector<PlannedNote> notes;
  for (const MemoListItem& item : memos.MemoList()) {
    if (!selection.Shown(item.Memo)) continue;
    // Raises for a position the archive doesn't list, before it is used.
    const std::string& category_bytes = memos.CategoryName(item.Memo.Category);
    const auto p = static_cast<std::size_t>(item.Memo.Category);
    PlannedCategory& category = categories[p];
    if (!names_in[p]) {
      names_in[p].emplace();
      std::size_t ignored = 0;
      category.name = NoteTitle(category_bytes, ignored);
      category.folder = folder_names.Take(SafeFileName(category.name), "");
    }
    PlannedNote note{&item, NoteTitle(item.Title(), counts.Replaced), "", nullptr, ""};
    note.file = category.folder + "/" + names_in[p]->Take(SafeFileName(note.title), ".md");
    if (settings.DoDrawings && drawings) note.drawing = drawings(item.Memo.RecordId);
    if (note.drawing) {
      const std::string image =
          SettingText(DrawingImageName(settings.DrawingPrefix, item.Memo.RecordId));
      note.image = image_names.Take(SafeFileName(image.substr(0, image.size() - 4)), ".jpg");
    }
    category.notes.push_back(notes.size());
    notes.push_back(std::move(note));
  }

  std::set<std::string> written;
  for (const PlannedNote& note : notes) {
    written.insert(note.file);
    if (note.drawing) written.insert(std::string(kAttachments) + "/" + note.image);
  }
  // Until this run is through, the manifest lists the earlier run's files and this one's,
  // so that whatever a failure leaves behind, the next run can still tidy.
  MakeFolders(folder);
  const std::string manifest_path = native(kManifestName);
  const std::set<std::string> earlier = ReadManifest(manifest_path);
  std::set<std::string> both = earlier;
  both.insert(written.begin(), written.end());
  WriteExportFile(manifest_path, ManifestText(both));

  for (const PlannedCategory& category : categories) {
    if (!category.notes.empty()) MakeFolders(native(category.folder));
  }
  std::optional<DrawingExporter> images;
  if (std::any_of(notes.begin(), notes.end(), [](const PlannedNote& n) { return n.drawing; })) {
    MakeFolders(native(std::string(kAttachments)));
    images.emplace();
  }
  {
    BackgroundFileWriter files(WriteExportFile);
    for (const PlannedNote& note : notes) {
      const TPMemo& memo = note.item->Memo;
      std::size_t ignored = 0;
      const std::string tag = TagName(memos.CategoryName(memo.Category), ignored);
      std::string text = "---\ntags:";
      const bool private_tag = memo.Private && !SameTag(tag, kPrivateTag);
      if (tag.empty() && !private_tag) text += " []";
      text += "\n";
      if (!tag.empty()) text += "  - " + YamlQuoted(tag) + "\n";
      if (private_tag) text += "  - " + std::string(kPrivateTag) + "\n";
      text += "---\n\n";
      text += MarkdownText(VisibleText(memo), counts.Replaced);
      if (note.drawing) {
        text += "\n![](../" + PercentEncoded(std::string(kAttachments) + "/" + note.image) + ")\n";
        images->Export(*note.drawing, native(std::string(kAttachments) + "/" + note.image));
        ++counts.Drawings;
      }
      files.Add(native(note.file), std::move(text));
      ++counts.Notes;
    }
    files.Finish();
  }
  if (images) images->Finish();

  index.Write(IndexText(settings, folder_name, categories, notes));
  index.Commit();

  WriteExportFile(manifest_path, ManifestText(written));
  // Only files: a link or folder where the earlier run wrote a file is not its own.
  for (const std::string& entry : earlier) {
    // The category's folder goes too once nothing is left in it.
    if (!written.count(entry)) RemoveFileAndEmptyFolder(native(entry));
  }
  return counts;
}

}  // namespace scrivlet
