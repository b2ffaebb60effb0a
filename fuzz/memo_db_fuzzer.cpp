// Fuzzes the handheld's memo database as the archive reader's Load reads it, then both
// readings of the memo text conversions, the page writer and both exports on what it loads.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/errors.h"
#include "core/readers/palm_memo_db.h"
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
    // A refused database must leave the reader empty.
    if (memos.CategoryCount() != 0 || memos.MemoCount() != 0) std::abort();
    return 0;
  }

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (scrivlet::IsMemoDatabase(bytes)) {
    // At most the 15 named indexes after "Unfiled"; every memo in one of them; no bare LF.
    if (memos.CategoryCount() < 1 || memos.CategoryCount() > 16) std::abort();
    if (memos.CategoryName(0) != "Unfiled") std::abort();
    for (const scrivlet::MemoListItem& item : memos.MemoList()) {
      const scrivlet::TPMemo& memo = item.Memo;
      if (memo.Category < 0 || memo.Category >= memos.CategoryCount()) std::abort();
      if (memo.RecordId < 0 || memo.RecordId > 0xFFFFFF) std::abort();
      if (memo.Text.size() > size * 2) std::abort();
      for (std::size_t i = 0; i < memo.Text.size(); ++i) {
        if (memo.Text[i] == '\0') std::abort();
        if (memo.Text[i] == '\n' && (i == 0 || memo.Text[i - 1] != '\r')) std::abort();
      }
    }
  }

  scrivlet::fuzzing::CheckTextReadings(memos);

  scrivlet::ConversionSettings settings;
  for (const std::string& name : memos.CategoryList())
    settings.CategoryTicks.push_back({name, true});
  settings.HeaderLines = {"<HTML><BODY>"};
  settings.FooterLines = {"</BODY></HTML>"};
  settings.AdvancedLayout = true;
  settings.SpaceMode = scrivlet::SpaceModes::kPre;
  settings.ExcludePrivate = false;
  scrivlet::testing::StringLineWriter page;
  scrivlet::WritePage(page, memos, settings);
  // Both exports of the same memos.
  scrivlet::fuzzing::CheckExports(memos, settings);
  return 0;
}
