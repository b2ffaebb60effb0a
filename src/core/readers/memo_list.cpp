// Memo titles.
#include "core/readers/memo_list.h"

#include <algorithm>

namespace scrivlet {
namespace {

constexpr std::size_t kTitleLimit = 50;

}  // namespace

std::size_t TitleLength(std::string_view text) {
  const std::size_t cr = text.find('\r');
  if (cr != std::string_view::npos && cr < kTitleLimit) return cr;
  return std::min(text.size(), kTitleLimit);
}

std::size_t TitleLengthUpToNul(std::string_view text) {
  const std::string_view head = text.substr(0, kTitleLimit);
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\r' || head[i] == '\0') return i;
  }
  return head.size();
}

std::string MakeTitle(std::string_view text) {
  return std::string(text.substr(0, TitleLength(text)));
}

}  // namespace scrivlet
