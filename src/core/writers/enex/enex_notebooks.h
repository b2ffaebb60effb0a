// Writes an ENEX output as a folder of notebooks: one ENEX file per category, named after
// it, since importers (Joplin, Notesnook, Obsidian's importer) make one notebook per file
// and name it after the file.
#pragma once

#include <string>
#include <string_view>

#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/common/drawing_export.h"
#include "core/writers/output_table.h"

namespace scrivlet {

// The notebooks' folder of an ENEX output: its path without the extension
// ("C:\Notes\Palm.enex" gives "C:\Notes\Palm").
std::string NotebookFolderOf(const std::string& enex_path);

// The manifest's name inside the notebooks' folder.
inline constexpr const char* kNotebookManifestName = ".scrivlet-manifest";

// Writes NotebookFolderOf(enex_path)/<category>.enex for each category with shown memos:
// its shown memos' notes, as the single file has them, in the memo list's order. Names are
// safe file names, told apart as the Markdown folder's are ("work 2.enex" for a second
// "Work"). The folder is refreshed as the Markdown folder is (a manifest of what each run
// wrote): a file the user changed is kept, the run's version going beside it as
// "<category> (from Palm).enex"; a file of the user's at a notebook's name is never
// replaced, the notebook taking the next free name; files the last run wrote and this one
// doesn't are removed; nothing else is touched. A notebook that is the same as the file
// there but for its export date is left as it is, date and file times too.
ExportCounts WriteEnexNotebooks(const std::string& enex_path, const TPMemoPad& memos,
                                const ConversionSettings& settings, const DrawingLookup& drawings,
                                std::string_view export_date);

}  // namespace scrivlet
