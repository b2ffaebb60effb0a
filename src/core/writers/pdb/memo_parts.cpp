// Splitting a memo too long for the handheld.
#include "core/writers/pdb/memo_parts.h"

namespace scrivlet {
namespace {

constexpr std::size_t kLongestPart = kHandheldMemoLimit - 1;
// As the page's title: the first line when it lies within the first 50 bytes.
constexpr std::size_t kLongestHeading = 50;

std::string_view Heading(std::string_view text, TextEncoding e) {
  const std::size_t line_end = text.find('\n');
  if (line_end < kLongestHeading) return text.substr(0, line_end);
  return text.substr(0, WholeCharacterPrefix(text, kLongestHeading, e));
}

}  // namespace

std::vector<std::string> MemoParts(std::string_view text, TextEncoding e) {
  std::vector<std::string> parts;
  if (text.size() <= kLongestPart) {
    parts.emplace_back(text);
    return parts;
  }
  const std::string_view heading = Heading(text, e);
  std::string_view rest = text;
  while (!rest.empty()) {
    std::string part;
    if (!parts.empty()) {
      part.append(heading).append(" (").append(std::to_string(parts.size() + 1)).append(")\n");
    }
    const std::size_t room = kLongestPart - part.size();
    if (rest.size() <= room) {
      part.append(rest);
      parts.push_back(std::move(part));
      break;
    }
    // A break right at the limit still ends a part of `room` bytes: it is dropped.
    std::size_t end = rest.substr(0, room + 1).rfind('\n');
    std::size_t next = end + 1;
    if (end == std::string_view::npos || end == 0) {
      const std::size_t blank = rest.substr(0, room).rfind(' ');
      if (blank == std::string_view::npos || blank == 0) {
        end = WholeCharacterPrefix(rest, room, e);
        if (end == 0) end = room;  // not one whole character: the bytes as they come
      } else {
        end = blank + 1;
      }
      next = end;
    }
    part.append(rest.substr(0, end));
    parts.push_back(std::move(part));
    rest.remove_prefix(next);
  }
  return parts;
}

}  // namespace scrivlet
