// The Markdown folder writer.
#include "core/writers/markdown/markdown_writer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_system.h"
#include "core/platform/path_text.h"
#include "core/platform/paths.h"
#include "core/platform/temporary_files.h"
#include "core/text/ascii_case.h"
#include "core/text/handheld_text.h"
#include "core/writers/common/drawing_export.h"
#include "core/writers/common/file_change_hook.h"
#include "core/writers/common/file_output.h"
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
  return ends_with(kNoteExtension) || ends_with(kImageExtension);
}

constexpr std::string_view kManifestHead =
    "# The files the last run wrote here. The next run of the same output removes those it\n"
    "# doesn't write again; no other file is ever removed.\n";

// Where the run's files go: the notes' folder, and an entry of it as a native path.
class NotesFolder {
 public:
  explicit NotesFolder(const std::string& index_path)
      : path_(MarkdownFolderOf(index_path)),
        name_(Utf8FromPath(path_.substr(FolderPart(path_).size()))) {}

  const std::string& Path() const { return path_; }
  // Its own name (UTF-8), which the index note's links start with.
  const std::string& Name() const { return name_; }
  // `entry` ("Books/Reading list.md") inside it.
  std::string Native(std::string_view entry) const {
    std::string path = path_ + kNativeSeparator + PathFromUtf8(entry);
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(path_.size()), path.end(), '/',
                 kNativeSeparator);
    return path;
  }

 private:
  std::string path_;
  std::string name_;
};

// The names of everything the run writes, chosen before anything is written, so that the
// manifest can list the files before they exist. The notes are made one at a time as they
// are written, from the memos walked again in the same order: the n-th shown memo of a
// category has its category's n-th name, the n-th drawing the n-th image name.
struct NamePlan {
  struct Category {
    std::string Folder;                  // empty when none of its memos is shown
    std::vector<std::uint32_t> Memos;    // its shown memos' places in the list, in order
    std::vector<std::string> NoteNames;  // theirs, with ".md"
  };
  std::vector<Category> Categories;  // by position
  std::vector<std::string> ImageNames;
};

// Step 1: every file's name. Raises for a position the archive doesn't list, before
// anything is written.
NamePlan PlanNames(const TPMemoPad& memos, const MemoSelection& selection,
                   const ConversionSettings& settings, const DrawingLookup* drawings,
                   std::size_t& replaced) {
  NamePlan plan;
  const bool utf8 = TextIsUtf8(memos);
  plan.Categories.resize(static_cast<std::size_t>(memos.CategoryCount()));
  const MemoItems& list = memos.MemoList();
  UniqueNames folder_names;
  folder_names.Reserve(kAttachments);
  for (std::size_t position = 0; position < list.size(); ++position) {
    const TPMemo& memo = list[position].Memo;
    if (!selection.Shown(memo)) continue;
    const std::string& category_bytes = memos.CategoryName(memo.Category);
    NamePlan::Category& category = plan.Categories[static_cast<std::size_t>(memo.Category)];
    if (category.Memos.empty()) {
      std::size_t ignored = 0;
      category.Folder =
          folder_names.Take(SafeFileName(NoteTitle(category_bytes, ignored, utf8)), "");
    }
    category.Memos.push_back(static_cast<std::uint32_t>(position));
  }
  // A category at a time, so that only one folder's names are being told apart.
  for (NamePlan::Category& category : plan.Categories) {
    UniqueNames names;
    category.NoteNames.reserve(category.Memos.size());
    for (const std::uint32_t position : category.Memos) {
      category.NoteNames.push_back(names.Take(
          SafeFileName(NoteTitle(list[position].Title(), replaced, utf8)), kNoteExtension));
    }
  }
  if (drawings != nullptr) {
    UniqueNames image_names;
    for (const MemoListItem& item : list) {
      if (!selection.Shown(item.Memo) || (*drawings)(item.Memo.RecordId) == nullptr) continue;
      const std::string image =
          SettingText(DrawingImageName(settings.DrawingPrefix, item.Memo.RecordId));
      plan.ImageNames.push_back(image_names.Take(
          SafeFileName(image.substr(0, image.size() - kImageExtension.size())), kImageExtension));
    }
  }
  return plan;
}

// The files of this run, sorted as the manifest lists them: folder by folder (each name
// with its "/", since no folder name holds one), each folder's names sorted byte by byte.
class RunFiles {
 public:
  explicit RunFiles(const NamePlan& plan) {
    for (const NamePlan::Category& category : plan.Categories) {
      if (!category.Memos.empty()) Add(category.Folder, category.NoteNames);
    }
    if (!plan.ImageNames.empty()) Add(kAttachments, plan.ImageNames);
    std::sort(folders_.begin(), folders_.end(),
              [](const Folder& a, const Folder& b) { return a.Prefix < b.Prefix; });
    for (Folder& folder : folders_) {
      folder.First = count_;
      count_ += folder.Names.size();
    }
  }

  // Where `entry` ("Books/Reading list.md") is in the order, when it is one of them.
  std::optional<std::size_t> Find(std::string_view entry) const {
    for (const Folder& folder : folders_) {
      if (!entry.starts_with(folder.Prefix)) continue;
      const std::string_view name = entry.substr(folder.Prefix.size());
      const auto at = std::lower_bound(
          folder.Names.begin(), folder.Names.end(), name,
          [](const std::string* a, std::string_view b) { return std::string_view(*a) < b; });
      if (at == folder.Names.end() || **at != name) return std::nullopt;
      return folder.First + static_cast<std::size_t>(at - folder.Names.begin());
    }
    return std::nullopt;
  }

  // Each one's entry, in order.
  template <typename Each>
  void ForEach(Each each) const {
    std::string entry;
    for (const Folder& folder : folders_) {
      for (const std::string* name : folder.Names) {
        entry.assign(folder.Prefix);
        entry += *name;
        each(entry);
      }
    }
  }
  std::size_t Count() const { return count_; }

 private:
  struct Folder {
    std::string Prefix;                     // the folder's name and "/"
    std::vector<const std::string*> Names;  // the plan's, sorted
    std::size_t First = 0;                  // the place of its first name in the whole order
  };

  void Add(std::string_view folder, const std::vector<std::string>& names) {
    Folder& added = folders_.emplace_back();
    added.Prefix.assign(folder) += '/';
    for (const std::string& name : names) added.Names.push_back(&name);
    std::sort(added.Names.begin(), added.Names.end(),
              [](const std::string* a, const std::string* b) { return *a < *b; });
  }

  std::vector<Folder> folders_;
  std::size_t count_ = 0;
};

// Calls `each` with every line of the file (without its CR LF or LF); nothing when the
// name is not a regular file (opening a named pipe to read would wait for a writer), and
// no more lines than were read when reading fails.
template <typename Each>
void ForEachLine(const std::string& path, Each each) {
  std::optional<FileToRead> file;
  try {
    if (FileExists(path)) file.emplace(path);
  } catch (const ScrivletError&) {
  }
  if (!file) return;
  std::string buffer(std::size_t{64} << 10, '\0');
  std::string line;
  for (;;) {
    std::size_t filled = 0;
    try {
      filled = file->ReadNext(buffer.data(), buffer.size());
    } catch (const ScrivletError&) {
    }
    if (filled == 0) break;
    std::string_view block(buffer.data(), filled);
    for (std::size_t end = block.find('\n'); end != std::string_view::npos;
         end = block.find('\n')) {
      line.append(block.substr(0, end));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      each(line);
      line.clear();
      block.remove_prefix(end + 1);
    }
    line.append(block);
  }
  if (!line.empty()) each(line);
}

// The earlier run's manifest: the entries this run doesn't write again (the files to remove
// once it is through), and whether it lists every file this run writes.
struct EarlierFiles {
  std::vector<std::string> Stale;
  bool ListsThisRun = false;
};

// The manifest: this run's files, then `stale`.
void WriteManifest(const std::string& path, const RunFiles& run,
                   const std::vector<std::string>& stale) {
  UnlessUnchangedFileWriter out(path, UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  out.SetSyncOnCommit(false);
  out.Write(kManifestHead);
  const auto add = [&out](std::string_view entry) {
    out.Write(entry);
    out.Write("\n");
  };
  run.ForEach(add);
  for (const std::string& entry : stale) add(entry);
  out.Commit();
}

// Step 2: what the earlier run's manifest lists and this run doesn't write. Until this run
// is through, the manifest lists the earlier run's files and this one's, so that whatever a
// failure leaves behind, the next run can still tidy.
EarlierFiles ReadLastManifest(const std::string& path, const RunFiles& run) {
  EarlierFiles earlier;
  std::size_t listed = 0;
  // The files of this run it lists, each counted once however often it is listed.
  std::vector<bool> seen(run.Count());
  ForEachLine(path, [&](const std::string& line) {
    if (line.starts_with("#") || !IsManifestEntry(line)) return;
    if (const std::optional<std::size_t> at = run.Find(line)) {
      if (!seen[*at]) ++listed;
      seen[*at] = true;
    } else {
      earlier.Stale.push_back(line);
    }
  });
  earlier.ListsThisRun = listed == run.Count();
  if (!earlier.ListsThisRun) WriteManifest(path, run, earlier.Stale);
  return earlier;
}

std::string YamlQuoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A note's text: the front matter with its tags, the memo's text, the drawing's link.
std::string NoteText(const TPMemo& memo, std::string_view tag, const std::string* image,
                     std::size_t& replaced, bool utf8) {
  std::string text = "---\ntags:";
  const bool private_tag = memo.Private && !SameTag(tag, kPrivateTag);
  if (tag.empty() && !private_tag) text += " []";
  text += "\n";
  if (!tag.empty()) text += "  - " + YamlQuoted(tag) + "\n";
  if (private_tag) text += "  - " + std::string(kPrivateTag) + "\n";
  text += "---\n\n";
  text += MarkdownText(VisibleText(memo), replaced, utf8);
  if (image != nullptr) {
    text += "\n![](../" + PercentEncoded(std::string(kAttachments) + "/" + *image) + ")\n";
  }
  return text;
}

// Step 3: the notes, one after another on this thread, and the drawings through the
// exporter, which writes them meanwhile on a thread of its own.
void WriteNotesAndImages(const NotesFolder& folder, const TPMemoPad& memos,
                         const MemoSelection& selection, const DrawingLookup* drawings,
                         const NamePlan& plan, ExportCounts& counts) {
  // Each folder written, once made, loses what killed runs left there.
  for (const NamePlan::Category& category : plan.Categories) {
    if (category.Memos.empty()) continue;
    MakeFolders(folder.Native(category.Folder));
    RemoveLeftTemporaryFiles(folder.Native(category.Folder) + kNativeSeparator);
  }
  std::optional<DrawingExporter> images;
  if (!plan.ImageNames.empty()) {
    MakeFolders(folder.Native(kAttachments));
    RemoveLeftTemporaryFiles(folder.Native(kAttachments) + kNativeSeparator);
    images.emplace();
  }
  std::vector<std::size_t> written_in(plan.Categories.size());
  std::vector<std::optional<std::string>> tags(plan.Categories.size());
  std::size_t images_written = 0;
  for (const MemoListItem& item : memos.MemoList()) {
    if (!selection.Shown(item.Memo)) continue;
    const TPMemo& memo = item.Memo;
    const auto p = static_cast<std::size_t>(memo.Category);
    if (!tags[p]) {
      std::size_t ignored = 0;
      tags[p] = TagName(memos.CategoryName(memo.Category), ignored, TextIsUtf8(memos));
    }
    const MonochromeBitmap* drawing = drawings != nullptr ? (*drawings)(memo.RecordId) : nullptr;
    const std::string* image = nullptr;
    if (drawing != nullptr) {
      image = &plan.ImageNames[images_written++];
      images->Export(*drawing, folder.Native(std::string(kAttachments) + "/" + *image));
      ++counts.Drawings;
    }
    const NamePlan::Category& category = plan.Categories[p];
    WriteUnlessUnchanged(folder.Native(category.Folder + "/" + category.NoteNames[written_in[p]++]),
                         NoteText(memo, *tags[p], image, counts.Replaced, TextIsUtf8(memos)));
    ++counts.Notes;
  }
  if (images) images->Finish();
}

// Step 4: the index note, a list of links by category.
void WriteIndex(LineWriter& index, const NotesFolder& folder, const TPMemoPad& memos,
                const ConversionSettings& settings, const NamePlan& plan) {
  std::size_t ignored = 0;
  const bool utf8 = TextIsUtf8(memos);
  index.Write("# " + EscapedInline(SettingText(settings.PageTitle)) + "\n");
  for (std::size_t p = 0; p < plan.Categories.size(); ++p) {
    const NamePlan::Category& category = plan.Categories[p];
    if (category.Memos.empty()) continue;
    index.Write(
        "\n## " +
        EscapedInline(NoteTitle(memos.CategoryName(static_cast<std::int32_t>(p)), ignored, utf8)) +
        "\n\n");
    for (std::size_t n = 0; n < category.Memos.size(); ++n) {
      index.Write(
          "- [" +
          EscapedInline(NoteTitle(memos.MemoList()[category.Memos[n]].Title(), ignored, utf8)) +
          "](" +
          PercentEncoded(folder.Name() + "/" + category.Folder + "/" + category.NoteNames[n]) +
          ")\n");
    }
  }
}

// Step 5: the files only the earlier run wrote, then the manifest of this run alone. Only
// files: a link or folder where the earlier run wrote a file is not its own. A category's
// folder goes too once nothing is left in it. Until the last removal the manifest still
// lists the stale files, so a run stopped among them leaves them for the next run to remove.
void RemoveWhatOnlyTheLastRunWrote(const NotesFolder& folder, const std::string& manifest_path,
                                   const RunFiles& run, const EarlierFiles& earlier) {
  for (const std::string& entry : earlier.Stale) {
    const std::string path = folder.Native(entry);
    BeforeFileChange(path);
    RemoveFileAndEmptyFolder(path);
  }
  WriteManifest(manifest_path, run, {});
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
  const NotesFolder folder(index_path);
  // The index note's writer first: where there is no index yet, an output the page couldn't
  // be written to fails the same way, before any folder is made.
  UnlessUnchangedFileWriter index(index_path,
                                  UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  index.SetSyncOnCommit(false);
  const MemoSelection selection(settings);
  const DrawingLookup* shown_drawings =
      settings.DoDrawings && static_cast<bool>(drawings) ? &drawings : nullptr;
  ExportCounts counts;

  const NamePlan plan = PlanNames(memos, selection, settings, shown_drawings, counts.Replaced);
  const RunFiles run(plan);
  MakeFolders(folder.Path());
  RemoveLeftTemporaryFiles(folder.Path() + kNativeSeparator);
  const std::string manifest_path = folder.Native(kManifestName);
  const EarlierFiles earlier = ReadLastManifest(manifest_path, run);
  WriteNotesAndImages(folder, memos, selection, shown_drawings, plan, counts);
  WriteIndex(index, folder, memos, settings, plan);
  index.Commit();
  RemoveWhatOnlyTheLastRunWrote(folder, manifest_path, run, earlier);
  return counts;
}

}  // namespace scrivlet
