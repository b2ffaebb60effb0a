// The Palm OS database header and record list.
#include "core/readers/palm_database.h"

namespace scrivlet {
namespace {

constexpr std::size_t kTypeAndCreatorOffset = 60;
constexpr std::size_t kTypeAndCreatorSize = 8;

}  // namespace

std::string_view PalmTypeAndCreator(std::string_view file) {
  // Without this test substr would throw for a file under 60 bytes and return a shortened
  // signature for one of 60 to 67.
  if (file.size() < kTypeAndCreatorOffset + kTypeAndCreatorSize) return {};
  return file.substr(kTypeAndCreatorOffset, kTypeAndCreatorSize);
}

PalmDatabaseHeader ReadPalmHeader(ByteCursor& cursor) {
  // Taking the whole header at once leaves the caller's cursor at offset 78, where the record list
  // starts; the skips and reads below add up to those 78 bytes.
  ByteCursor header(cursor.Take(kPalmHeaderSize));
  PalmDatabaseHeader result;
  header.Skip(52);  // name, attributes, version, dates, modification number
  result.AppInfoOffset = header.U32BE();
  header.Skip(4);  // sort-info offset
  // A view, not a copy: it is valid only while the bytes under the cursor are.
  result.TypeAndCreator = header.Take(kTypeAndCreatorSize);
  header.Skip(8);  // unique-id seed, next record list
  result.RecordCount = header.U16BE();
  return result;
}

PalmRecordList ReadPalmRecordList(ByteCursor& cursor, std::uint16_t count) {
  return PalmRecordList(cursor.Take(kPalmRecordEntrySize * count));
}

}  // namespace scrivlet
