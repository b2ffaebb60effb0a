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

// What becomes of the control characters XML can't hold: U+FFFD in a title (counted), none
// in a file name, a blank in a tag.
enum class Controls { kReplaced, kDropped, kBlank };

// One character of a name, before the rules of its use.
struct NameCharacter {
  std::string_view Text;   // its UTF-8
  bool Control = false;    // a control character XML can't hold
  bool Malformed = false;  // a byte of UTF-8 text that is no character: U+FFFD
};

// The characters of the text: each byte one of the handheld's, or UTF-8's characters.
std::vector<NameCharacter> Characters(std::string_view text, bool utf8) {
  const std::array<XmlCharacter, 256>& xml = HandheldXmlTable();
  std::vector<NameCharacter> characters;
  characters.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t start = i;
    if (utf8 && b >= 0x80) {
      if (DecodeUtf8At(text, i)) {
        characters.push_back({text.substr(start, i - start)});
      } else {
        characters.push_back({"\uFFFD", false, true});
        ++i;
      }
      continue;
    }
    ++i;
    characters.push_back({xml[b].View(), xml[b].Replaced});
  }
  return characters;
}

// The text's characters, controls as `controls` says (tab, LF, CR and DEL a space always),
// commas made U+201A when asked, blanks trimmed, cut to `most` characters.
std::string CleanName(std::string_view text, bool utf8, Controls controls, bool no_commas,
                      std::size_t most, std::size_t& replaced) {
  // Most names are printable ASCII, which every step below leaves as it is but the
  // trimming: taken as they are, a character at a time only where that isn't so.
  const bool plain = std::all_of(text.begin(), text.end(), [no_commas](char b) {
    return b >= 0x20 && b < 0x7F && !(no_commas && b == ',');
  });
  if (plain) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    std::size_t end = std::min(text.size(), begin + most);
    while (end > begin && text[end - 1] == ' ') --end;
    return std::string(text.substr(begin, end - begin));
  }
  // As XML text holds each, but for the controls XML allows (tab, LF, CR, DEL), which are
  // blanks here, and commas. A dropped character counts for nothing: neither as a blank nor
  // towards `most`.
  std::vector<std::string_view> kept;
  for (const NameCharacter& c : Characters(text, utf8)) {
    if (c.Text == "\t" || c.Text == "\n" || c.Text == "\r" || c.Text == "\x7F") {
      kept.push_back(" ");
    } else if (no_commas && c.Text == ",") {
      kept.push_back("\u201A");
    } else if (c.Control && controls == Controls::kDropped) {
      continue;
    } else if (c.Control && controls == Controls::kBlank) {
      kept.push_back(" ");
    } else {
      if (controls == Controls::kReplaced) replaced += c.Control || c.Malformed;
      kept.push_back(c.Text);
    }
  }
  std::size_t begin = 0;
  while (begin < kept.size() && IsBlank(kept[begin])) ++begin;
  std::size_t end = std::min(kept.size(), begin + most);
  while (end > begin && IsBlank(kept[end - 1])) --end;
  std::string out;
  for (std::size_t i = begin; i < end; ++i) out += kept[i];
  return out;
}

}  // namespace

std::string NoteTitle(std::string_view title_bytes, std::size_t& replaced, bool utf8) {
  std::string title =
      CleanName(title_bytes, utf8, Controls::kReplaced, false, kMostTitleCharacters, replaced);
  return title.empty() ? "Untitled" : title;
}

std::string NameTitle(std::string_view title_bytes, bool utf8) {
  std::size_t ignored = 0;
  std::string title =
      CleanName(title_bytes, utf8, Controls::kDropped, false, kMostTitleCharacters, ignored);
  return title.empty() ? "Untitled" : title;
}

std::string TagName(std::string_view category_bytes, bool utf8) {
  std::size_t ignored = 0;
  return CleanName(category_bytes, utf8, Controls::kBlank, true, kMostTagCharacters, ignored);
}

std::string CategoryTag(std::int32_t position, std::string_view category_bytes, bool utf8) {
  return position == 0 ? std::string() : TagName(category_bytes, utf8);
}

bool SameTag(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

}  // namespace scrivlet
