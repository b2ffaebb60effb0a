// Reader of the handheld's memo database: categories, memo texts and their flags.
#include "core/readers/palm_memo_db.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/readers/byte_cursor.h"
#include "core/readers/category_sort.h"
#include "core/readers/palm_database.h"

namespace scrivlet {
namespace {

constexpr std::string_view kMemoPadSignature = "DATAmemo";
constexpr std::string_view kMemosSignature = "DATAPMem";

constexpr std::size_t kCategoryCount = 16;
constexpr std::size_t kCategoryNameSize = 16;
// Renamed bits, the names, the ids, the last unique id and the padding.
constexpr std::size_t kCategoryBlockSize = 2 + kCategoryCount * kCategoryNameSize + 16 + 1 + 1;

constexpr std::uint8_t kDeletedBit = 0x80;
constexpr std::uint8_t kSecretBit = 0x10;
constexpr std::uint8_t kCategoryBits = 0x0F;

using PositionMap = std::array<std::int32_t, kCategoryCount>;

ScrivletError Damaged(const std::string& name, const std::string& what) {
  return ScrivletError(name + " is damaged: " + what);
}

std::string RecordName(std::size_t index) { return "record " + std::to_string(index + 1); }

// "Unfiled" and the named categories in sorted order, and for each index its position.
void ReadCategories(std::string_view block, MemoContents& contents, PositionMap& positions) {
  ByteCursor cursor(block);
  cursor.Skip(2);  // renamed bits
  std::array<std::int32_t, kCategoryCount> index_positions{};
  contents.Categories.emplace_back("Unfiled");
  for (std::size_t index = 0; index < kCategoryCount; ++index) {
    std::string_view field = cursor.Take(kCategoryNameSize);
    std::string_view category_name = field.substr(0, field.find('\0'));
    // Position 0 is "Unfiled" whatever the handheld calls index 0, so that a category's
    // stored tick means the same for an archive and a database.
    if (index == 0 || category_name.empty()) continue;
    index_positions[index] = static_cast<std::int32_t>(contents.Categories.size());
    contents.Categories.emplace_back(category_name);
  }
  const std::vector<std::int32_t> new_position = SortCategoryList(contents.Categories);
  for (std::size_t index = 0; index < kCategoryCount; ++index) {
    positions[index] = new_position[static_cast<std::size_t>(index_positions[index])];
  }
}

// Where the records' data may begin: after the record list and the category block.
std::size_t ReadApplicationInfo(std::string_view file, const std::string& name,
                                const PalmDatabaseHeader& header, std::size_t list_end,
                                MemoContents& contents, PositionMap& positions) {
  const std::size_t offset = header.AppInfoOffset;
  // A database without the block has no category names: every memo is Unfiled.
  if (offset == 0) {
    contents.Categories.emplace_back("Unfiled");
    return list_end;
  }
  if (offset < list_end) {
    throw Damaged(name, "its application-info block starts inside the header or record list");
  }
  if (offset > file.size() || file.size() - offset < kCategoryBlockSize) {
    throw Damaged(name, "its application-info block runs past the end of the file");
  }
  ReadCategories(file.substr(offset, kCategoryBlockSize), contents, positions);
  return offset + kCategoryBlockSize;
}

// Each record's data: from its offset to the next record's, the last one's to the end.
std::vector<std::string_view> RecordData(std::string_view file, const std::string& name,
                                         const std::vector<PalmRecordEntry>& records,
                                         std::size_t list_end, std::size_t data_start) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t offset = records[i].Offset;
    if (offset > file.size()) {
      throw Damaged(name, RecordName(i) + " starts past the end of the file");
    }
    if (i > 0 && offset < records[i - 1].Offset) {
      throw Damaged(name, RecordName(i) + " starts before " + RecordName(i - 1));
    }
    if (offset < list_end) {
      throw Damaged(name, RecordName(i) + " starts inside the header or record list");
    }
    if (offset < data_start) {
      throw Damaged(name, RecordName(i) + " starts inside the application-info block");
    }
  }
  std::vector<std::string_view> data;
  data.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t end = i + 1 < records.size() ? records[i + 1].Offset : file.size();
    data.push_back(file.substr(records[i].Offset, end - records[i].Offset));
  }
  return data;
}

// The text's length once each LF that doesn't follow a CR has become CR LF.
std::size_t DesktopLength(std::string_view text) {
  std::size_t length = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++length;
  }
  return length;
}

void AppendWithDesktopLineBreaks(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
}

}  // namespace

bool IsMemoDatabase(std::string_view file) {
  const std::string_view signature = PalmTypeAndCreator(file);
  return signature == kMemoPadSignature || signature == kMemosSignature;
}

bool IsMemoDatabaseFile(const std::string& path) {
  try {
    // The header alone tells; the archive this is usually asked of runs to tens of megabytes.
    return IsMemoDatabase(FileToRead(path).ReadStart(kPalmHeaderSize));
  } catch (const ScrivletError&) {
    return false;
  }
}

MemoContents ParseMemoDatabase(std::string_view file, const std::string& name) {
  ByteCursor cursor(file);
  PalmDatabaseHeader header;
  std::vector<PalmRecordEntry> records;
  try {
    header = ReadPalmHeader(cursor);
  } catch (const CursorOverrun&) {
    throw Damaged(name, "its header ends early");
  }
  try {
    records = ReadPalmRecordList(cursor, header.RecordCount);
  } catch (const CursorOverrun&) {
    throw Damaged(name, "its record list ends early");
  }
  const std::size_t list_end = kPalmHeaderSize + kPalmRecordEntrySize * records.size();

  MemoContents contents;
  PositionMap positions{};
  const std::size_t data_start =
      ReadApplicationInfo(file, name, header, list_end, contents, positions);
  std::vector<std::string_view> data = RecordData(file, name, records, list_end, data_start);

  // Every text is a record's bytes, at most twice as long once converted: the whole is
  // bounded by the file's size, and reserved in one piece, so the views made into it below
  // stay valid.
  std::size_t texts_length = 0;
  for (std::string_view& record : data) {
    record = record.substr(0, record.find('\0'));
    texts_length += DesktopLength(record);
  }
  auto texts = std::make_shared<std::string>();
  texts->reserve(texts_length);
  std::vector<std::size_t> text_ends;
  text_ends.reserve(records.size());
  for (const std::string_view record : data) {
    AppendWithDesktopLineBreaks(record, *texts);
    text_ends.push_back(texts->size());
  }
  contents.Memos.reserve(records.size());
  std::size_t text_start = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::uint8_t attributes = records[i].Attributes;
    MemoListItem& item = contents.Memos.emplace_back();
    item.Memo.Category = positions[attributes & kCategoryBits];
    item.Memo.Private = (attributes & kSecretBit) != 0;
    item.Memo.Omitted = (attributes & kDeletedBit) != 0;
    item.Memo.RecordId = static_cast<std::int32_t>(records[i].UniqueId);
    item.Memo.Text = std::string_view(*texts).substr(text_start, text_ends[i] - text_start);
    // The texts hold no NUL.
    item.TitleLength = TitleLength(item.Memo.Text);
    text_start = text_ends[i];
  }
  contents.Texts = std::move(texts);
  return contents;
}

}  // namespace scrivlet
