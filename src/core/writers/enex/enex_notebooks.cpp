// The ENEX notebooks' folder.
#include "core/writers/enex/enex_notebooks.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/paths.h"
#include "core/writers/common/folder_offers.h"
#include "core/writers/common/managed_folder.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/memos_text.h"
#include "core/writers/common/note_names.h"
#include "core/writers/common/safe_file_name.h"
#include "core/writers/enex/enex_writer.h"

namespace scrivlet {
namespace {

const std::string_view kExtension = OutputFormatFor(OutputKind::kEnex).Extension;

constexpr std::string_view kManifestHead =
    "# The notebooks the last run wrote here, each with the MD5 digest of what it wrote but\n"
    "# its export date. The next run replaces or removes only a file that still holds that;\n"
    "# no other file is ever touched.\n";

// Where a notebook's export date stands: first in the document, as the ENEX writer puts it.
constexpr std::string_view kDateStart = "<en-export export-date=\"";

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

// A notebook's digest leaves out its export date, which each run writes anew: a file whose
// notes are as a run wrote them is that run's, whatever its date. So a notebook whose notes
// are as before is left as it is, its date too, and while they stay so one the user deleted
// stays deleted and one the user changed is kept with nothing beside it.
Md5Digest DigestButDate(std::string_view bytes) {
  const std::size_t start = bytes.find(kDateStart);
  const std::size_t end =
      start == std::string_view::npos ? start : bytes.find('"', start + kDateStart.size());
  if (end == std::string_view::npos) return Md5Of(bytes);
  std::string rest(bytes.substr(0, start + kDateStart.size()));
  rest += bytes.substr(end);
  return Md5Of(rest);
}

// How the log names a notebook.
constexpr OfferWords kNotebookWords{"notebook", "new notes are", "category"};

}  // namespace

std::string NotebookFolderOf(const std::string& enex_path) {
  return FolderOfOutput(enex_path, "notebooks");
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
                       std::string(kManifestHead), &DigestButDate);
  UniqueNames names;
  ExportCounts counts;
  std::size_t notebooks = 0;
  std::size_t deleted = 0;  // by the user, and staying so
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
    const OfferedFile notebook =
        OfferUnderFreeName(folder, names, "", stem, kExtension, std::move(text.Text()),
                           kNotebookWords, counts.Notices);
    if (notebook.StaysDeleted) {
      ++deleted;
    } else {
      ++notebooks;
    }
  }
  folder.Commit();

  // First, before what the offers said.
  std::string said = std::to_string(notebooks) + (notebooks == 1 ? " notebook" : " notebooks") +
                     ", one ENEX file per category";
  if (deleted > 0) {
    said += " (" + std::to_string(deleted) + " deleted since the last run " +
            (deleted == 1 ? "stays" : "stay") + " deleted)";
  }
  counts.Notices.insert(counts.Notices.begin(), said + ".");
  TellKept(folder, kNotebookWords, counts.Notices);
  counts.Created = folder_path;
  return counts;
}

}  // namespace scrivlet
