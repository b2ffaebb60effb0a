// Fuzzes the Memo Pad archive reader through Load (and so every input it tells apart: memo
// databases, J-Pilot's and the desktop software's exports, Windows and Mac, the kinds it
// refuses), and the page writer, both readings of the memo text conversions and both exports
// on what it loads.
#include <cstdint>
#include <cstdlib>

#include "core/errors.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/page/page_writer.h"
#include "export_checks.h"
#include "fuzz_input_file.h"
#include "support/string_line_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scrivlet::TPMemoPad memos;
  memos.SetInputFile(scrivlet::fuzzing::WriteInput(data, size));
  memos.Clear();
  try {
    memos.Load();
  } catch (const scrivlet::ScrivletError&) {
    // A refused archive must leave the reader empty.
    if (memos.CategoryCount() != 0 || memos.MemoCount() != 0) std::abort();
    return 0;
  }

  scrivlet::fuzzing::CheckTextReadings(memos);

  // Every category ticked, so the writer reaches every memo; any error it raises from here
  // on escapes and is a finding.
  scrivlet::ConversionSettings settings;
  for (const std::string& name : memos.CategoryList())
    settings.CategoryTicks.push_back({name, true});
  settings.HeaderLines = {"<HTML><BODY>"};
  settings.FooterLines = {"</BODY></HTML>"};

  // The Basic layout (spacing always "&nbsp;"), private memos left out...
  {
    scrivlet::testing::StringLineWriter page;
    scrivlet::WritePage(page, memos, settings);
  }
  // ...then the Advanced layout in each spacing mode, private memos included.
  settings.AdvancedLayout = true;
  settings.ExcludePrivate = false;
  for (const scrivlet::SpaceModes mode :
       {scrivlet::SpaceModes::kNbsp, scrivlet::SpaceModes::kPre, scrivlet::SpaceModes::kNone}) {
    settings.SpaceMode = mode;
    scrivlet::testing::StringLineWriter page;
    scrivlet::WritePage(page, memos, settings);
  }
  // Both exports of the same memos.
  scrivlet::fuzzing::CheckExports(memos, settings);
  return 0;
}
