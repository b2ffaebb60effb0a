// The Palm OS database layout shared by the handheld's backup files: header and record list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/readers/byte_cursor.h"

namespace scrivlet {

// A Palm OS database file (.pdb). Numbers are big-endian.
//
//   Offset   Size   Field
//   0        32     name, NUL-padded
//   32       20     attributes (2), version (2), creation, modification, backup dates (4 each)
//   48       4      modification number
//   52       4      application-info offset from the file's start; 0 for none
//   56       4      sort-info offset; 0 for none
//   60       4      database type, four characters
//   64       4      creator, four characters
//   68       8      unique-id seed, next record list
//   76       2      record count n
//   78       8n     record list, per record:
//                     data offset (4), attributes (1), unique id (3)
//   78+8n    ...    usually a 2-byte gap, the application-info block, then the records' data
inline constexpr std::size_t kPalmHeaderSize = 78;
inline constexpr std::size_t kPalmRecordEntrySize = 8;

struct PalmDatabaseHeader {
  std::uint32_t AppInfoOffset = 0;
  std::string_view TypeAndCreator;  // the 8 bytes at offset 60
  std::uint16_t RecordCount = 0;
};

struct PalmRecordEntry {
  std::uint32_t Offset = 0;
  std::uint8_t Attributes = 0;
  std::uint32_t UniqueId = 0;  // 24 bits
};

// The database type followed by the creator (8 bytes), or empty when the file is too short
// to hold them.
std::string_view PalmTypeAndCreator(std::string_view file);

// Reads the 78-byte header from the cursor's position; CursorOverrun when it is cut short.
PalmDatabaseHeader ReadPalmHeader(ByteCursor& cursor);

// The record list as it lies in the file: each entry is read where it is when asked for, so
// that a list of 65,535 entries costs neither a copy nor a pass of its own.
class PalmRecordList {
 public:
  PalmRecordList() = default;
  // Over whole entries of kPalmRecordEntrySize bytes.
  explicit PalmRecordList(std::string_view entries) : entries_(entries) {}

  std::size_t size() const { return entries_.size() / kPalmRecordEntrySize; }
  // No range check: index < size().
  std::uint32_t Offset(std::size_t index) const { return U32BE(index * kPalmRecordEntrySize); }
  PalmRecordEntry operator[](std::size_t index) const {
    const std::uint32_t attributes_and_id = U32BE(index * kPalmRecordEntrySize + 4);
    return {.Offset = Offset(index),
            .Attributes = static_cast<std::uint8_t>(attributes_and_id >> 24),
            .UniqueId = attributes_and_id & 0xFFFFFF};
  }

 private:
  std::uint32_t U32BE(std::size_t at) const {
    const auto byte = [this](std::size_t i) {
      return std::uint32_t{static_cast<unsigned char>(entries_[i])};
    };
    return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
  }

  std::string_view entries_;
};

// Takes the record list of `count` entries that follows the header; CursorOverrun when it
// runs past the end.
PalmRecordList ReadPalmRecordList(ByteCursor& cursor, std::uint16_t count);

}  // namespace scrivlet
