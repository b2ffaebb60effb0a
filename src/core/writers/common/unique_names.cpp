// Names unique within one folder.
#include "core/writers/common/unique_names.h"

#include <utility>

#include "core/text/text_encoding_letters.h"
#include "core/writers/common/safe_file_name.h"

namespace scrivlet {
namespace {

// The small letter of a capital one; any other character as it is. Written out by range
// because the C library's case tables depend on the locale and differ between platforms,
// while the folder's names must be told apart the same way on both.
char32_t SmallLetter(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Latin Extended-A; İ stays, as its small letter is ASCII i, which would fold with I.
  if (c == 0x178) return 0xFF;
  if (c != 0x130 && IsLatinExtendedACapital(c)) return c + 1;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c == 0x3C2) return 0x3C3;  // the final sigma's capital is sigma's
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c == 0x490) return 0x491;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;  // full-width Latin
  return c;
}

}  // namespace

std::string FoldedName(std::string_view name) {
  std::u32string characters = NameCharacters(name);
  for (char32_t& c : characters) c = SmallLetter(c);
  return NameUtf8(characters);
}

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

bool UniqueNames::Add(std::string_view name) { return taken_.insert(FoldedName(name)).second; }

}  // namespace scrivlet
