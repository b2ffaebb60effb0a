// Safe names, links and text for the Markdown folder.
#include "core/writers/markdown/markdown_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/platform/path_text.h"
#include "core/text/handheld_text.h"
#include "core/text/utf8.h"
#include "core/writers/markdown/markdown_text.h"

namespace scrivlet {
namespace {

// The characters of UTF-8 text; a malformed byte stands for itself (never happens with
// the program's own decoded text).
std::u32string CodePoints(std::string_view text) {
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

std::string Utf8(std::u32string_view characters) {
  std::string out;
  for (const char32_t c : characters) AppendUtf8(out, c);
  return out;
}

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

// The name as Windows compares names: the letters of the handheld's character set folded.
std::string Folded(std::string_view name) {
  std::u32string characters = CodePoints(name);
  for (char32_t& c : characters) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
    if (c == 0x160 || c == 0x17D || c == 0x152) c += 1;
    if (c == 0x178) c = 0xFF;
  }
  return Utf8(characters);
}

std::size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The first `most` characters that take at most `most_bytes` bytes in UTF-8, without blanks
// or dots left at the end.
std::u32string Cut(std::u32string characters, std::size_t most,
                   std::size_t most_bytes = kMostFileNameBytes) {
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

}  // namespace

std::string SafeFileName(std::string_view name, std::size_t most) {
  std::u32string characters;
  for (char32_t c : CodePoints(HoldableInPaths(name))) {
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
  characters = Cut(characters.substr(begin), most);
  if (characters.empty()) return "Untitled";
  // Windows takes a device name before any extension, and with blanks after it.
  std::size_t base_end = characters.find(U'.');
  if (base_end == std::u32string::npos) base_end = characters.size();
  std::size_t base_trimmed = base_end;
  while (base_trimmed > 0 && characters[base_trimmed - 1] == ' ') --base_trimmed;
  if (IsDeviceName(std::u32string_view(characters).substr(0, base_trimmed))) {
    characters.insert(base_trimmed, 1, U'_');
    characters = Cut(characters, most);
  }
  return Utf8(characters);
}

void UniqueNames::Reserve(std::string_view name) { Add(name); }

std::string UniqueNames::Take(std::string_view name, std::string_view extension) {
  const std::u32string characters = CodePoints(name);
  const std::size_t room = kMostFileNameCharacters - extension.size();
  const std::size_t room_bytes = kMostFileNameBytes - extension.size();
  const auto candidate = [&](std::size_t n) {
    const std::string suffix = n == 1 ? "" : " " + std::to_string(n);
    std::string cut =
        Utf8(Cut(characters, room - suffix.size(), room_bytes - suffix.size())) + suffix;
    // Cutting a device name's "_" away would make it one again.
    std::string safe = SafeFileName(cut, room);
    safe += extension;
    return safe;
  };
  std::string chosen = candidate(1);
  if (Add(chosen)) return chosen;
  // Names are only ever added, so every number below the one this name had last is taken
  // still.
  std::string key = std::string(extension) + '\0';
  key += name;
  std::size_t& next = next_number_.try_emplace(std::move(key), 2).first->second;
  for (;; ++next) {
    chosen = candidate(next);
    if (Add(chosen)) {
      ++next;
      return chosen;
    }
  }
}

bool UniqueNames::Add(std::string_view name) { return taken_.insert(Folded(name)).second; }

std::string PercentEncoded(std::string_view path) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
        b == '.' || b == '_' || b == '~' || b == '/') {
      out += c;
    } else {
      out += '%';
      out += kDigits[b >> 4];
      out += kDigits[b & 0x0F];
    }
  }
  return out;
}

std::string EscapedInline(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (AlwaysEscapedInMarkdown(static_cast<unsigned char>(c))) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace scrivlet
