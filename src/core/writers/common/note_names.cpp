// Titles, tags and image names for the exports.
#include "core/writers/common/note_names.h"

#include <algorithm>

#include "core/text/ascii_case.h"
#include "core/text/handheld_text.h"

namespace scrivlet {
namespace {

constexpr std::size_t kMostTitleCharacters = 255;
constexpr std::size_t kMostTagCharacters = 100;

bool IsBlank(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x2007; }

// The text's characters, controls made U+FFFD or a space, commas made U+201A when asked,
// blanks trimmed, cut to `most` characters.
std::string CleanName(std::string_view bytes, bool no_commas, std::size_t most,
                      std::size_t& replaced) {
  // Most names are printable ASCII, which every step below leaves as it is but the
  // trimming: taken as they are, a character at a time only where that isn't so.
  const bool plain = std::all_of(bytes.begin(), bytes.end(), [no_commas](char b) {
    return b >= 0x20 && b < 0x7F && !(no_commas && b == ',');
  });
  if (plain) {
    std::size_t begin = 0;
    while (begin < bytes.size() && bytes[begin] == ' ') ++begin;
    std::size_t end = std::min(bytes.size(), begin + most);
    while (end > begin && bytes[end - 1] == ' ') --end;
    return std::string(bytes.substr(begin, end - begin));
  }
  std::u32string characters;
  characters.reserve(bytes.size());
  for (const char b : bytes) {
    char32_t c = HandheldCharacter(static_cast<unsigned char>(b));
    if (ForbiddenInXml(c)) {
      c = 0xFFFD;
      ++replaced;
    } else if (c < 0x20 || c == 0x7F) {
      c = ' ';
    } else if (no_commas && c == ',') {
      c = 0x201A;
    }
    characters += c;
  }
  std::size_t begin = 0;
  while (begin < characters.size() && IsBlank(characters[begin])) ++begin;
  std::size_t end = std::min(characters.size(), begin + most);
  while (end > begin && IsBlank(characters[end - 1])) --end;
  std::string out;
  for (std::size_t i = begin; i < end; ++i) AppendUtf8(out, characters[i]);
  return out;
}

}  // namespace

std::string NoteTitle(std::string_view title_bytes, std::size_t& replaced) {
  std::string title = CleanName(title_bytes, false, kMostTitleCharacters, replaced);
  return title.empty() ? "Untitled" : title;
}

std::string TagName(std::string_view category_bytes, std::size_t& replaced) {
  return CleanName(category_bytes, true, kMostTagCharacters, replaced);
}

bool SameTag(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

}  // namespace scrivlet
