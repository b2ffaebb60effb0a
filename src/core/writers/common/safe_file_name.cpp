// File names made safe on Windows and Linux, for every writer that names files.
#include "core/writers/common/safe_file_name.h"

#include <cstdint>
#include <optional>

#include "core/platform/path_text.h"
#include "core/text/utf8.h"

namespace scrivlet {

std::u32string NameCharacters(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::optional<char32_t> c = DecodeUtf8At(text, i)) {
      out += *c;
    } else {
      out += static_cast<std::uint8_t>(text[i++]);
    }
  }
  return out;
}

std::string NameUtf8(std::u32string_view characters) {
  std::string out;
  for (const char32_t c : characters) AppendUtf8(out, c);
  return out;
}

namespace {

bool IsBlankOrDot(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x2007 || c == '.'; }

bool IsDeviceName(std::u32string_view base) {
  std::string upper;
  for (const char32_t c : base) {
    if (c >= 0x80) return false;
    upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

std::size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

}  // namespace

std::u32string CutName(std::u32string characters, std::size_t most, std::size_t most_bytes) {
  if (characters.size() > most) characters.resize(most);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    bytes += Utf8Length(characters[i]);
    if (bytes > most_bytes) {
      characters.resize(i);
      break;
    }
  }
  while (!characters.empty() && IsBlankOrDot(characters.back())) characters.pop_back();
  return characters;
}

std::string SafeFileName(std::string_view name, std::size_t most) {
  std::u32string characters;
  for (char32_t c : NameCharacters(HoldableInPaths(name))) {
    if (c < 0x20 || c == 0x7F) continue;
    switch (c) {
      case '\\':
      case '/':
      case ':':
      case '*':
      case '?':
      case '"':
      case '<':
      case '>':
      case '|':
        c = '_';
        break;
      default:
        break;
    }
    characters += c;
  }
  std::size_t begin = 0;
  while (begin < characters.size() && IsBlankOrDot(characters[begin])) ++begin;
  characters = CutName(characters.substr(begin), most, kMostFileNameBytes);
  if (characters.empty()) return "Untitled";
  // Windows takes a device name before any extension, and with blanks after it.
  std::size_t base_end = characters.find(U'.');
  if (base_end == std::u32string::npos) base_end = characters.size();
  std::size_t base_trimmed = base_end;
  while (base_trimmed > 0 && characters[base_trimmed - 1] == ' ') --base_trimmed;
  if (IsDeviceName(std::u32string_view(characters).substr(0, base_trimmed))) {
    characters.insert(base_trimmed, 1, U'_');
    characters = CutName(characters, most, kMostFileNameBytes);
  }
  return NameUtf8(characters);
}

}  // namespace scrivlet
