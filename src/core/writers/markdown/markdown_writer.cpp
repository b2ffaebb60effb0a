// The Markdown folder writer.
#include "core/writers/markdown/markdown_writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_system.h"
#include "core/platform/file_writer.h"
#include "core/platform/path_text.h"
#include "core/platform/paths.h"
#include "core/text/ascii_case.h"
#include "core/text/handheld_text.h"
#include "core/writers/background_file_writer.h"
#include "core/writers/common/drawing_export.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/note_names.h"
#include "core/writers/markdown/markdown_names.h"
#include "core/writers/markdown/markdown_text.h"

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

constexpr std::string_view kManifestHead =
    "# The files the last run wrote here. The next run of the same output removes those it\n"
    "# doesn't write again; no other file is ever removed.\n";

// Text written in blocks to a file: the index note and the manifest are a line per note,
// megabytes for a large archive, and are never held whole.
class BlockOutput {
 public:
  explicit BlockOutput(std::function<void(std::string_view)> write) : write_(std::move(write)) {}
  void Add(std::string_view text) {
    block_ += text;
    if (block_.size() >= kBlock) Flush();
  }
  void Flush() {
    write_(block_);
    block_.clear();
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{64} << 10;
  std::function<void(std::string_view)> write_;
  std::string block_;
};

// The files of this run, sorted as the manifest lists them: folder by folder (each name
// with its "/", since no folder name holds one), each folder's names sorted.
class RunFiles {
 public:
  // A folder's names, from its sealed table.
  void AddFolder(const std::string& folder, const UniqueNames& names) {
    folders_.push_back({folder + "/", &names, 0});
  }
  void Sort() {
    std::sort(folders_.begin(), folders_.end(),
              [](const Folder& a, const Folder& b) { return a.prefix < b.prefix; });
    count_ = 0;
    for (Folder& folder : folders_) {
      folder.first = count_;
      count_ += folder.names->Count();
    }
  }

  // Where `entry` ("Books/Reading list.md") is in the order, when it is one of them.
  std::optional<std::size_t> Find(std::string_view entry) const {
    for (const Folder& folder : folders_) {
      if (!entry.starts_with(folder.prefix)) continue;
      const std::pair<std::string_view, std::string_view> name = {
          entry.substr(folder.prefix.size()), {}};
      // The first name not before `name`.
      std::size_t low = 0;
      std::size_t high = folder.names->Count();
      while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (NameBefore(folder.names->SortedParts(middle), name)) {
          low = middle + 1;
        } else {
          high = middle;
        }
      }
      if (low == folder.names->Count() || NameBefore(name, folder.names->SortedParts(low))) {
        return std::nullopt;
      }
      return folder.first + low;
    }
    return std::nullopt;
  }

  // Each one's entry, in order.
  template <typename Each>
  void ForEach(Each each) const {
    std::string entry;
    for (const Folder& folder : folders_) {
      for (std::size_t i = 0; i < folder.names->Count(); ++i) {
        entry.assign(folder.prefix);
        const auto [first, second] = folder.names->SortedParts(i);
        entry += first;
        entry += second;
        each(entry);
      }
    }
  }
  std::size_t Count() const { return count_; }

 private:
  struct Folder {
    std::string prefix;  // the folder's name and "/"
    const UniqueNames* names;
    std::size_t first = 0;  // the place of its first name in the whole order
  };
  std::vector<Folder> folders_;
  std::size_t count_ = 0;
};

// The earlier run's manifest, read line by line: the entries this run doesn't write again
// (the files to remove once it is through), and whether it lists every file this run writes.
struct EarlierFiles {
  std::vector<std::string> Stale;
  bool ListsThisRun = false;
};

// Reads a file a block at a time through the platform's reader; nothing when the name is
// not a regular file (opening a named pipe to read would wait for a writer) or can't be read.
class BlockInput {
 public:
  explicit BlockInput(const std::string& path) {
    if (!FileExists(path)) return;
    try {
      file_.emplace(path);
    } catch (const ScrivletError&) {
    }
  }
  bool IsOpen() const { return file_.has_value(); }
  // The next `count` bytes at most; fewer only at the end. Empty at the end or on a failure.
  std::string_view Read(std::size_t count) {
    block_.resize(count);
    std::size_t filled = 0;
    try {
      if (file_) filled = file_->ReadNext(block_.data(), count);
    } catch (const ScrivletError&) {
      file_.reset();
    }
    return std::string_view(block_).substr(0, filled);
  }

 private:
  std::optional<FileToRead> file_;
  std::string block_;
};

// Calls `each` with every line of the file (without its CR LF or LF).
template <typename Each>
void ForEachLine(const std::string& path, Each each) {
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  BlockInput in(path);
  std::string line;
  for (std::string_view block = in.Read(kBlock); !block.empty(); block = in.Read(kBlock)) {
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

EarlierFiles ReadManifest(const std::string& path, const RunFiles& run) {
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
  return earlier;
}

// Writes a file made by `produce` (which hands its text on in pieces) unless the file holds
// exactly that text already, like WriteExportFile without the text ever held whole.
void WriteProducedFile(
    const std::string& path,
    const std::function<void(const std::function<void(std::string_view)>&)>& produce) {
  BlockInput in(path);
  if (in.IsOpen()) {
    bool same = true;
    produce([&](std::string_view piece) {
      if (same) same = in.Read(piece.size()) == piece;
    });
    if (same && in.Read(1).empty()) return;
  }
  try {
    AtomicFileWriter file(path);
    file.SetSyncOnCommit(false);
    produce([&](std::string_view piece) { file.Write(piece); });
    file.Commit();
  } catch (const ScrivletError&) {
    throw CannotCreateFile(path);
  }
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

// A note's text: the front matter with its tags, the memo's text, the drawing's link.
std::string NoteText(const TPMemo& memo, std::string_view tag, const std::string* image,
                     std::size_t& replaced) {
  std::string text = "---\ntags:";
  const bool private_tag = memo.Private && !SameTag(tag, kPrivateTag);
  if (tag.empty() && !private_tag) text += " []";
  text += "\n";
  if (!tag.empty()) text += "  - " + YamlQuoted(tag) + "\n";
  if (private_tag) text += "  - " + std::string(kPrivateTag) + "\n";
  text += "---\n\n";
  text += MarkdownText(VisibleText(memo), replaced);
  if (image != nullptr) {
    text += "\n![](../" + PercentEncoded(std::string(kAttachments) + "/" + *image) + ")\n";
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
  const auto native = [&](std::string_view entry) {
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
  const bool with_drawings = settings.DoDrawings && static_cast<bool>(drawings);
  ExportCounts counts;

  // Every name is chosen before anything is written, so that the manifest can list the
  // files before they exist. Only the names are kept: the notes are made one at a time as
  // they are written, and the memos are walked again for them in the same order, so the
  // n-th shown memo of a category has its category's n-th name.
  const auto category_count = static_cast<std::size_t>(memos.CategoryCount());
  const MemoItems& list = memos.MemoList();
  std::vector<std::size_t> shown_in(category_count);
  std::vector<std::string> category_folders(category_count);
  UniqueNames folder_names;
  folder_names.Reserve(kAttachments);
  for (const MemoListItem& item : list) {
    if (!selection.Shown(item.Memo)) continue;
    // Raises for a position the archive doesn't list, before anything is written.
    const std::string& category_bytes = memos.CategoryName(item.Memo.Category);
    const auto p = static_cast<std::size_t>(item.Memo.Category);
    if (shown_in[p]++ == 0) {
      std::size_t ignored = 0;
      category_folders[p] = folder_names.Take(SafeFileName(NoteTitle(category_bytes, ignored)), "");
    }
  }
  // A category at a time, so that only one folder's table of names is being filled.
  // Most notes' names are their memo's title and ".md": those are kept as the memo's place.
  const UniqueNames::SourceText title_of = [&list](std::uint32_t position) {
    return list[position].Title();
  };
  std::vector<UniqueNames> names_in;
  names_in.reserve(category_count);
  for (std::size_t p = 0; p < category_count; ++p) {
    names_in.emplace_back(title_of).Expect(shown_in[p], 0);
  }
  for (std::size_t p = 0; p < category_count; ++p) {
    UniqueNames& names = names_in[p];
    if (shown_in[p] == 0) continue;
    for (std::size_t position = 0; position < list.size(); ++position) {
      const MemoListItem& item = list[position];
      if (item.Memo.Category != static_cast<std::int32_t>(p) || !selection.Shown(item.Memo)) {
        continue;
      }
      names.Take(SafeFileName(NoteTitle(item.Title(), counts.Replaced)), ".md",
                 static_cast<std::uint32_t>(position));
    }
    names.Seal();
  }
  UniqueNames image_names;
  if (with_drawings) {
    for (const MemoListItem& item : list) {
      if (!selection.Shown(item.Memo) || drawings(item.Memo.RecordId) == nullptr) continue;
      const std::string image =
          SettingText(DrawingImageName(settings.DrawingPrefix, item.Memo.RecordId));
      image_names.Take(SafeFileName(image.substr(0, image.size() - 4)), ".jpg");
    }
  }
  image_names.Seal();
  RunFiles run;
  for (std::size_t p = 0; p < category_count; ++p) {
    if (shown_in[p] > 0) run.AddFolder(category_folders[p], names_in[p]);
  }
  if (image_names.Count() > 0) run.AddFolder(std::string(kAttachments), image_names);
  run.Sort();
  const auto write_manifest = [&run](bool with_stale, const std::vector<std::string>& stale) {
    return [&run, with_stale, &stale](const std::function<void(std::string_view)>& write) {
      BlockOutput out(write);
      out.Add(kManifestHead);
      run.ForEach([&](const std::string& entry) {
        out.Add(entry);
        out.Add("\n");
      });
      for (const std::string& entry : with_stale ? stale : std::vector<std::string>{}) {
        out.Add(entry);
        out.Add("\n");
      }
      out.Flush();
    };
  };

  // Until this run is through, the manifest lists the earlier run's files and this one's,
  // so that whatever a failure leaves behind, the next run can still tidy.
  MakeFolders(folder);
  const std::string manifest_path = native(kManifestName);
  const EarlierFiles earlier = ReadManifest(manifest_path, run);
  if (!earlier.ListsThisRun) WriteProducedFile(manifest_path, write_manifest(true, earlier.Stale));

  for (std::size_t p = 0; p < category_count; ++p) {
    if (shown_in[p] > 0) MakeFolders(native(category_folders[p]));
  }
  std::optional<DrawingExporter> images;
  if (image_names.Count() > 0) {
    MakeFolders(native(kAttachments));
    images.emplace();
  }
  std::vector<std::optional<std::string>> tags(category_count);
  {
    BackgroundFileWriter files(WriteExportFile);
    std::vector<UniqueNames::InOrder> name_of;
    name_of.reserve(category_count);
    for (const UniqueNames& names : names_in) name_of.emplace_back(names);
    UniqueNames::InOrder image_name_of(image_names);
    for (const MemoListItem& item : memos.MemoList()) {
      if (!selection.Shown(item.Memo)) continue;
      const TPMemo& memo = item.Memo;
      const auto p = static_cast<std::size_t>(memo.Category);
      if (!tags[p]) {
        std::size_t ignored = 0;
        tags[p] = TagName(memos.CategoryName(memo.Category), ignored);
      }
      const MonochromeBitmap* drawing = with_drawings ? drawings(memo.RecordId) : nullptr;
      std::optional<std::string> image;
      if (drawing != nullptr) {
        image = image_name_of.Next();
        images->Export(*drawing, native(std::string(kAttachments) + "/" + *image));
        ++counts.Drawings;
      }
      std::string text = NoteText(memo, *tags[p], image ? &*image : nullptr, counts.Replaced);
      files.Add(native(category_folders[p] + "/" +
                       name_of[p].Next(static_cast<std::uint32_t>(&item - list.data()))),
                std::move(text));
      ++counts.Notes;
    }
    files.Finish();
  }
  if (images) images->Finish();

  {
    BlockOutput out([&index](std::string_view block) { index.Write(block); });
    out.Add("# " + EscapedInline(SettingText(settings.PageTitle)) + "\n");
    for (std::size_t p = 0; p < category_count; ++p) {
      if (shown_in[p] == 0) continue;
      std::size_t ignored = 0;
      out.Add("\n## " + EscapedInline(NoteTitle(memos.CategoryName(p), ignored)) + "\n\n");
      UniqueNames::InOrder name_of(names_in[p]);
      for (const MemoListItem& item : memos.MemoList()) {
        if (item.Memo.Category != static_cast<std::int32_t>(p) || !selection.Shown(item.Memo)) {
          continue;
        }
        out.Add("- [" + EscapedInline(NoteTitle(item.Title(), ignored)) + "](" +
                PercentEncoded(folder_name + "/" + category_folders[p] + "/" +
                               name_of.Next(static_cast<std::uint32_t>(&item - list.data()))) +
                ")\n");
      }
    }
    out.Flush();
  }
  index.Commit();

  const std::vector<std::string> none;
  WriteProducedFile(manifest_path, write_manifest(false, none));
  // Only files: a link or folder where the earlier run wrote a file is not its own. The
  // category's folder goes too once nothing is left in it.
  for (const std::string& entry : earlier.Stale) RemoveFileAndEmptyFolder(native(entry));
  return counts;
}

}  // namespace scrivlet
