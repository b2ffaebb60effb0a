// Fuzzes the Memo PLUS drawing database reader through Load, then looks up every entry the
// way the drawing step of a conversion run does.
#include <cstdint>
#include <cstdlib>

#include "core/errors.h"
#include "core/readers/memo_plus_drawing_db.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scrivlet::TMemoPlusDrawingDB db;
  db.SetInputFile(scrivlet::fuzzing::WriteInput(data, size));
  db.Clear();
  try {
    db.Load();
  } catch (const scrivlet::ScrivletError&) {
    // A refused database must leave the reader as Clear left it.
    if (!db.Entries().empty() || !db.Drawings().empty() || db.EntryIndex() != -1) std::abort();
    return 0;
  }

  for (const scrivlet::MemoPlusEntry& entry : db.Entries()) {
    if (!db.FindRecord(entry.RecordId)) std::abort();
    if (db.HasDrawing()) {
      const auto number = static_cast<std::size_t>(db.DrawingNumber());
      if (number >= db.Drawings().size()) std::abort();
      if (!(db.Drawing() == db.Drawings()[number])) std::abort();
    } else if (!db.Drawing().IsAllWhite()) {
      std::abort();
    }
  }
  // An id that no variant-2 to 4 entry carries, and one that every one of them does.
  db.FindRecord(-1);
  db.FindRecord(0);
  return 0;
}
