// Whether a file is one of the memo exports the readers take: J-Pilot's, the desktop
// software's on Windows or on the Mac.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivlet {

// How many of a file's first bytes IsMemoExport needs: a memo's text is at most 32 KB.
inline constexpr std::size_t kExportKindSpan = 64 * 1024;

// True when the file's first bytes (at least kExportKindSpan of them when it has that many)
// start one of the exports as its reader tells them (jpilot_csv.h, desktop_export.h,
// mac_tab_return.h).
bool IsMemoExport(std::string_view start);

// The same for the file at `path`, reading only its start; false when it can't be read.
bool IsMemoExportFile(const std::string& path);

}  // namespace scrivlet
