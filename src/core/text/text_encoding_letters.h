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
  bool Mark = false;     // a combining mark (Hebrew points, Thai vowel signs): never a word's first
  bool Leading = false;  // a Thai vowel written before its consonant: one follows
  bool Consonant = false;  // a Thai consonant
  bool Vowel = false;      // a Cyrillic or Greek vowel: a word of these scripts has one
  bool Final = false;      // a final form (Hebrew ךםןףץ, Greek ς): only a word's last letter
  bool HasFinal = false;   // a Hebrew letter with a final form: never a word's last letter
  // A letter of few languages (Icelandic ð þ ý, Slovak ŕ ĺ) that another set's common letter
  // reads as in Western or Central European (Turkish ğ ş ı, Baltic š ž ą): a word with one
  // says little for the set.
  bool Rare = false;
};

LetterKind KindOf(char32_t c);

// Whether `c` is a capital of Latin Extended-A (U+0100..U+017F), whose letters come in pairs,
// capital first, the pairs of the runs from U+0139 and U+0179 one later; ĸ, ŉ and ſ have
// no capital. Ÿ (U+0178) is the capital of ÿ (U+00FF); İ (U+0130) is one, of ASCII i.
bool IsLatinExtendedACapital(char32_t c);

}  // namespace scrivlet
