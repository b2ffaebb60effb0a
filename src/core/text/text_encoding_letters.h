// What the detection needs to know of a character: its script and letter case, for the
// characters the single-byte sets hold (Latin, Greek, Cyrillic, Hebrew, Thai).
#pragma once

#include <cstdint>

namespace scrivlet {

enum class LetterScript : std::uint8_t {
  kNone,    // a separator: ASCII other than letters, spaces, quotes, dashes, ...
  kSymbol,  // another character that isn't a letter (¤, ³, ±, ...): odd inside a word
  kLatin,
  kGreek,
  kCyrillic,
  kHebrew,
  kThai,
};

enum class LetterCase : std::uint8_t { kNone, kUpper, kLower };

struct LetterKind {
  LetterScript Script = LetterScript::kNone;
  LetterCase Case = LetterCase::kNone;
  bool Mark = false;      // a combining mark (Hebrew points): never a word's first character
  bool Final = false;     // a final form (Hebrew ךםןףץ, Greek ς): only a word's last letter
  bool HasFinal = false;  // a Hebrew letter with a final form: never a word's last letter
};

LetterKind KindOf(char32_t c);

}  // namespace scrivlet
