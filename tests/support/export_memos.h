// The small table of memos both export tests convert: the byte table, empty and blank
// titles, duplicate titles, markup, tabs and blank runs, private memos, a drawing.
#pragma once

#include <string>

#include "core/readers/monochrome_bitmap.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/common/drawing_export.h"
#include "support/memo_pad_builder.h"

namespace scrivlet::testing {

// Sorted categories: 0 Unfiled, 1 "con", 2 "Errands, misc", 3 "Work".
inline TPMemoPad ExportMemos() {
  const std::string bytes =
      MemoPadBuilder()
          .Category(1, "Work")
          .Category(2, "Errands, misc")
          .Category(3, "con")
          .Memo({.record_id = 101,
                 .text = "Shopping\r\nmilk\r\n\r\n  eggs  two\tspaced",
                 .category_index = 2})
          .Memo({.record_id = 102, .text = "Shopping\r\nagain", .category_index = 2})
          .Memo({.record_id = 103, .text = ""})
          .Memo({.record_id = 104, .text = "   \r\nblank title", .category_index = 1})
          .Memo({.record_id = 105,
                 .text = "Caf\xE9 \x80 \x8D\x8F\x90\x8E \x18\x19 \x81\x9D x\x01y",
                 .category_index = 1})
          .Memo({.record_id = 106,
                 .text = "Edge ]]> and <script>alert(1)</script> & co",
                 .category_index = 1})
          .Memo({.record_id = 107, .text = "Secret plan", .private_flag = 1, .category_index = 1})
          .Memo({.record_id = 108, .text = "Sketch"})
          .Memo({.record_id = 109, .status = 4, .text = "gone", .category_index = 1})
          .Memo({.record_id = 110, .text = "../../etc/passwd", .category_index = 3})
          .Memo({.record_id = 111,
                 .text = "# Not a heading\r\n1. not a list\r\n- nor this\r\n*a* _b_ `c` [d](e) "
                         "\\ f! <g> &amp; #tag ~h~ |i|\r\n===",
                 .category_index = 3})
          .Build();
  TPMemoPad pad;
  pad.LoadFromBytes(bytes, "export.dat");
  return pad;
}

// Three memos of the Mac desktop software's export (mac_tab_return.h): a date and a second
// category; a date with a time and "private" for the second category of a private memo;
// neither. Categories: 0 Unfiled, 1 "Home", 2 "Work".
inline TPMemoPad MacExportMemos() {
  TPMemoPad pad;
  pad.LoadFromBytes(
      "Plan\tPlan\xA6step 1\t\t\t6/27/09\tWork\tHome\tNot Private\r"
      "Secret\t\t\t\t6/27/2009 3:45 PM\tWork\tprivate\tPrivate\r"
      "Plain\t\t\t\t\tHome\t\tNot Private\r",
      "mac.txt");
  return pad;
}

// Every category of MacExportMemos ticked, private memos shown.
inline ConversionSettings MacExportSettings() {
  ConversionSettings settings;
  for (const char* name : {"Unfiled", "Home", "Work"})
    settings.CategoryTicks.push_back({name, true});
  settings.ExcludePrivate = false;
  return settings;
}

// Every category ticked, private memos shown, drawings exported.
inline ConversionSettings ExportSettings() {
  ConversionSettings settings;
  for (const char* name : {"Unfiled", "con", "Errands, misc", "Work"}) {
    settings.CategoryTicks.push_back({name, true});
  }
  settings.ExcludePrivate = false;
  settings.DoDrawings = true;
  return settings;
}

// The drawing of memo 108: a diagonal line.
inline MonochromeBitmap ExportDrawing() {
  MonochromeBitmap drawing;
  for (int i = 0; i < 100; ++i) drawing.SetBlack(i, i);
  return drawing;
}

// The drawings as a run gives them to a writer: `drawing` for memo 108, and a lookup only
// when the settings write drawings.
inline DrawingLookup ExportDrawingLookup(const ConversionSettings& settings,
                                         const MonochromeBitmap& drawing) {
  if (!settings.DoDrawings) return {};
  return [&drawing](std::int32_t id) { return id == 108 ? &drawing : nullptr; };
}

}  // namespace scrivlet::testing
