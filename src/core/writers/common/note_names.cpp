// Titles, tags and image names for the exports.
#include "core/writers/common/note_names.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/text/ascii_case.h"
#include "core/text/handheld_text.h"

namespace scrivlet {
namespace {

constexpr std::size_t kMostTitleCharacters = 255;
constexpr std::size_t kMostTagCharacters = 100;

bool IsBlank(std::string_view character) {
  return character == " " || character == "\u00A0" || character == "\u2007";
}

// What becomes of the control characters XML can't hold: U+FFFD in a title (counted), none
// in a file name, a blank in a tag.
enum class Controls { kReplaced, kDropped, kBlank };

// The text's characters, controls as `controls` says (tab, LF, CR and DEL a space always),
// commas made U+201A when asked, blanks trimmed, cut to `most` characters.
std::string CleanName(std::string_view bytes, Controls controls, bool no_commas, std::size_t most,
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
  const auto character = [&xml, controls, no_commas](char b) -> std::string_view {
    if (b == '\t' || b == '\n' || b == '\r' || b == 0x7F) return " ";
    if (no_commas && b == ',') return "\u201A";
    const XmlCharacter& decoded = xml[static_cast<unsigned char>(b)];
    if (decoded.Replaced && controls == Controls::kDropped) return "";
    if (decoded.Replaced && controls == Controls::kBlank) return " ";
    return decoded.View();
  };
  if (controls == Controls::kReplaced) {
    for (const char b : bytes) replaced += xml[static_cast<unsigned char>(b)].Replaced;
  }
  // Dropped characters count for nothing: neither as blanks nor towards `most`.
  const auto skipped = [&](char b) {
    const std::string_view c = character(b);
    return c.empty() || IsBlank(c);
  };
  std::size_t begin = 0;
  while (begin < bytes.size() && skipped(bytes[begin])) ++begin;
  std::size_t end = begin;
  for (std::size_t taken = 0; end < bytes.size() && taken < most; ++end) {
    taken += character(bytes[end]).empty() ? 0 : 1;
  }
  while (end > begin && skipped(bytes[end - 1])) --end;
  std::string out;
  for (std::size_t i = begin; i < end; ++i) out += character(bytes[i]);
  return out;
}

}  // namespace

std::string NoteTitle(std::string_view title_bytes, std::size_t& replaced) {
  std::string title =
      CleanName(title_bytes, Controls::kReplaced, false, kMostTitleCharacters, replaced);
  return title.empty() ? "Untitled" : title;
}

std::string NameTitle(std::string_view title_bytes) {
  std::size_t ignored = 0;
  std::string title =
      CleanName(title_bytes, Controls::kDropped, false, kMostTitleCharacters, ignored);
  return title.empty() ? "Untitled" : title;
}

std::string TagName(std::string_view category_bytes) {
  std::size_t ignored = 0;
  return CleanName(category_bytes, Controls::kBlank, true, kMostTagCharacters, ignored);
}

std::string CategoryTag(std::int32_t position, std::string_view category_bytes) {
  return position == 0 ? std::string() : TagName(category_bytes);
}

bool SameTag(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

}  // namespace scrivlet
