// Writes the Markdown folder: an index note, one note per shown memo in a folder per
// category, the drawings beside them, and a manifest of what the run wrote.
#pragma once

#include <string>

#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/enex/enex_writer.h"

namespace scrivlet {

// The notes' folder of an index note: its path without the extension
// ("C:\Notes\Palm.md" gives "C:\Notes\Palm").
std::string MarkdownFolderOf(const std::string& index_path);

// The manifest's name inside the notes' folder.
inline constexpr const char* kManifestName = ".scrivlet-manifest";

// Writes the index note at `index_path` and the notes in MarkdownFolderOf(index_path):
// <folder>/<category>/<title>.md, the drawings in <folder>/attachments/, through a
// ManagedFolder (common/managed_folder.h): a file replaced or removed only while it holds what
// the last run wrote, a note the user changed kept (the memo's new text beside it when that
// changed too), a name that something else holds given up for the next free one, no link
// followed. The log's lines on the files kept go to the counts' Notices. A file that holds
// its bytes already is left as it is; any other is replaced atomically, the index note last:
// a failure leaves the earlier index as it was.
ExportCounts WriteMarkdownFolder(const std::string& index_path, const TPMemoPad& memos,
                                 const ConversionSettings& settings, const DrawingLookup& drawings);

}  // namespace scrivlet
