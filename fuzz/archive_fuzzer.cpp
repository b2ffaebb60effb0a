// Fuzzes the Memo Pad archive reader through Load, and the page writer, every reading of the
// memo text conversion and both exports on what it loads.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/enex/enml_text.h"
#include "core/writers/page/memo_text_html.h"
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

  // Every reading of the memo text conversions gives the same HTML and ENML for every text.
  static const std::vector<scrivlet::TextReading> readings = scrivlet::RunnableTextReadings();
  for (const scrivlet::MemoListItem& item : memos.MemoList()) {
    for (const scrivlet::SpaceModes mode :
         {scrivlet::SpaceModes::kNbsp, scrivlet::SpaceModes::kNone}) {
      const std::string used = scrivlet::ConvertMemoText(item.Memo.Text, mode);
      for (const scrivlet::TextReading reading : readings) {
        std::string by_reading;
        scrivlet::AppendConvertedMemoTextBy(reading, by_reading, item.Memo.Text, mode);
        if (by_reading != used) std::abort();
      }
    }
    // And of the ENML conversion, counts included.
    std::string enml;
    std::size_t replaced = 0;
    scrivlet::AppendEnmlText(enml, item.Memo.Text, replaced);
    for (const scrivlet::TextReading reading : readings) {
      std::string enml_by_reading;
      std::size_t replaced_by_reading = 0;
      scrivlet::AppendEnmlTextBy(reading, enml_by_reading, item.Memo.Text, replaced_by_reading);
      if (enml_by_reading != enml || replaced_by_reading != replaced) std::abort();
    }
  }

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
