// Scripts and letter case by Unicode's ranges: only the blocks the handheld's sets reach.
#include "core/text/text_encoding_letters.h"

#include <string_view>

namespace scrivlet {
namespace {

LetterKind Letter(LetterScript script, LetterCase letter_case) {
  LetterKind kind;
  kind.Script = script;
  kind.Case = letter_case;
  return kind;
}

LetterKind Latin(bool upper) {
  return Letter(LetterScript::kLatin, upper ? LetterCase::kUpper : LetterCase::kLower);
}

// The vowels of the Cyrillic and Greek letters, small and capital.
constexpr std::u32string_view kVowels =
    U"аеёиоуыэюяіїєўАЕЁИОУЫЭЮЯІЇЄЎαεηιουωάέήίόύώϊϋΐΰΑΕΗΙΟΥΩΆΈΉΊΌΎΏΪΫ";

}  // namespace

bool IsLatinExtendedACapital(char32_t c) {
  if (c < 0x0100 || c > 0x017F || c == 0x0138 || c == 0x0149 || c == 0x017F) return false;
  if (c == 0x0178) return true;
  const bool odd_capitals = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
  return ((c & 1) != 0) == odd_capitals;
}

LetterKind KindOf(char32_t c) {
  if (c < 0x80) {
    if (c >= 'A' && c <= 'Z') return Latin(true);
    if (c >= 'a' && c <= 'z') return Latin(false);
    return {};
  }
  if (c >= 0x00C0 && c <= 0x00FF && c != 0x00D7 && c != 0x00F7) {
    LetterKind kind = Latin(c <= 0x00DE);
    kind.Rare =
        c == 0x00D0 || c == 0x00F0 || c == 0x00DE || c == 0x00FE || c == 0x00DD || c == 0x00FD;
    return kind;
  }
  if (c >= 0x0100 && c <= 0x017F) {
    LetterKind kind = Latin(IsLatinExtendedACapital(c));
    kind.Rare = c == 0x0154 || c == 0x0155 || c == 0x0139 || c == 0x013A;
    return kind;
  }
  if (c >= 0x0180 && c <= 0x024F) return Latin(false);
  if (c >= 0x0386 && c <= 0x03CE && c != 0x0387) {
    LetterKind kind =
        Letter(LetterScript::kGreek,
               (c <= 0x03AB && c != 0x0390) ? LetterCase::kUpper : LetterCase::kLower);
    kind.Final = c == 0x03C2;
    kind.Vowel = kVowels.find(c) != kVowels.npos;
    return kind;
  }
  if (c >= 0x0400 && c <= 0x045F) {
    LetterKind kind =
        Letter(LetterScript::kCyrillic, c <= 0x042F ? LetterCase::kUpper : LetterCase::kLower);
    kind.Vowel = kVowels.find(c) != kVowels.npos;
    return kind;
  }
  if (c == 0x0490 || c == 0x0491) {
    return Letter(LetterScript::kCyrillic, c == 0x0490 ? LetterCase::kUpper : LetterCase::kLower);
  }
  if (c >= 0x05B0 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0 && c != 0x05C3 && c != 0x05C6) {
    LetterKind kind = Letter(LetterScript::kHebrew, LetterCase::kNone);
    kind.Mark = true;
    return kind;
  }
  if (c >= 0x05D0 && c <= 0x05F2) {
    LetterKind kind = Letter(LetterScript::kHebrew, LetterCase::kNone);
    // ך ם ן ף ץ (U+05DA, 05DD, 05DF, 05E3, 05E5) end words; the letter before each, its
    // form elsewhere, doesn't.
    kind.Final = c == 0x05DA || c == 0x05DD || c == 0x05DF || c == 0x05E3 || c == 0x05E5;
    kind.HasFinal = c == 0x05DB || c == 0x05DE || c == 0x05E0 || c == 0x05E4 || c == 0x05E6;
    return kind;
  }
  if ((c >= 0x0E01 && c <= 0x0E3A) || (c >= 0x0E40 && c <= 0x0E4E)) {
    LetterKind kind = Letter(LetterScript::kThai, LetterCase::kNone);
    // Vowel signs and tone marks above and below their consonant (ั ิ ี ึ ื ุ ู ฺ, ็ to ๎);
    // the vowels written before it (เ แ โ ใ ไ); the consonants (ก to ฮ).
    kind.Mark = c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
    kind.Leading = c >= 0x0E40 && c <= 0x0E44;
    kind.Consonant = c <= 0x0E2E;
    return kind;
  }
  // No-break space, the general punctuation block (quotes, dashes, the ellipsis, the
  // directional marks) and guillemets part words as ASCII does.
  if (c == 0x00A0 || (c >= 0x2000 && c <= 0x206F) || c == 0x00AB || c == 0x00BB) return {};
  LetterKind symbol;
  symbol.Script = LetterScript::kSymbol;
  return symbol;
}

}  // namespace scrivlet
