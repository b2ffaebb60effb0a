// Reader of the Memo PLUS backup database in its four variants.
#include "core/readers/memo_plus_drawing_db.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/readers/byte_cursor.h"
#include "core/readers/palm_database.h"

namespace scrivlet {
namespace {

constexpr std::size_t kGapSize = 2;
constexpr std::size_t kVariant1HeaderSize = 14;
constexpr std::size_t kTitleFieldSize = 16;

struct Signature {
  std::string_view TypeAndCreator;
  std::uint8_t Version;
};
// The codes don't follow the type names: "G012" is 4 and "G013" is 2.
constexpr Signature kSignatures[] = {
    {"G010G201", 1},
    {"G013G201", 2},
    {"G015G201", 3},
    {"G012G201", 4},
};

// 0 when the file is of none of the variants, also when it is too short to say.
std::uint8_t VariantOf(std::string_view file) {
  const std::string_view signature = PalmTypeAndCreator(file);
  for (const Signature& known : kSignatures) {
    if (signature == known.TypeAndCreator) return known.Version;
  }
  return 0;
}

struct Record {
  std::int32_t RecordId = 0;
  std::string Title;
  std::optional<MonochromeBitmap> Drawing;
  std::string Note;
};

std::string TitleField(ByteCursor& cursor) {
  std::string_view field = cursor.Take(kTitleFieldSize);
  return std::string(field.substr(0, field.find('\0')));
}

// Text up to a NUL, or up to the end of the data. A note that runs to the end keeps its
// last byte: it is a byte the file delivered, and a title ending the same way keeps it too.
std::string TextUpToNul(ByteCursor& cursor) { return std::string(cursor.UntilNulOrEnd()); }

MonochromeBitmap ReadDrawing(ByteCursor& cursor) {
  return MonochromeBitmap::FromPacked(cursor.Take(MonochromeBitmap::kPackedSize));
}

Record ReadVariant1(ByteCursor& cursor) {
  std::string_view header = cursor.Take(kVariant1HeaderSize);
  // Files of this variant can hold one stray byte before a record. A header whose fixed 0
  // byte or flag is out of range is read again one byte later, once only, and that second
  // reading stands whatever it holds.
  if (header[4] != 0 || static_cast<std::uint8_t>(header[5]) > 1) {
    cursor.StepBack(kVariant1HeaderSize - 1);
    header = cursor.Take(kVariant1HeaderSize);
  }
  ByteCursor id_bytes(header.substr(0, 4));
  Record record;
  record.RecordId = static_cast<std::int32_t>(id_bytes.U32BE());
  record.Title = TextUpToNul(cursor);
  if (header[5] != 0) record.Drawing = ReadDrawing(cursor);
  return record;
}

Record ReadVariant2(ByteCursor& cursor) {
  Record record;
  record.Title = TitleField(cursor);
  record.Drawing = ReadDrawing(cursor);
  return record;
}

Record ReadVariant3(ByteCursor& cursor) {
  const std::uint8_t flag = cursor.U8();
  Record record;
  record.Title = TitleField(cursor);
  if (flag == 1) {
    record.Drawing = ReadDrawing(cursor);
  } else {
    record.Note = TextUpToNul(cursor);
  }
  return record;
}

Record ReadVariant4(ByteCursor& cursor) {
  Record record;
  record.Title = TitleField(cursor);
  record.Note = TextUpToNul(cursor);
  return record;
}

Record ReadRecord(ByteCursor& cursor, std::uint8_t version) {
  switch (version) {
    case 1:
      return ReadVariant1(cursor);
    case 2:
      return ReadVariant2(cursor);
    case 3:
      return ReadVariant3(cursor);
    default:
      return ReadVariant4(cursor);
  }
}

struct Parsed {
  std::vector<MemoPlusEntry> Entries;
  std::vector<MonochromeBitmap> Drawings;
};

// Throws CursorOverrun when a fixed-size read runs past the end of the file. Nothing is
// reserved by the record count: every record takes at least 14 bytes, so the lists grow
// only as far as the file's bytes carry them.
Parsed ParseRecords(std::string_view file, std::uint8_t version, std::size_t drawings_held) {
  ByteCursor cursor(file);
  const std::uint16_t count = ReadPalmHeader(cursor).RecordCount;
  cursor.Skip(kPalmRecordEntrySize * count + kGapSize);

  Parsed parsed;
  for (std::size_t position = 1; position <= count; ++position) {
    Record record = ReadRecord(cursor, version);
    // Variant 1 keeps only records with a drawing; the others still count in the keys.
    if (version == 1 && !record.Drawing) continue;
    std::int32_t drawing_number = 0;
    if (record.Drawing) {
      parsed.Drawings.push_back(*record.Drawing);
      drawing_number = static_cast<std::int32_t>(drawings_held + parsed.Drawings.size());
    }
    parsed.Entries.push_back({static_cast<std::int32_t>(position), record.RecordId,
                              std::move(record.Title), drawing_number, std::move(record.Note)});
  }
  return parsed;
}

}  // namespace

void TMemoPlusDrawingDB::Clear() {
  entries_.clear();
  last_position_by_id_.clear();
  drawings_.clear();
  current_drawing_.FillWhite();
  entry_index_ = -1;
}

void TMemoPlusDrawingDB::Load() {
  const ByteBuffer bytes = ReadFileBytes(input_file_);
  const std::string_view file = bytes.View();
  const std::uint8_t version = VariantOf(file);
  if (version == 0) {
    version_ = 0;
    throw ScrivletError("Not a Memo PLUS File");
  }
  Parsed parsed;
  try {
    parsed = ParseRecords(file, version, drawings_.size());
  } catch (const CursorOverrun&) {
    throw EndsEarly(input_file_);
  }

  // Reserved first, so that neither append can fail halfway.
  entries_.reserve(entries_.size() + parsed.Entries.size());
  drawings_.reserve(drawings_.size() + parsed.Drawings.size());
  const std::size_t first_new = entries_.size();
  entries_.insert(entries_.end(), std::make_move_iterator(parsed.Entries.begin()),
                  std::make_move_iterator(parsed.Entries.end()));
  for (std::size_t i = first_new; i < entries_.size(); ++i) {
    last_position_by_id_[entries_[i].RecordId] = static_cast<std::int32_t>(i);
  }
  drawings_.insert(drawings_.end(), parsed.Drawings.begin(), parsed.Drawings.end());
  version_ = version;

  if (entries_.empty()) {
    entry_index_ = -1;
    return;
  }
  SetEntryIndex(0);
  // Also when entry 0 was current already and SetEntryIndex did nothing.
  if (HasDrawing()) current_drawing_ = drawings_[static_cast<std::size_t>(DrawingNumber())];
}

std::int32_t TMemoPlusDrawingDB::LastEntryWithId(std::int32_t id) const {
  const auto found = last_position_by_id_.find(id);
  return found == last_position_by_id_.end() ? -1 : found->second;
}

const MonochromeBitmap* TMemoPlusDrawingDB::DrawingFor(std::int32_t id) const {
  const std::int32_t position = LastEntryWithId(id);
  if (position < 0) return nullptr;
  const std::int32_t number = entries_[static_cast<std::size_t>(position)].DrawingNumber;
  return number > 0 ? &drawings_[static_cast<std::size_t>(number - 1)] : nullptr;
}

bool TMemoPlusDrawingDB::FindRecord(std::int32_t id) {
  // Of several entries with the same id, the last is the one found.
  const std::int32_t position = LastEntryWithId(id);
  if (position < 0) return false;
  SetEntryIndex(position);
  return true;
}

bool TMemoPlusDrawingDB::HasDrawing() const { return CurrentEntry().DrawingNumber > 0; }

std::int32_t TMemoPlusDrawingDB::DrawingNumber() const { return CurrentEntry().DrawingNumber - 1; }

const MonochromeBitmap& TMemoPlusDrawingDB::Drawing() {
  if (!HasDrawing()) current_drawing_.FillWhite();
  return current_drawing_;
}

void TMemoPlusDrawingDB::SetEntryIndex(std::int32_t index) {
  if (index == entry_index_) return;
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
    throw ListIndexError(index);
  }
  entry_index_ = index;
  if (HasDrawing()) current_drawing_ = drawings_[static_cast<std::size_t>(DrawingNumber())];
}

const MemoPlusEntry& TMemoPlusDrawingDB::CurrentEntry() const {
  if (entry_index_ < 0 || static_cast<std::size_t>(entry_index_) >= entries_.size()) {
    throw ListIndexError(entry_index_);
  }
  return entries_[static_cast<std::size_t>(entry_index_)];
}

}  // namespace scrivlet
