// What both memo readers (the archive and the handheld's memo database) give: the memos,
// their titles and the sorted category names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/platform/byte_buffer.h"
#include "core/text/text_encoding.h"

namespace scrivlet {

// A view of bytes the reader holds, as a string_view sees them, kept in 12 bytes rather
// than 16 in a 64-bit build (a memo's text is never near 4 GiB: the formats give it 16 bits
// of length). A large archive holds hundreds of thousands of memos, and the list of them
// is, after the file's own bytes, most of what a run holds.
class [[gnu::packed]] MemoBytes {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  constexpr MemoBytes() = default;
  // From whatever a string_view is made of, and back, as freely as a string_view. Raises
  // std::length_error for 4 GiB or more.
  template <typename Bytes>
  requires std::is_convertible_v<const Bytes&, std::string_view> MemoBytes(const Bytes& bytes)
      : MemoBytes(std::string_view(bytes), 0) {}

  operator std::string_view() const { return {data_, size_}; }
  std::string_view View() const { return {data_, size_}; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  char operator[](std::size_t i) const { return data_[i]; }
  std::string_view substr(std::size_t pos, std::size_t count = npos) const {
    return View().substr(pos, count);
  }
  std::size_t find(char c, std::size_t pos = 0) const { return View().find(c, pos); }

  // Compares the bytes, with anything a string_view can be made of.
  friend bool operator==(const MemoBytes& a, std::string_view b) { return a.View() == b; }

 private:
  MemoBytes(std::string_view bytes, int) : data_(bytes.data()), size_(CheckedSize(bytes.size())) {}
  static std::uint32_t CheckedSize(std::size_t size) {
    if (size > UINT32_MAX) throw std::length_error("memo text of 4 GiB or more");
    return static_cast<std::uint32_t>(size);
  }

  const char* data_ = nullptr;
  std::uint32_t size_ = 0;
};

// One memo. Text views bytes the reader holds (one buffer for every memo, not a copy each):
// it stays valid while the reader that made it, or a copy of that reader, holds them, that
// is until its next Clear or Load. 24 bytes in a 64-bit build.
struct TPMemo {
  std::int32_t Category = 0;  // position in CategoryList; 0 is "Unfiled"
  bool Private = false;       // the file marks the memo private
  bool Omitted = false;       // deleted or archived: no output shows it
  MemoBytes Text;             // every stored byte of the text, NULs included
  std::int32_t RecordId = 0;  // the record id the handheld gave it

  friend bool operator==(const TPMemo&, const TPMemo&) = default;
};

// One item of MemoList. The title is always a prefix of the memo's text, at most 50 bytes of
// the handheld's (at most 150 once decoded to UTF-8), so only its length is kept. 28 bytes
// in a 64-bit build.
struct MemoListItem {
  TPMemo Memo;
  std::uint8_t TitleLength = 0;

  std::string_view Title() const { return Memo.Text.substr(0, TitleLength); }

  friend bool operator==(const MemoListItem&, const MemoListItem&) = default;
};

// The memo list: an item per memo.
using MemoItems = std::vector<MemoListItem>;

// What an export tells of a memo beyond what the archive holds: the Mac desktop software's
// modification date and second category. Kept apart from TPMemo, which every memo of a large
// archive pays for.
struct MemoExtras {
  // Seconds since 1970-01-01 UTC; a date given without a time is that day at 12:00.
  std::optional<std::int64_t> Modified;
  // The second category's name in the handheld's bytes; empty for none.
  std::string SecondCategory;

  friend bool operator==(const MemoExtras&, const MemoExtras&) = default;
};

// What a reader parsed from one file.
struct MemoContents {
  // "Unfiled", then the file's categories in CompareText order.
  std::vector<std::string> Categories;
  // In file order.
  MemoItems Memos;
  // Texts the reader made (a memo database's, with its line breaks made CR LF) for the memos
  // that need them to view; the others view the file's own bytes. Null when none does.
  std::shared_ptr<const ByteBuffer> Texts;
  // By category position: the category index the file gave the category (0 for "Unfiled"),
  // or kNoCategorySlot for one whose index a later category of the file took. What a memo
  // database written from these memos keeps.
  std::vector<std::int8_t> CategorySlots;
  // By memo, parallel to Memos; empty when the file tells nothing more (an archive, a memo
  // database).
  std::vector<MemoExtras> Extras;
  // The set the texts and names are in when the file says so (kUtf8: an export whose text
  // is already Unicode); none for the handheld's bytes, whose set a run decides.
  std::optional<TextEncoding> KnownEncoding;
};

inline constexpr std::int8_t kNoCategorySlot = -1;

// Reorders the slots taken before a category sort as the sort moved the names.
inline std::vector<std::int8_t> SortedSlots(const std::vector<std::int8_t>& file_slots,
                                            const std::vector<std::int32_t>& new_position) {
  std::vector<std::int8_t> sorted(file_slots.size());
  for (std::size_t p = 0; p < file_slots.size(); ++p) {
    sorted[static_cast<std::size_t>(new_position[p])] = file_slots[p];
  }
  return sorted;
}

// The memo's text as every output shows it: up to its first NUL.
inline std::string_view VisibleText(const TPMemo& memo) {
  return memo.Text.substr(0, memo.Text.find('\0'));
}

// A memo's title: the bytes before the first carriage return when it lies within the first
// 50 bytes, else the first 50 bytes (or the whole text when shorter).
std::string MakeTitle(std::string_view text);
// The length of that title: 50 at most.
std::uint8_t TitleLength(std::string_view text);
// The same for the text up to its first NUL, looking at no more than the title's bytes.
std::uint8_t TitleLengthUpToNul(std::string_view text);
// A title's length made to end at a whole character of the set: a character that the byte
// limit cut is left out whole.
std::uint8_t WholeTitleLength(std::string_view text, std::uint8_t title_length, TextEncoding e);

}  // namespace scrivlet
