// The run's step for an export output: the ENEX file or the Markdown folder.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "core/readers/memo_plus_drawing_db.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/output_table.h"

namespace scrivlet {

// Writes the output of `kind` (an export, not the page) for the loaded memos and, when
// the settings export drawings, the loaded drawings; `now` dates an ENEX file. Returns the
// log lines to add before "Conversion Complete.". Raises as the page's write does.
std::vector<std::string> WriteExportOutput(OutputKind kind, const ConversionSettings& settings,
                                           const TPMemoPad& memos,
                                           const TMemoPlusDrawingDB& drawings, std::time_t now);

}  // namespace scrivlet
