// Safe names, links and text for the Markdown folder.
#include "core/writers/markdown/markdown_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "core/platform/path_text.h"
#include "core/text/handheld_text.h"
#include "core/writers/markdown/markdown_text.h"

namespace scrivlet {
namespace {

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

namespace {

std::uint32_t FoldedHash(std::string_view folded) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : folded) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

void UniqueNames::Expect(std::size_t count, std::size_t bytes) {
  names_.reserve(names_.size() + bytes);
  refs_.reserve(Count() + count);
  from_source_.reserve(Count() + count);
  expected_ = Count() + count;
}

void UniqueNames::Reserve(std::string_view name) { Add(name, std::nullopt); }

std::string UniqueNames::Take(std::string_view name, std::string_view extension,
                              std::optional<std::uint32_t> source) {
  const std::u32string characters = CodePoints(name);
  const std::size_t room = kMostFileNameCharacters - extension.size();
  const std::size_t room_bytes = kMostFileNameBytes - extension.size();
  for (std::size_t n = 1;; ++n) {
    const std::string suffix = n == 1 ? "" : " " + std::to_string(n);
    std::string candidate =
        Utf8(Cut(characters, room - suffix.size(), room_bytes - suffix.size())) + suffix;
    // Cutting a device name's "_" away would make it one again.
    candidate = SafeFileName(candidate, room);
    candidate += extension;
    std::optional<std::uint32_t> kept_as;
    // Every name kept as a source's text has the same extension, held once.
    if (source && source_text_ && (!any_from_source_ || source_extension_ == extension)) {
      const std::string_view text = source_text_(*source);
      if (candidate.size() == text.size() + extension.size() && candidate.starts_with(text) &&
          candidate.ends_with(extension)) {
        kept_as = source;
      }
    }
    if (Add(candidate, kept_as)) {
      if (kept_as) {
        source_extension_ = extension;
        any_from_source_ = true;
      }
      return candidate;
    }
  }
}

std::pair<std::string_view, std::string_view> UniqueNames::PartsOf(std::uint32_t ref) const {
  if ((ref & kFromSource) != 0) return {source_text_(ref & ~kFromSource), source_extension_};
  return {std::string_view(names_.data() + ref), {}};
}

std::pair<std::string_view, std::string_view> UniqueNames::Parts(std::size_t number) const {
  if (sealed_) throw std::logic_error("UniqueNames: a name looked up by number after Seal");
  return PartsOf(refs_[number]);
}

std::pair<std::string_view, std::string_view> UniqueNames::SortedParts(std::size_t i) const {
  if (!sealed_) throw std::logic_error("UniqueNames: names in order before Seal");
  return PartsOf(refs_[i]);
}

std::string UniqueNames::InOrder::Next(std::optional<std::uint32_t> source) {
  const std::size_t number = number_++;
  if (names_.from_source_[number]) {
    std::string name(names_.source_text_(source.value()));
    return name += names_.source_extension_;
  }
  std::string name(names_.names_.data() + copied_at_);
  copied_at_ += name.size() + 1;
  return name;
}

std::string UniqueNames::Name(std::size_t number) const {
  const auto [first, second] = Parts(number);
  std::string name(first);
  name += second;
  return name;
}

bool UniqueNames::Add(std::string_view name, std::optional<std::uint32_t> source) {
  if (sealed_) throw std::logic_error("UniqueNames: a name taken after Seal");
  // Linear probing stays short up to four fifths full. The table is made at the first name,
  // so that tables filled one after another can each take the memory the one before gave
  // back.
  if (slots_.empty()) {
    std::size_t slots = 16;
    while (std::max(expected_, Count() + 1) * 5 > slots * 4) slots *= 2;
    Grow(slots);
  } else if ((Count() + 1) * 5 > slots_.size() * 4) {
    Grow(2 * slots_.size());
  }
  const std::string folded = Folded(name);
  const std::uint32_t hash = FoldedHash(folded);
  const auto tag = static_cast<std::uint8_t>(hash);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = (hash >> 8) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == 0) {
      slots_[i] = static_cast<std::uint32_t>(Count() + 1);
      tags_[i] = tag;
      from_source_.push_back(source.has_value());
      if (source) {
        refs_.push_back(kFromSource | *source);
      } else {
        refs_.push_back(static_cast<std::uint32_t>(names_.size()));
        names_ += name;
        names_ += '\0';
      }
      return true;
    }
    if (tags_[i] == tag && Folded(Name(slots_[i] - 1)) == folded) return false;
  }
}

void UniqueNames::Seal() {
  sealed_ = true;
  // Moved from, not assigned {}: that would keep their memory.
  slots_ = std::vector<std::uint32_t>();
  tags_ = std::vector<std::uint8_t>();
  names_.shrink_to_fit();
  std::sort(refs_.begin(), refs_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return NameBefore(PartsOf(a), PartsOf(b));
  });
}

// Only the tags of the hashes are kept, so each name is hashed again: a table the caller
// sized with Expect never grows.
void UniqueNames::Grow(std::size_t slot_count) {
  slots_.assign(slot_count, 0);
  tags_.assign(slot_count, 0);
  const std::size_t mask = slot_count - 1;
  for (std::size_t number = 0; number < Count(); ++number) {
    const std::uint32_t hash = FoldedHash(Folded(Name(number)));
    std::size_t i = (hash >> 8) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(number + 1);
    tags_[i] = static_cast<std::uint8_t>(hash);
  }
}

bool NameBefore(std::pair<std::string_view, std::string_view> a,
                std::pair<std::string_view, std::string_view> b) {
  const std::size_t a_size = a.first.size() + a.second.size();
  const std::size_t b_size = b.first.size() + b.second.size();
  for (std::size_t i = 0; i < std::min(a_size, b_size); ++i) {
    const auto x =
        static_cast<unsigned char>(i < a.first.size() ? a.first[i] : a.second[i - a.first.size()]);
    const auto y =
        static_cast<unsigned char>(i < b.first.size() ? b.first[i] : b.second[i - b.first.size()]);
    if (x != y) return x < y;
  }
  return a_size < b_size;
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
    if (AlwaysEscapedInMarkdown(static_cast<unsigned char>(c))) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace scrivlet
