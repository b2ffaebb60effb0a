// Titles, tags and image names for the exports.
#include "core/writers/common/note_names.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/text/ascii_case.h"
#include "core/text/handheld_text.h"
#include "core/text/utf8.h"

namespace scrivlet {
namespace {

constexpr std::size_t kMostTitleCharacters = 255;
constexpr std::size_t kMostTagCharacters = 100;

bool IsBlank(std::string_view character) {
  return character == " " || character == "\u00A0" || character == "\u2007";
}

// The characters of UTF-8 text as CleanName takes them: the controls as the handheld's,
// those XML forbids counted, a malformed byte U+FFFD (counted too).
std::vector<std::string_view> Utf8Characters(std::string_view text, bool no_commas,
                                             std::size_t& replaced) {
  const std::array<XmlCharacter, 256>& xml = HandheldXmlTable();
  std::vector<std::string_view> characters;
  characters.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t start = i;
    if (b >= 0x80) {
      if (DecodeUtf8At(text, i)) {
        characters.push_back(text.substr(start, i - start));
      } else {
        characters.push_back("\uFFFD");
        ++replaced;
        ++i;
      }
      continue;
    }
    ++i;
    if (b == '\t' || b == '\n' || b == '\r' || b == 0x7F) {
      characters.push_back(" ");
    } else if (no_commas && b == ',') {
      characters.push_back("\u201A");
    } else if (b < 0x20) {
      characters.push_back(xml[b].View());
      replaced += xml[b].Replaced;
    } else {
      characters.push_back(text.substr(start, 1));
    }
  }
  return characters;
}

std::string CleanUtf8Name(std::string_view text, bool no_commas, std::size_t most,
                          std::size_t& replaced) {
  const std::vector<std::string_view> characters = Utf8Characters(text, no_commas, replaced);
  std::size_t begin = 0;
  while (begin < characters.size() && IsBlank(characters[begin])) ++begin;
  std::size_t end = std::min(characters.size(), begin + most);
  while (end > begin && IsBlank(characters[end - 1])) --end;
  std::string out;
  for (std::size_t i = begin; i < end; ++i) out += characters[i];
  return out;
}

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
  // Each byte is one character: as XML text holds it, but for the controls XML allows (tab,
  // LF, CR, DEL), which are blanks here, and commas.
  const std::array<XmlCharacter, 256>& xml = HandheldXmlTable();
  const auto character = [&xml, no_commas](char b) -> std::string_view {
    if (b == '\t' || b == '\n' || b == '\r' || b == 0x7F) return " ";
    if (no_commas && b == ',') return "\u201A";
    return xml[static_cast<unsigned char>(b)].View();
  };
  for (const char b : bytes) replaced += xml[static_cast<unsigned char>(b)].Replaced;
  std::size_t begin = 0;
  while (begin < bytes.size() && IsBlank(character(bytes[begin]))) ++begin;
  std::size_t end = std::min(bytes.size(), begin + most);
  while (end > begin && IsBlank(character(bytes[end - 1]))) --end;
  std::string out;
  for (std::size_t i = begin; i < end; ++i) out += character(bytes[i]);
  return out;
}

}  // namespace

std::string NoteTitle(std::string_view title_bytes, std::size_t& replaced, bool utf8) {
  std::string title = utf8 ? CleanUtf8Name(title_bytes, false, kMostTitleCharacters, replaced)
                           : CleanName(title_bytes, false, kMostTitleCharacters, replaced);
  return title.empty() ? "Untitled" : title;
}

std::string TagName(std::string_view category_bytes, std::size_t& replaced, bool utf8) {
  return utf8 ? CleanUtf8Name(category_bytes, true, kMostTagCharacters, replaced)
              : CleanName(category_bytes, true, kMostTagCharacters, replaced);
}

bool SameTag(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

}  // namespace scrivlet
