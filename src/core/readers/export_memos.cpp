// An export's memos and categories in the archive reader's terms.
#include "core/readers/export_memos.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/readers/category_sort.h"
#include "core/text/handheld_text.h"
#include "core/text/utf8.h"

namespace scrivlet {
namespace {

// The handheld's byte for each character of its set above ASCII.
const std::unordered_map<char32_t, unsigned char>& HandheldBytes() {
  static const auto* const bytes = [] {
    auto* map = new std::unordered_map<char32_t, unsigned char>;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const char32_t c = HandheldCharacter(static_cast<unsigned char>(b));
      if (c != U'\uFFFD') map->emplace(c, static_cast<unsigned char>(b));
    }
    return map;
  }();
  return *bytes;
}

// One memo database holds 16 category indexes; positions past them have none.
constexpr std::size_t kHighestIndex = 15;

}  // namespace

std::optional<unsigned char> HandheldByteFor(char32_t c) {
  const auto found = HandheldBytes().find(c);
  if (found == HandheldBytes().end()) return std::nullopt;
  return found->second;
}

std::string NoPlaceInHandheldSet(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return std::string(text) + " has no place in the handheld's character set";
}

std::optional<char32_t> AppendHandheldText(std::string& out, std::string_view text,
                                           bool from_utf8) {
  const std::size_t start = out.size();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      pos += c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
      continue;
    }
    if (!from_utf8 || static_cast<unsigned char>(c) < 0x80) {
      out += c;
      ++pos;
      continue;
    }
    const std::optional<char32_t> character = DecodeUtf8At(text, pos);
    const std::optional<unsigned char> byte =
        character ? HandheldByteFor(*character) : std::nullopt;
    if (!byte) {
      out.resize(start);
      return character.value_or(U'\uFFFD');
    }
    out += static_cast<char>(*byte);
  }
  return std::nullopt;
}

void ExportMemos::Add(std::string_view category, bool is_private, std::string_view text,
                      MemoExtras extras) {
  std::size_t position = 0;
  if (!category.empty() && category != names_.front()) {
    const auto found = std::find(names_.begin() + 1, names_.end(), category);
    position = static_cast<std::size_t>(found - names_.begin());
    if (found == names_.end()) names_.emplace_back(category);
  }
  entries_.push_back({position, is_private, texts_.size(), text.size()});
  texts_.append(text);
  any_extras_ = any_extras_ || extras != MemoExtras{};
  extras_.push_back(std::move(extras));
}

MemoContents ExportMemos::Finish() {
  MemoContents contents;
  contents.Categories = std::move(names_);
  std::vector<std::int8_t> slots(contents.Categories.size(), kNoCategorySlot);
  for (std::size_t p = 0; p < slots.size() && p <= kHighestIndex; ++p) {
    slots[p] = static_cast<std::int8_t>(p);
  }
  const std::vector<std::int32_t> new_position = SortCategoryList(contents.Categories);
  contents.CategorySlots = SortedSlots(slots, new_position);

  auto held = std::make_shared<ByteBuffer>(texts_.size());
  if (!texts_.empty()) std::memcpy(held->Data(), texts_.data(), texts_.size());
  const std::string_view all = held->View();
  contents.Memos.reserve(entries_.size());
  std::int32_t record_id = 0;
  for (const Entry& entry : entries_) {
    MemoListItem& item = contents.Memos.emplace_back();
    item.Memo.Category = new_position[entry.category];
    item.Memo.Private = entry.is_private;
    item.Memo.Text = all.substr(entry.start, entry.size);
    item.Memo.RecordId = ++record_id;
    item.TitleLength = TitleLengthUpToNul(item.Memo.Text);
  }
  contents.Texts = std::move(held);
  if (any_extras_) contents.Extras = std::move(extras_);
  return contents;
}

}  // namespace scrivlet
