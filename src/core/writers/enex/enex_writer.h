// Writes the Evernote export file (.enex): one note per shown memo, with tags and drawings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "core/platform/file_writer.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/common/drawing_export.h"
#include "core/writers/output_table.h"

namespace scrivlet {

// The export date as ENEX writes it: UTC, "YYYYMMDDTHHMMSSZ".
std::string EnexDate(std::time_t time);

// Writes the whole ENEX document for the memos the page would show, in its "All" order.
// `export_date` goes into the root element as it is (EnexDate).
ExportCounts WriteEnex(LineWriter& out, const TPMemoPad& memos, const ConversionSettings& settings,
                       const DrawingLookup& drawings, std::string_view export_date);

// The same document for the memos at `positions` (places in the memo list), in that order,
// whatever the settings' selection: a notebook's share of the memos.
ExportCounts WriteEnexOf(LineWriter& out, const TPMemoPad& memos,
                         const ConversionSettings& settings, const DrawingLookup& drawings,
                         std::string_view export_date, std::span<const std::uint32_t> positions);

// Writes the ENEX file at `path`, replacing an earlier one only when it is complete: a
// failure leaves the earlier file as it was. (The export date differs from run to run, so
// the file is always replaced.)
ExportCounts WriteEnexFile(const std::string& path, const TPMemoPad& memos,
                           const ConversionSettings& settings, const DrawingLookup& drawings,
                           std::string_view export_date);

}  // namespace scrivlet
