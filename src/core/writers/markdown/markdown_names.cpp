// Safe names, links and text for the Markdown folder.
#include "core/writers/markdown/markdown_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/text/handheld_text.h"
#include "core/text/utf8.h"
#include "core/writers/markdown/markdown_text.h"

namespace scrivlet {
namespace {

// The name as Windows compares names: the letters of the handheld's character set folded.
std::string Folded(std::string_view name) {
  std::u32string characters = NameCharacters(name);
  for (char32_t& c : characters) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
    if (c == 0x160 || c == 0x17D || c == 0x152) c += 1;
    if (c == 0x178) c = 0xFF;
  }
  return NameUtf8(characters);
}

}  // namespace

void UniqueNames::Reserve(std::string_view name) { Add(name); }

std::string UniqueNames::Take(std::string_view name, std::string_view extension) {
  const std::u32string characters = NameCharacters(name);
  const std::size_t room = kMostFileNameCharacters - extension.size();
  const std::size_t room_bytes = kMostFileNameBytes - extension.size();
  const auto candidate = [&](std::size_t n) {
    const std::string suffix = n == 1 ? "" : " " + std::to_string(n);
    std::string cut =
        NameUtf8(CutName(characters, room - suffix.size(), room_bytes - suffix.size())) + suffix;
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
