// Writes the HTML page: header, category index, category sections, "All", memo sections, footer.
#pragma once

#include <string>

#include "core/platform/file_writer.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/common/drawing_export.h"
#include "core/writers/page/memo_text_html.h"

namespace scrivlet {

// The spacing method in force: the chosen one in the Advanced layout, "&nbsp;" otherwise.
SpaceModes SpacingInForce(const ConversionSettings& settings);

// The header lines: the Basic header around PageTitle, or HeaderLines in the Advanced layout.
// `utf8`: the page is UTF-8 (memos_text.h), and says so in its head, the Advanced layout's
// only when its lines name no charset; the settings' text is then read as UTF-8 or else
// Windows-1252.
void WriteHeader(LineWriter& page, const ConversionSettings& settings, bool utf8 = false);

// Writes the whole page for the archive loaded in `memos`, without drawings. The page is
// the handheld's bytes as they are for its windows-1252 text, UTF-8 for text decoded to it. Raises
// ListIndexError for the first category position that has no tick.
void WritePage(LineWriter& page, const TPMemoPad& memos, const ConversionSettings& settings);

// Writes the page to the file at `path`, replacing it only when the page is complete: a
// failure leaves an earlier page as it was and no partial page behind. When the settings
// export drawings, each memo that `drawings` gives one has an image line in its section and
// its JPEG file beside the page (page_images.h), every file in place before the page
// replaces the old one; a file that failed is the failure raised, even when the page failed
// after it.
void WritePage(const std::string& path, const TPMemoPad& memos, const ConversionSettings& settings,
               const DrawingLookup& drawings = {});

}  // namespace scrivlet
