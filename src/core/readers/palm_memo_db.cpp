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

std::size_t CountBareLineFeeds(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t lf = BareLineFeed(text, 0); lf != std::string_view::npos;
       lf = BareLineFeed(text, lf + 1)) {
    ++count;
  }
  return count;
}

// Writes the text at `out` with each LF that doesn't follow a CR made CR LF, `bare` being the
// first such LF, and returns the end of what it wrote. The runs between them are moved whole.
// `out` may lie in the text itself when each CR lands before the LF it precedes was read:
// at least as many bytes before the text as it has bare LFs.
char* WriteWithDesktopLineBreaks(std::string_view text, std::size_t bare, char* out) {
  std::size_t run = 0;
  for (; bare != std::string_view::npos; bare = BareLineFeed(text, bare + 1)) {
    std::memmove(out, text.data() + run, bare - run);
    out += bare - run;
    *out++ = '\r';
    run = bare;  // the LF starts the next run
  }
  std::memmove(out, text.data() + run, text.size() - run);
  return out + (text.size() - run);
}

// Sizes from the first pass over the texts, as they lie in the file.
struct TextSizes {
  std::size_t Bytes = 0;  // every text's
  std::size_t BareLineFeeds = 0;
  std::size_t ToConvert = 0;  // the texts that have a bare LF, once converted
  // Each text, converted where the ones before it end, would still be written behind the
  // reading of it: the file's own order leaves room enough.
  bool FitsWhereTheyLie = true;
};

// Rewrites the texts in the file's bytes, one after another from its start, converted; the
// memos then view them there. `size` is at least every text converted. When the bytes in
// front of a text are too few for its bare LFs, every text first moves, in order, to the end
// of the file: then the bytes in front of each are everything but the texts.
void ConvertInPlace(char* file, std::size_t size, const TextSizes& sizes, MemoItems& memos) {
  if (!sizes.FitsWhereTheyLie) {
    char* end = file + size;
    for (auto item = memos.rbegin(); item != memos.rend(); ++item) {
      const std::string_view text = item->Memo.Text;
      end -= text.size();
      std::memmove(end, text.data(), text.size());
      item->Memo.Text = std::string_view(end, text.size());
    }
  }
  char* written = file;
  for (MemoListItem& item : memos) {
    const std::string_view text = item.Memo.Text;
    char* const start = written;
    written = WriteWithDesktopLineBreaks(text, BareLineFeed(text, 0), written);
    item.Memo.Text = std::string_view(start, static_cast<std::size_t>(written - start));
  }
}

// Writes the texts that have a bare LF, converted, into a buffer of their own; the others
// keep viewing the file.
std::shared_ptr<const ByteBuffer> ConvertIntoOwnBuffer(const TextSizes& sizes, MemoItems& memos) {
  auto texts = std::make_shared<ByteBuffer>(sizes.ToConvert);
  char* written = texts->Data();
  for (MemoListItem& item : memos) {
    const std::string_view text = item.Memo.Text;
    const std::size_t bare = BareLineFeed(text, 0);
    if (bare == std::string_view::npos) continue;
    char* const start = written;
    written = WriteWithDesktopLineBreaks(text, bare, written);
    item.Memo.Text = std::string_view(start, static_cast<std::size_t>(written - start));
  }
  return texts;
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

  // Every memo views its text where it lies in the file, until the texts with a bare LF are
  // converted. Nothing is written before the whole file has been read.
  MemoItems& memos = contents.Memos;
  memos.reserve(records.size());
  TextSizes sizes;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PalmRecordEntry entry = records[i];
    MemoListItem& item = memos.emplace_back();
    item.Memo.Category = positions[entry.Attributes & kCategoryBits];
    item.Memo.Private = (entry.Attributes & kSecretBit) != 0;
    item.Memo.Omitted = (entry.Attributes & kDeletedBit) != 0;
    item.Memo.RecordId = static_cast<std::int32_t>(entry.UniqueId);
    const std::string_view text = RecordText(file, records, i);
    item.Memo.Text = text;
    const std::size_t bare = CountBareLineFeeds(text);
    if (sizes.Bytes + sizes.BareLineFeeds + bare > entry.Offset) sizes.FitsWhereTheyLie = false;
    sizes.Bytes += text.size();
    sizes.BareLineFeeds += bare;
    if (bare > 0) sizes.ToConvert += text.size() + bare;
  }

  // The file's bytes hold the converted texts whenever its header, record list, category
  // block and the NULs ending the texts take at least as many bytes as there are bare LFs:
  // the usual case, and one buffer for the whole file, like an archive's. Else (a file made
  // mostly of line breaks) the texts that need it are made in a buffer of their own.
  if (sizes.BareLineFeeds > 0) {
    if (sizes.Bytes + sizes.BareLineFeeds <= file.size()) {
      ConvertInPlace(buffer.Data(), file.size(), sizes, memos);
    } else {
      contents.Texts = ConvertIntoOwnBuffer(sizes, memos);
    }
  }
  // The texts hold no NUL: the title's bytes are the most this looks at.
  for (MemoListItem& item : memos) item.TitleLength = TitleLengthUpToNul(item.Memo.Text);
  return contents;
}

}  // namespace scrivlet
