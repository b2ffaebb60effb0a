// Reader of the Memo PLUS backup database: per record an id, a title, a note and a drawing.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/readers/monochrome_bitmap.h"

namespace scrivlet {

// The file is a Palm OS database; numbers are big-endian. Only these fields are read:
//
//   Offset   Size   Field
//   0        60     name, attributes, version, dates, counters, info offsets (not read)
//   60       4      database type  \ together select the variant, exact case:
//   64       4      creator        /   "G010G201" 1, "G013G201" 2, "G015G201" 3, "G012G201" 4
//   68       8      unique-id seed, next record list (not read)
//   76       2      record count n, unsigned
//   78       8n     record list: data offset (4), attributes (1), unique id (3) (not read)
//   78+8n    2      gap
//   80+8n    ...    the records' data, back to back in record-list order
//
// The records are read in sequence from 80 + 8n; the record list's offsets are not used.
// Record layout per variant:
//
//   1  14-byte header; title up to a NUL; 2800 drawing bytes when the header's flag is not 0
//   2  16-byte title field; 2800 drawing bytes
//   3  flag byte; 16-byte title field; 2800 drawing bytes when the flag is 1, else a note
//      up to a NUL
//   4  16-byte title field; a note up to a NUL
//
// Variant-1 record header:
//
//   Offset   Size   Field
//   0        4      record id, signed: the Memo Pad memo the drawing belongs to
//   4        1      0
//   5        1      drawing flag: 0 none, 1 a drawing follows the title
//   6        8      not read
//
// A 16-byte title field holds the title up to its first NUL, or all 16 bytes without one.
// A drawing is a packed MonochromeBitmap (140 rows of 20 bytes, most significant bit left).
// Records of variants 2 to 4 have no id; they read as 0.

// One kept record.
struct MemoPlusEntry {
  std::int32_t Key = 0;            // 1-based position of the record in its file, counting all
  std::int32_t RecordId = 0;       // 0 in variants 2 to 4
  std::string Title;               // raw bytes
  std::int32_t DrawingNumber = 0;  // 1-based position of its drawing in Drawings; 0 for none
  std::string Note;                // raw bytes, empty for a record with a drawing

  bool operator==(const MemoPlusEntry&) const = default;
};

class TMemoPlusDrawingDB {
 public:
  // Empty, EntryIndex 0, Version 0, no InputFile.
  TMemoPlusDrawingDB() = default;

  // Empties Entries and Drawings, whitens CurrentDrawing, sets EntryIndex to -1.
  // Version and InputFile stay.
  void Clear();

  // Reads InputFile and appends its records to Entries and Drawings (keys start again at 1,
  // drawing numbers go on after the drawings held), sets Version, then makes the first entry
  // current, or sets EntryIndex to -1 when there is none. Raises "Cannot open file <path>",
  // "Not a Memo PLUS File" (Version then 0) or "<path> is damaged: it ends early"; on any
  // error nothing else has changed.
  void Load();

  // The drawing of the last entry whose record id is `id`; null when there is none or that
  // entry has no drawing. The drawing stays the reader's until its next Clear or Load.
  const MonochromeBitmap* DrawingFor(std::int32_t id) const;

  // Makes the last entry whose record id is id the current one; false, and nothing changed,
  // when there is none.
  bool FindRecord(std::int32_t id);

  // These need a current entry; otherwise ListIndexError with EntryIndex.
  bool HasDrawing() const;
  // 0-based position of the current entry's drawing in Drawings; -1 for none.
  std::int32_t DrawingNumber() const;
  // CurrentDrawing, first whitened when the current entry has no drawing.
  const MonochromeBitmap& Drawing();

  const std::vector<MemoPlusEntry>& Entries() const { return entries_; }
  const std::vector<MonochromeBitmap>& Drawings() const { return drawings_; }
  const MonochromeBitmap& CurrentDrawing() const { return current_drawing_; }

  const std::string& InputFile() const { return input_file_; }
  void SetInputFile(std::string path) { input_file_ = std::move(path); }

  std::int32_t EntryIndex() const { return entry_index_; }
  // A new value must lie within Entries (else ListIndexError, nothing changed); when that
  // entry has a drawing, it is copied into CurrentDrawing. The value held already is a no-op.
  void SetEntryIndex(std::int32_t index);

  // The variant of the last Load: 1 to 4, or 0 when its signature was none of them.
  std::uint8_t Version() const { return version_; }

 private:
  const MemoPlusEntry& CurrentEntry() const;
  // Position in entries_ of the last entry with the record id; -1 for none.
  std::int32_t LastEntryWithId(std::int32_t id) const;

  std::vector<MemoPlusEntry> entries_;
  // Position in entries_ of the last entry with each record id, so that a look-up per memo
  // doesn't walk the whole list.
  std::unordered_map<std::int32_t, std::int32_t> last_position_by_id_;
  std::vector<MonochromeBitmap> drawings_;
  std::string input_file_;
  std::int32_t entry_index_ = 0;
  MonochromeBitmap current_drawing_;
  std::uint8_t version_ = 0;
};

}  // namespace scrivlet
