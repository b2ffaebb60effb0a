// The ENEX notebooks' folder.
#include "core/writers/enex/enex_notebooks.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/paths.h"
#include "core/writers/common/managed_folder.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/memos_text.h"
#include "core/writers/common/note_names.h"
#include "core/writers/common/safe_file_name.h"
#include "core/writers/enex/enex_writer.h"
#include "core/writers/markdown/markdown_names.h"

namespace scrivlet {
namespace {

const std::string_view kExtension = OutputFormatFor(OutputKind::kEnex).Extension;

constexpr std::string_view kManifestHead =
    "# The notebooks the last run wrote here, each with the digest of what it wrote. The\n"
    "# next run replaces or removes only a file that still holds that; no other file is\n"
    "# ever touched.\n";

// A file larger than this at a notebook's name is not one a run wrote.
constexpr std::size_t kMostNotebookBytes = std::size_t{64} << 20;

// An ENEX document collected whole: the managed folder takes a file's bytes at once.
class TextWriter final : public LineWriter {
 public:
  void WriteLine(std::string_view line) override {
    text_ += line;
    text_ += "\r\n";
  }
  void Write(std::string_view bytes) override { text_ += bytes; }
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

// A notebook's bytes at `entry`: `text`, whose export date (`date`) stands where the
// document first holds it, or `text` with the date of the file there when that keeps the
// notebook what it was, so the refresh's rules see an unchanged notebook as unchanged: the
// file there is `text` but for its date (left as it is, times and all), or the user changed
// a file whose notes are as the last run wrote them (kept, nothing written beside it).
std::string NotebookBytes(const ManagedFolder& folder, const std::string& entry, std::string text,
                          std::string_view date) {
  const std::size_t at = text.find(date);
  if (at == std::string::npos) return text;
  const std::optional<std::string> held =
      ReadFileNotFollowed(folder.NativePath(entry), kMostNotebookBytes);
  if (!held || held->size() < at + date.size() || held->compare(0, at, text, 0, at) != 0) {
    return text;
  }
  std::string earlier = text;
  earlier.replace(at, date.size(), *held, at, date.size());
  if (earlier == *held || folder.LastRunWrote(entry, earlier)) return earlier;
  return text;
}

// Offers a notebook's document under its name, or the next free one where a file the run
// didn't write is in the way; when the user changed the notebook's file, its new version
// goes beside it as "<name> (from Palm).enex", found the same way. The log says which.
void OfferNotebook(ManagedFolder& folder, UniqueNames& names, std::string_view stem,
                   const std::string& text, std::string_view date, ExportCounts& counts) {
  std::string name = names.Take(stem, kExtension);
  for (;;) {
    switch (folder.Offer(name, NotebookBytes(folder, name, text, date))) {
      case ManagedFolder::Action::kTaken: {
        const std::string taken = name;
        name = names.Take(stem, kExtension);
        counts.Notices.push_back(folder.NativePath(taken) +
                                 " is not one the last run wrote: it is left as it is, and "
                                 "the notebook's file is " +
                                 name + ".");
        continue;
      }
      case ManagedFolder::Action::kKeepWriteBeside: {
        const std::string kept = name;
        name = names.Take(BesideStem(name, kExtension), kExtension);
        counts.Notices.push_back(folder.NativePath(kept) +
                                 " was changed since the last run: it is kept, and the "
                                 "notebook's new notes are in " +
                                 name + ".");
        continue;
      }
      case ManagedFolder::Action::kKeep:
        counts.Notices.push_back(folder.NativePath(name) +
                                 " was changed since the last run: it is kept.");
        return;
      case ManagedFolder::Action::kWrite:
      case ManagedFolder::Action::kStayDeleted:
        return;
    }
  }
}

}  // namespace

std::string NotebookFolderOf(const std::string& enex_path) {
  const std::size_t name_start = FolderPart(enex_path).size();
  std::string folder = enex_path;
  const std::size_t dot = folder.rfind('.');
  if (dot != std::string::npos && dot >= name_start) folder.erase(dot);
  // "/notes/.enex" has no name to take the folder's from.
  if (folder.size() == name_start) folder += "notebooks";
  return folder;
}

ExportCounts WriteEnexNotebooks(const std::string& enex_path, const TPMemoPad& memos,
                                const ConversionSettings& settings, const DrawingLookup& drawings,
                                std::string_view export_date) {
  // Each category's shown memos, by their places in the list; a bad position raises here,
  // before anything is written.
  const MemoSelection selection(settings);
  std::vector<std::vector<std::uint32_t>> shown(static_cast<std::size_t>(memos.CategoryCount()));
  const MemoItems& list = memos.MemoList();
  for (std::size_t position = 0; position < list.size(); ++position) {
    const TPMemo& memo = list[position].Memo;
    if (!selection.Shown(memo)) continue;
    memos.CategoryName(memo.Category);
    shown[static_cast<std::size_t>(memo.Category)].push_back(static_cast<std::uint32_t>(position));
  }

  // The folder is made where the output is named, as the file would be: not in a folder
  // that isn't there.
  const std::string parent = FolderPart(enex_path);
  if (!parent.empty() && WhatIsNotAFile(parent) != "a folder") {
    throw ScrivletError("Path not found: " + enex_path);
  }
  const std::string folder_path = NotebookFolderOf(enex_path);
  if (const std::string what = WhatIsNotAFile(folder_path);
      FileExists(folder_path) || (!what.empty() && what != "a folder")) {
    throw ScrivletError("The notebooks' folder is not a folder: " + folder_path);
  }
  ManagedFolder folder(folder_path, kNotebookManifestName, {std::string(kExtension)},
                       std::string(kManifestHead));
  UniqueNames names;
  ExportCounts counts;
  std::size_t notebooks = 0;
  for (std::size_t p = 0; p < shown.size(); ++p) {
    if (shown[p].empty()) continue;
    TextWriter text;
    const ExportCounts written =
        WriteEnexOf(text, memos, settings, drawings, export_date, shown[p]);
    counts.Notes += written.Notes;
    counts.Drawings += written.Drawings;
    counts.Replaced += written.Replaced;
    const std::string stem = SafeFileName(
        NameTitle(memos.CategoryName(static_cast<std::int32_t>(p)), TextIsUtf8(memos)));
    OfferNotebook(folder, names, stem, text.Text(), export_date, counts);
    ++notebooks;
  }
  folder.Commit();

  // First, before what the offers said.
  counts.Notices.insert(counts.Notices.begin(), std::to_string(notebooks) +
                                                    (notebooks == 1 ? " notebook" : " notebooks") +
                                                    ", one ENEX file per category.");
  for (const std::string& entry : folder.KeptUnwanted()) {
    counts.Notices.push_back(folder.NativePath(entry) +
                             " was changed since the last run: it is kept, though no category "
                             "writes it any more.");
  }
  const std::size_t kept = folder.KeptOffered().size() + folder.KeptUnwanted().size();
  if (kept > 0) {
    counts.Notices.push_back(std::to_string(kept) + (kept == 1 ? " file" : " files") +
                             " changed since the last run " + (kept == 1 ? "was" : "were") +
                             " kept as " + (kept == 1 ? "it is" : "they are") + ".");
  }
  counts.Created = folder_path;
  return counts;
}

}  // namespace scrivlet
