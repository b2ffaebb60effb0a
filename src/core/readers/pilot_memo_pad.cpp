// The Memo Pad archive reader: parses Memopad.dat in one forward pass.
#include "core/readers/pilot_memo_pad.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/readers/byte_cursor.h"
#include "core/readers/category_sort.h"
#include "core/readers/desktop_export.h"
#include "core/readers/file_kinds.h"
#include "core/readers/jpilot_csv.h"
#include "core/readers/mac_tab_return.h"
#include "core/readers/palm_database.h"
#include "core/readers/palm_memo_db.h"

namespace scrivlet {
namespace {

constexpr std::uint8_t kExtendedLength = 255;
constexpr int kHighestCategoryIndex = 16;
// The fixed part of a memo entry and the trailer after its text: what an entry with an
// empty text takes.
constexpr std::size_t kMemoFixedSize = 33;
constexpr std::size_t kMemoTrailerSize = 16;
constexpr std::size_t kSmallestMemoEntry = kMemoFixedSize + kMemoTrailerSize;

// The category position for each category index a memo may carry; 0 where no entry carries it.
using PositionMap = std::array<std::int32_t, kHighestCategoryIndex + 1>;

// Asks for the archive's bytes a few kilobytes ahead of the reader. An entry's fields lie
// on both sides of its text, and waiting for each of them to come from memory in turn costs
// more than the rest of the reading; bytes asked for in advance arrive meanwhile.
class ReadAhead {
 public:
  // `position` has just been reached; `remaining` bytes follow it.
  void Past(const char* position, std::size_t remaining) {
    const char* const limit = position + std::min(remaining, kDistance);
    if (!started_ || next_ < position) next_ = position;
    started_ = true;
    for (; next_ < limit; next_ += std::min<std::ptrdiff_t>(kLine, limit - next_)) Prefetch(next_);
  }

 private:
  static constexpr std::size_t kDistance = 4096;
  static constexpr std::ptrdiff_t kLine = 64;

  static void Prefetch([[maybe_unused]] const char* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#endif
  }

  const char* next_ = nullptr;
  bool started_ = false;
};

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

ScrivletError BadCategoryIndex(const std::string& name, std::string_view holder, std::size_t number,
                               int index) {
  return ScrivletError(name + " is damaged: " + std::string(holder) + " " + std::to_string(number) +
                       " has category index " + std::to_string(index));
}

ScrivletError Damaged(const std::string& name, const std::string& what) {
  return ScrivletError(name + " is damaged: " + what);
}

// The memo table's six fields, in the order of each entry, with the field type of each
// (1 integer, 5 string, 6 boolean).
struct MemoField {
  std::string_view name;
  std::uint32_t type;
};
constexpr std::array<MemoField, 6> kMemoFields{{{"record id", 1},
                                                {"status", 1},
                                                {"position", 1},
                                                {"text", 5},
                                                {"private flag", 6},
                                                {"category", 1}}};

// Raises the error for the first of an entry's field types that isn't the schema's; `types`
// holds the six as read. Kept out of line: the loop over the entries only compares.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowFieldType(
    const std::string& name, std::size_t number, const std::array<std::uint32_t, 6>& types) {
  std::size_t field = 0;
  while (field + 1 < kMemoFields.size() && types[field] == kMemoFields[field].type) ++field;
  throw Damaged(name, "memo " + std::to_string(number) + "'s " +
                          std::string(kMemoFields[field].name) + " has field type " +
                          std::to_string(types[field]));
}

std::uint32_t U32At(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return std::uint32_t{static_cast<unsigned char>(bytes[at + i])};
  };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

void ReadHeader(ByteCursor& cursor) {
  cursor.Skip(kMemoPadArchiveTag.size());
  // The first string's length byte is plain: 255 means 255 bytes, unlike the second string.
  cursor.Skip(cursor.U8());
  std::uint8_t second_length = cursor.U8();
  cursor.Skip(second_length == kExtendedLength ? cursor.U16LE() : second_length);
}

// Reads the category entries after "Unfiled", sorts them, and fills the position map.
void ReadCategories(ByteCursor& cursor, const std::string& name, MemoContents& contents,
                    PositionMap& positions) {
  cursor.Skip(4);
  std::uint8_t count = cursor.U8();
  cursor.Skip(3);

  std::vector<std::string>& categories = contents.Categories;
  categories.reserve(std::size_t{count} + 1);
  categories.emplace_back("Unfiled");
  std::vector<std::int8_t> file_slots(std::size_t{count} + 1, 0);
  for (std::int32_t d = 1; d <= count; ++d) {
    std::uint8_t index = cursor.U8();
    if (index > kHighestCategoryIndex) throw BadCategoryIndex(name, "category", d, index);
    cursor.Skip(11);
    std::string_view category_name = cursor.Take(cursor.U8());
    cursor.Skip(cursor.U8());
    // Of two entries carrying the same index, the later one takes it.
    positions[index] = d;
    file_slots[static_cast<std::size_t>(d)] = static_cast<std::int8_t>(index);
    categories.emplace_back(category_name);
  }
  for (std::size_t d = 1; d < file_slots.size(); ++d) {
    if (positions[static_cast<std::size_t>(file_slots[d])] != static_cast<std::int32_t>(d)) {
      file_slots[d] = kNoCategorySlot;
    }
  }

  // Remapping every map entry through the sort gives the map that the exchanges of the
  // sort would have kept up to date.
  const std::vector<std::int32_t> new_position = SortCategoryList(categories);
  for (std::int32_t& position : positions) position = new_position[position];
  contents.CategorySlots = SortedSlots(file_slots, new_position);
}

// The schema: resource id, fields per row, the record id's, status's and position's field
// numbers, then the field count and each field's type. The last three tell the layout that
// every entry must follow.
void ReadSchema(ByteCursor& cursor, const std::string& name) {
  cursor.Skip(4);
  const std::uint32_t per_row = cursor.U32LE();
  cursor.Skip(12);
  const std::uint16_t field_count = cursor.U16LE();
  if (per_row != kMemoFields.size() || field_count != kMemoFields.size()) {
    throw Damaged(name, "its memo table has " + std::to_string(per_row) + " fields per row and " +
                            std::to_string(field_count) + " in its schema, not 6");
  }
  for (std::size_t field = 0; field < kMemoFields.size(); ++field) {
    const std::uint16_t type = cursor.U16LE();
    if (type != kMemoFields[field].type) {
      throw Damaged(name, "its memo table's " + std::string(kMemoFields[field].name) +
                              " has field type " + std::to_string(type) + " in its schema");
    }
  }
}

void ReadMemos(ByteCursor& cursor, const std::string& name, const PositionMap& positions,
               MemoItems& memos) {
  ReadSchema(cursor, name);
  auto field_count = static_cast<std::int32_t>(cursor.U32LE());
  std::size_t count = field_count / 6 > 0 ? static_cast<std::size_t>(field_count / 6) : 0;
  // A damaged or foreign file may claim millions of memos; refuse a count its bytes can't
  // hold before reserving anything for it.
  if (count > cursor.Remaining() / kSmallestMemoEntry) throw CursorOverrun{};
  ReadAhead ahead;
  memos.reserve(count);

  for (std::size_t number = 1; number <= count; ++number) {
    // The fixed part: a field type before each of the record id, status, placement and text
    // (its 4 bytes of padding, then its length byte); the trailer: one before the private flag
    // and one before the category.
    const std::string_view fixed = cursor.Take(kMemoFixedSize);
    auto record_id = static_cast<std::int32_t>(U32At(fixed, 4));
    auto status = static_cast<std::uint8_t>(fixed[12]);
    std::size_t text_length = static_cast<unsigned char>(fixed[32]);
    if (text_length == kExtendedLength) text_length = cursor.U16LE();
    std::string_view text = cursor.Take(text_length);
    ahead.Past(text.data() + text.size(), cursor.Remaining());
    const std::string_view trailer = cursor.Take(kMemoTrailerSize);
    const std::array<std::uint32_t, 6> types{U32At(fixed, 0),   U32At(fixed, 8),
                                             U32At(fixed, 16),  U32At(fixed, 24),
                                             U32At(trailer, 0), U32At(trailer, 8)};
    if (((types[0] ^ 1) | (types[1] ^ 1) | (types[2] ^ 1) | (types[3] ^ 5) | (types[4] ^ 6) |
         (types[5] ^ 1)) != 0) [[unlikely]] {
      ThrowFieldType(name, number, types);
    }
    auto private_flag = static_cast<std::uint8_t>(trailer[4]);
    auto category_index = static_cast<std::uint8_t>(trailer[12]);
    if (category_index > kHighestCategoryIndex) {
      throw BadCategoryIndex(name, "memo", number, category_index);
    }

    MemoListItem& item = memos.emplace_back();
    item.Memo.Category = positions[category_index];
    item.Memo.Private = private_flag == 1;
    // Status bits: 4 marks a deleted memo, 128 an archived one (129: archived, added since the
    // last sync). The desktop keeps such memos only to pass them on at the next sync.
    item.Memo.Omitted = status == 4 || status == 128 || status == 129;
    item.Memo.Text = text;
    item.Memo.RecordId = record_id;
    item.TitleLength = TitleLengthUpToNul(text);
  }
}

MemoContents ParseArchive(ByteCursor cursor, const std::string& name) {
  MemoContents contents;
  PositionMap positions{};
  try {
    ReadHeader(cursor);
    ReadCategories(cursor, name, contents, positions);
    ReadMemos(cursor, name, positions, contents.Memos);
  } catch (const CursorOverrun&) {
    throw EndsEarly(name);
  }
  return contents;
}

}  // namespace

const std::string& TPMemoPad::CategoryName(std::int32_t position) const {
  if (position < 0 || position >= CategoryCount()) throw ListIndexError(position);
  return category_list_[position];
}

std::string_view TPMemoPad::MemoTitle(std::int32_t position) const {
  if (position < 0 || position >= MemoCount()) throw ListIndexError(position);
  return memo_list_[position].Title();
}

const TPMemo& TPMemoPad::Memo(std::int32_t position) const {
  if (position < 0 || position >= MemoCount()) throw ListIndexError(position);
  return memo_list_[position].Memo;
}

void TPMemoPad::Clear() {
  if (archive_identity_.has_value() && !parked_.has_value()) {
    parked_ = MemoContents{std::move(category_list_),       std::move(memo_list_),
                           std::move(memo_database_texts_), std::move(category_slots_),
                           std::move(memo_extras_),         known_encoding_};
  }
  // Otherwise swapped with empty lists so that the memory goes back now, before a Load
  // needs its own (assigning {} would keep it).
  std::vector<std::string>().swap(category_list_);
  MemoItems().swap(memo_list_);
  std::vector<MemoExtras>().swap(memo_extras_);
  memo_database_texts_.reset();
  category_slots_.clear();
  known_encoding_.reset();
}

void TPMemoPad::Load() {
  FileToRead file(input_file_);
  if (archive_ != nullptr && archive_identity_ == file.Identity()) {
    // Unchanged since it was read (a conversion right after start-up): the lists parked by
    // Clear are what parsing it would give, and an archive's held bytes are the file's.
    if (parked_.has_value()) {
      memo_database_texts_ = std::move(parked_->Texts);
      category_list_ = std::move(parked_->Categories);
      category_slots_ = std::move(parked_->CategorySlots);
      memo_list_ = std::move(parked_->Memos);
      memo_extras_ = std::move(parked_->Extras);
      known_encoding_ = parked_->KnownEncoding;
      parked_.reset();
      return;
    }
    if (archive_as_read_) {
      Install(ParseArchive(ByteCursor(archive_->View()), input_file_), archive_, true);
      return;
    }
    // A memo database's held bytes may hold its texts rewritten: it is read again.
  }
  // Nothing views the bytes held once the lists are empty; they go before the new ones
  // come, rather than both being held at once.
  parked_.reset();
  if (memo_list_.empty()) {
    archive_.reset();
    archive_identity_.reset();
  }
  Parse(file.ReadAll(), input_file_);
  archive_identity_ = file.Identity();
}

void TPMemoPad::LoadFromBytes(std::string_view bytes, const std::string& name_for_messages) {
  ByteBuffer copy(bytes.size());
  if (!bytes.empty()) std::memcpy(copy.Data(), bytes.data(), bytes.size());
  parked_.reset();
  Parse(std::move(copy), name_for_messages);
  archive_identity_.reset();
}

void TPMemoPad::Parse(ByteBuffer bytes, const std::string& name_for_messages) {
  // Told by content: the handheld's memo database says so in its header, an archive by its
  // tag (a file cut inside the tag is an archive that ends early), J-Pilot's export by its
  // header line, the desktop software's exports (Windows and Mac) by their first row; every other
  // file is refused, named for what it is when that is known.
  const std::string_view view = bytes.View();
  const bool archive = view.size() < kMemoPadArchiveTag.size()
                           ? kMemoPadArchiveTag.starts_with(view)
                           : view.starts_with(kMemoPadArchiveTag);
  if (IsMemoDatabase(view)) {
    MemoContents contents = ParseMemoDatabase(bytes, name_for_messages);
    Install(std::move(contents), std::make_shared<const ByteBuffer>(std::move(bytes)), false);
  } else if (archive) {
    auto held = std::make_shared<const ByteBuffer>(std::move(bytes));
    Install(ParseArchive(ByteCursor(held->View()), name_for_messages), held, true);
  } else if (IsJPilotCsv(view)) {
    MemoContents contents = ParseJPilotCsv(view, name_for_messages);
    Install(std::move(contents), std::make_shared<const ByteBuffer>(std::move(bytes)), false);
    is_export_ = true;
  } else if (IsDesktopExport(view)) {
    MemoContents contents = ParseDesktopExport(view, name_for_messages);
    Install(std::move(contents), std::make_shared<const ByteBuffer>(std::move(bytes)), false);
    is_export_ = true;
  } else if (IsMacTabReturn(view)) {
    MemoContents contents = ParseMacTabReturn(view, name_for_messages);
    Install(std::move(contents), std::make_shared<const ByteBuffer>(std::move(bytes)), false);
    is_export_ = true;
  } else {
    throw RefuseFile(view, name_for_messages);
  }
}

void TPMemoPad::Install(MemoContents contents, std::shared_ptr<const ByteBuffer> bytes,
                        bool as_read) {
  category_list_ = std::move(contents.Categories);
  memo_list_ = std::move(contents.Memos);
  memo_extras_ = std::move(contents.Extras);
  archive_ = std::move(bytes);
  archive_as_read_ = as_read;
  is_export_ = false;
  memo_database_texts_ = std::move(contents.Texts);
  category_slots_ = std::move(contents.CategorySlots);
  known_encoding_ = contents.KnownEncoding;
}

void TPMemoPad::LoadContents(MemoContents contents) {
  parked_.reset();
  archive_identity_.reset();
  Install(std::move(contents), nullptr, false);
}

const TPMemo& TPMemoPad::CurrentMemo() const { return Memo(memo_index_); }

std::string_view TPMemoPad::MemoText() const { return UpToNul(CurrentMemo().Text); }
std::int32_t TPMemoPad::MemoCategory() const { return CurrentMemo().Category; }
bool TPMemoPad::MemoPrivate() const { return CurrentMemo().Private; }
bool TPMemoPad::MemoOmitted() const { return CurrentMemo().Omitted; }
std::int32_t TPMemoPad::MemoRecordId() const { return CurrentMemo().RecordId; }

}  // namespace scrivlet
