// e2e_memo_facts: prints what the browser test checks the page against, read with the
// program's own readers. Text goes out in hex ("-" when empty), so any byte survives:
//   category <name in hex>                             one line per category position
//   memo <position> <drawing: 1 or 0> <text in hex>   one line per memo of the archive
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "core/readers/memo_plus_drawing_db.h"
#include "core/readers/pilot_memo_pad.h"

namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex.empty() ? "-" : hex;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s MEMOPAD.DAT [DRAWINGS.PDB]\n", argv[0]);
    return 2;
  }
  try {
    scrivlet::TPMemoPad memos;
    memos.SetInputFile(argv[1]);
    memos.Clear();
    memos.Load();
    scrivlet::TMemoPlusDrawingDB drawings;
    if (argc == 3) {
      drawings.SetInputFile(argv[2]);
      drawings.Clear();
      drawings.Load();
    }
    for (const std::string& name : memos.CategoryList()) {
      std::printf("category %s\n", Hex(name).c_str());
    }
    for (std::int32_t j = 0; j < memos.MemoCount(); ++j) {
      memos.SetMemoIndex(j);
      const bool has_drawing =
          argc == 3 && drawings.FindRecord(memos.MemoRecordId()) && drawings.HasDrawing();
      std::printf("memo %d %d %s\n", static_cast<int>(j), has_drawing ? 1 : 0,
                  Hex(memos.MemoText()).c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
