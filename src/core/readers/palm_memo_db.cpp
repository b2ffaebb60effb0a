// Reader of the handheld's memo database: categories, memo texts and their flags.
#include "core/readers/palm_memo_db.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "core/platform/byte_buffer.h"
#include "core/platform/file_reader.h"
#include "core/readers/byte_cursor.h"
#include "core/readers/category_sort.h"
#include "core/readers/palm_database.h"

namespace scrivlet {
namespace {

constexpr std::string_view kMemoPadSignature = "DATAmemo";
constexpr std::string_view kMemosSignature = "DATAPMem";
// pEdit's Memo32DB: the same records, for memos up to 32 KB.
constexpr std::string_view kMemo32Signature = "DATApn32";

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
  std::vector<std::int8_t> file_slots(contents.Categories.size(), 0);
  for (std::size_t index = 1; index < kCategoryCount; ++index) {
    if (index_positions[index] != 0) {
      file_slots[static_cast<std::size_t>(index_positions[index])] =
          static_cast<std::int8_t>(index);
    }
  }
  const std::vector<std::int32_t> new_position = SortCategoryList(contents.Categories);
  for (std::size_t index = 0; index < kCategoryCount; ++index) {
    positions[index] = new_position[static_cast<std::size_t>(index_positions[index])];
  }
  contents.CategorySlots = SortedSlots(file_slots, new_position);
}

// Where the records' data may begin: after the record list and the category block.
std::size_t ReadApplicationInfo(std::string_view file, const std::string& name,
                                const PalmDatabaseHeader& header, std::size_t list_end,
                                MemoContents& contents, PositionMap& positions) {
  const std::size_t offset = header.AppInfoOffset;
  // A database without the block has no category names: every memo is Unfiled.
  if (offset == 0) {
    contents.Categories.emplace_back("Unfiled");
    contents.CategorySlots.push_back(0);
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

// Every record must start inside the file, after the record list and the category block,
// and no earlier than the record before it.
void CheckRecordOffsets(std::string_view file, const std::string& name,
                        const PalmRecordList& records, std::size_t list_end,
                        std::size_t data_start) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t offset = records.Offset(i);
    if (offset > file.size()) {
      throw Damaged(name, RecordName(i) + " starts past the end of the file");
    }
    if (i > 0 && offset < records.Offset(i - 1)) {
      throw Damaged(name, RecordName(i) + " starts before " + RecordName(i - 1));
    }
    if (offset < list_end) {
      throw Damaged(name, RecordName(i) + " starts inside the header or record list");
    }
    if (offset < data_start) {
      throw Damaged(name, RecordName(i) + " starts inside the application-info block");
    }
  }
}

// The record's text: its data, from its offset to the next record's (the last one's to the
// end of the file), up to the first NUL. The offsets have been checked.
std::string_view RecordText(std::string_view file, const PalmRecordList& records,
                            std::size_t index) {
  const std::size_t offset = records.Offset(index);
  const std::size_t end = index + 1 < records.size() ? records.Offset(index + 1) : file.size();
  const std::string_view data = file.substr(offset, end - offset);
  return data.substr(0, data.find('\0'));
}

// The first LF at or after `from` that doesn't follow a CR; npos when there is none.
std::size_t BareLineFeed(std::string_view text, std::size_t from) {
  for (std::size_t lf = text.find('\n', from); lf != std::string_view::npos;
       lf = text.find('\n', lf + 1)) {
    if (lf == 0 || text[lf - 1] != '\r') return lf;
  }
  return std::string_view::npos;
}

// Where the text's LFs that don't follow a CR lie, in order; found once for each text.
void FindBareLineFeeds(std::string_view text, std::vector<std::size_t>& bare) {
  bare.clear();
  for (std::size_t lf = BareLineFeed(text, 0); lf != std::string_view::npos;
       lf = BareLineFeed(text, lf + 1)) {
    bare.push_back(lf);
  }
}

// Writes the text at `out` with a CR before each of its `bare` LFs and returns the end of
// what it wrote; the runs between them move whole. `out` may lie in front of the text in the
// same bytes when at least as many bytes as there are bare LFs lie between them: each CR
// then lands before the LF it precedes was read.
char* WriteWithDesktopLineBreaks(std::string_view text, const std::vector<std::size_t>& bare,
                                 char* out) {
  std::size_t run = 0;
  for (const std::size_t lf : bare) {
    std::memmove(out, text.data() + run, lf - run);
    out += lf - run;
    *out++ = '\r';
    run = lf;  // the LF starts the next run
  }
  std::memmove(out, text.data() + run, text.size() - run);
  return out + (text.size() - run);
}

// Converts the texts, which view the file's bytes where they lie, and gives the texts that
// the file's bytes had no room for. The texts move up to the file's start, from the first
// one with a bare LF on, each written converted where the one before it ends: in front of
// each text lie the header, the record list, the category block and the closing NULs of the
// texts before it, less a byte for each of their bare LFs, and that room has to hold the
// text's own bare LFs. Nearly always it does (the record list alone gives 8 bytes a memo);
// when it doesn't (a file made mostly of line breaks), the texts from there on that have a
// bare LF are written into a buffer of their own and the others are left where they lie.
std::shared_ptr<const ByteBuffer> ConvertTexts(ByteBuffer& file, MemoItems& memos) {
  char* const file_end = file.Data() + file.Size();
  char* written = nullptr;  // in the file: set at the first text with a bare LF
  std::shared_ptr<ByteBuffer> own;
  char* own_written = nullptr;
  std::vector<std::size_t> bare;
  for (std::size_t i = 0; i < memos.size(); ++i) {
    MemoListItem& item = memos[i];
    const std::string_view text = item.Memo.Text;
    FindBareLineFeeds(text, bare);
    // The texts hold no NUL: the title's bytes are the most this looks at. A text that
    // changes gets its title once written.
    if (bare.empty()) item.TitleLength = TitleLengthUpToNul(text);
    if (written == nullptr && !bare.empty()) {
      // Those before it had no bare LF: they move as they are.
      written = file.Data();
      for (std::size_t earlier = 0; earlier < i; ++earlier) {
        const std::string_view kept = memos[earlier].Memo.Text;
        std::memmove(written, kept.data(), kept.size());
        memos[earlier].Memo.Text = std::string_view(written, kept.size());
        written += kept.size();
      }
    }
    if (own == nullptr && written != nullptr &&
        static_cast<std::size_t>(text.data() - written) < bare.size()) {
      // The most that the rest of the file can become: each byte at most two. Only what is
      // written takes memory.
      own = std::make_shared<ByteBuffer>(2 * static_cast<std::size_t>(file_end - text.data()));
      own_written = own->Data();
    }
    // Left where it lies: before the first bare LF, or without one once the room ran out.
    if (own == nullptr ? written == nullptr : bare.empty()) continue;
    char*& out = own == nullptr ? written : own_written;
    char* const start = out;
    out = WriteWithDesktopLineBreaks(text, bare, out);
    item.Memo.Text = std::string_view(start, static_cast<std::size_t>(out - start));
    if (!bare.empty()) item.TitleLength = TitleLengthUpToNul(item.Memo.Text);
  }
  if (own != nullptr) own->Shrink(static_cast<std::size_t>(own_written - own->Data()));
  return own;
}

}  // namespace

bool IsMemoDatabase(std::string_view file) {
  const std::string_view signature = PalmTypeAndCreator(file);
  return signature == kMemoPadSignature || signature == kMemosSignature ||
         signature == kMemo32Signature;
}

bool IsMemoDatabaseFile(const std::string& path) {
  try {
    // The header alone tells; the archive this is usually asked of runs to tens of megabytes.
    return IsMemoDatabase(FileToRead(path).ReadStart(kPalmHeaderSize));
  } catch (const ScrivletError&) {
    return false;
  }
}

MemoContents ParseMemoDatabase(ByteBuffer& buffer, const std::string& name) {
  const std::string_view file = buffer.View();
  ByteCursor cursor(file);
  PalmDatabaseHeader header;
  PalmRecordList records;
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
  CheckRecordOffsets(file, name, records, list_end, data_start);

  // The record list views the file's bytes: every memo is made before any byte moves, each
  // viewing its text where it lies.
  MemoItems& memos = contents.Memos;
  memos.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PalmRecordEntry entry = records[i];
    MemoListItem& item = memos.emplace_back();
    item.Memo.Category = positions[entry.Attributes & kCategoryBits];
    item.Memo.Private = (entry.Attributes & kSecretBit) != 0;
    item.Memo.Omitted = (entry.Attributes & kDeletedBit) != 0;
    item.Memo.RecordId = static_cast<std::int32_t>(entry.UniqueId);
    item.Memo.Text = RecordText(file, records, i);
  }
  contents.Texts = ConvertTexts(buffer, memos);
  return contents;
}

}  // namespace scrivlet
