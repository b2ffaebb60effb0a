// Writes the HTML page: header, category index, category sections, "All", memo sections, footer.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/platform/file_writer.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/page/memo_text_html.h"

namespace scrivlet {

// The spacing method in force: the chosen one in the Advanced layout, "&nbsp;" otherwise.
SpaceModes SpacingInForce(const ConversionSettings& settings);

// Runs inside each shown memo's section, after its text; it may write lines of its own to
// the page.
using MemoSectionStep = std::function<void(LineWriter& page, const TPMemo& memo)>;

// The header lines: the Basic header around PageTitle, or HeaderLines in the Advanced layout.
void WriteHeader(LineWriter& page, const ConversionSettings& settings);

// Writes the whole page for the archive loaded in `memos`. Raises ListIndexError for the
// first category position that has no tick.
void WritePage(LineWriter& page, const TPMemoPad& memos, const ConversionSettings& settings,
               const MemoSectionStep& drawing_step = {});

// Runs once the page's lines are written, before the page replaces the old one; also when
// writing the page failed, and then a failure it raises is the one passed on (the drawing
// step's files, written meanwhile, may have failed first).
using PageFinishStep = std::function<void()>;

// Writes the page to the file at `path`, replacing it only when the page is complete: a
// failure leaves an earlier page as it was and no partial page behind.
void WritePage(const std::string& path, const TPMemoPad& memos, const ConversionSettings& settings,
               const MemoSectionStep& drawing_step = {}, const PageFinishStep& finish_step = {});

}  // namespace scrivlet
