// Memo titles.
#include "core/readers/memo_list.h"

#include <algorithm>

namespace scrivlet {
namespace {

constexpr std::size_t kTitleLimit = 50;
static_assert(kTitleLimit <= UINT8_MAX, "a title's length is kept in a byte");

// What the memo list costs a memo in a 64-bit build; the reader keeps one for every memo in
// the file.
static_assert(sizeof(void*) != 8 || sizeof(TPMemo) == 24);
static_assert(sizeof(void*) != 8 || sizeof(MemoListItem) == 28);

}  // namespace

std::uint8_t TitleLength(std::string_view text) {
  const std::size_t cr = text.find('\r');
  if (cr != std::string_view::npos && cr < kTitleLimit) return static_cast<std::uint8_t>(cr);
  return static_cast<std::uint8_t>(std::min(text.size(), kTitleLimit));
}

std::uint8_t TitleLengthUpToNul(std::string_view text) {
  const std::string_view head = text.substr(0, kTitleLimit);
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\r' || head[i] == '\0') return static_cast<std::uint8_t>(i);
  }
  return static_cast<std::uint8_t>(head.size());
}

std::uint8_t WholeTitleLength(std::string_view text, std::uint8_t title_length, TextEncoding e) {
  // Only the byte limit can cut a character: no set's trail byte is a CR or a NUL.
  if (title_length < kTitleLimit) return title_length;
  return static_cast<std::uint8_t>(WholeCharacterPrefix(text, title_length, e));
}

std::string MakeTitle(std::string_view text) {
  return std::string(text.substr(0, TitleLength(text)));
}

}  // namespace scrivlet
