// Safe names, links and text for the Markdown folder.
#include "core/writers/markdown_names.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "core/platform/path_text.h"
#include "core/text/handheld_text.h"

namespace scrivlet {
namespace {

constexpr std::string_view kNbsp = "\u00A0";

// The characters of UTF-8 text; a malformed byte stands for itself (never happens with
// the program's own decoded text).
std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                                                 : 4;
    if (i + length > text.size() || !IsUtf8(text.substr(i, length))) length = 1;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (text[i + k] & 0x3F);
    out += c;
    i += length;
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

// The first `most` characters, without blanks or dots left at the end.
std::u32string Cut(std::u32string characters, std::size_t most) {
  if (characters.size() > most) characters.resize(most);
  while (!characters.empty() && IsBlankOrDot(characters.back())) characters.pop_back();
  return characters;
}

// Characters escaped wherever they stand: each can start inline syntax (emphasis, code,
// links, raw HTML, entities, strike-through, tables, math, tags in some apps).
bool AlwaysEscaped(unsigned char c) {
  switch (c) {
    case '\\':
    case '`':
    case '*':
    case '_':
    case '[':
    case ']':
    case '<':
    case '>':
    case '&':
    case '#':
    case '~':
    case '|':
    case '$':
      return true;
    default:
      return false;
  }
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

void UniqueNames::Expect(std::size_t count, std::size_t bytes) {
  names_.reserve(names_.size() + bytes);
  starts_.reserve(starts_.size() + count);
  hashes_.reserve(hashes_.size() + count);
  std::size_t slots = slots_.empty() ? 16 : slots_.size();
  while ((Count() + count) * 5 > slots * 4) slots *= 2;
  while (slots_.size() < slots) Grow();
}

void UniqueNames::Reserve(std::string_view name) { Add(name); }

std::string UniqueNames::Take(std::string_view name, std::string_view extension) {
  const std::u32string characters = CodePoints(name);
  const std::size_t room = kMostFileNameCharacters - extension.size();
  for (std::size_t n = 1;; ++n) {
    const std::string suffix = n == 1 ? "" : " " + std::to_string(n);
    std::string candidate = Utf8(Cut(characters, room - suffix.size())) + suffix;
    // Cutting a device name's "_" away would make it one again.
    candidate = SafeFileName(candidate, room);
    candidate += extension;
    if (Add(candidate)) return candidate;
  }
}

std::string_view UniqueNames::Name(std::size_t number) const {
  const std::size_t end = number + 1 < starts_.size() ? starts_[number + 1] : names_.size();
  return std::string_view(names_).substr(starts_[number], end - starts_[number]);
}

bool UniqueNames::Add(std::string_view name) {
  const std::string folded = Folded(name);
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : folded) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  if (sealed_) throw std::logic_error("UniqueNames: a name taken after Seal");
  // Linear probing stays short up to four fifths full.
  if ((Count() + 1) * 5 > slots_.size() * 4) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    if (slots_[i] == 0) {
      slots_[i] = static_cast<std::uint32_t>(Count() + 1);
      starts_.push_back(static_cast<std::uint32_t>(names_.size()));
      hashes_.push_back(hash);
      names_ += name;
      return true;
    }
    const std::uint32_t other = slots_[i] - 1;
    if (hashes_[other] == hash && Folded(Name(other)) == folded) return false;
  }
}

void UniqueNames::Seal() {
  sealed_ = true;
  slots_ = {};
  hashes_ = {};
  names_.shrink_to_fit();
}

void UniqueNames::Grow() {
  std::vector<std::uint32_t> slots(slots_.empty() ? 16 : 2 * slots_.size(), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t number = 0; number < hashes_.size(); ++number) {
    std::size_t i = hashes_[number] & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<std::uint32_t>(number + 1);
  }
  slots_ = std::move(slots);
}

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
    if (AlwaysEscaped(static_cast<unsigned char>(c))) out += '\\';
    out += c;
  }
  return out;
}

std::string MarkdownText(std::string_view text, std::size_t& replaced) {
  const std::array<std::string_view, 256>& utf8 = HandheldUtf8Table();
  // Trailing empty lines show nothing, and a hard break can't end a paragraph.
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  text = text.substr(0, end);
  if (text.empty()) return "";

  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::size_t line_start = 0;
  while (line_start <= text.size()) {
    std::size_t line_end = line_start;
    while (line_end < text.size() && text[line_end] != '\r' && text[line_end] != '\n') ++line_end;
    const std::string_view line = text.substr(line_start, line_end - line_start);
    if (line.empty()) out += kNbsp;
    // Block syntax can start only at the line's first character: every other blank run
    // starts with a fixed blank, which no block marker follows.
    std::size_t digits = 0;
    while (digits < line.size() && digits < 10 && line[digits] >= '0' && line[digits] <= '9') {
      ++digits;
    }
    bool after_blank = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto b = static_cast<unsigned char>(line[i]);
      if (b == ' ') {
        if (after_blank) {
          out += kNbsp;
        } else {
          out += ' ';
        }
        after_blank = true;
        continue;
      }
      if (b == '\t') {
        for (int k = 0; k < 10; ++k) out += kNbsp;
        after_blank = false;
        continue;
      }
      const bool block_marker =
          (i == 0 && (b == '-' || b == '+' || b == '=')) ||
          (i == digits && digits > 0 && digits < 10 && (b == '.' || b == ')'));
      if (AlwaysEscaped(b) || block_marker) out += '\\';
      if (ForbiddenInXml(HandheldCharacter(b))) {
        out += "\uFFFD";
        ++replaced;
      } else {
        out += utf8[b];
      }
      after_blank = false;
    }
    if (line_end >= text.size()) break;
    out += "\\\n";
    line_start =
        line_end +
        (text[line_end] == '\r' && line_end + 1 < text.size() && text[line_end + 1] == '\n' ? 2
                                                                                            : 1);
  }
  if (!out.empty()) out += '\n';
  return out;
}

}  // namespace scrivlet
