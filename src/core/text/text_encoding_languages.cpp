// The letters beyond ASCII of the languages written in each Latin set.
#include "core/text/text_encoding_languages.h"

#include <array>

#include "core/text/text_encoding_letters.h"

namespace scrivlet {
namespace {

struct Language {
  TextEncoding Encoding;
  std::u32string_view Letters;  // small letters beyond ASCII
};

constexpr std::array<Language, 21> kLanguages = {{
    {TextEncoding::kWindows1252, U"àâæçéèêëîïôœùûüÿ"},   // French
    {TextEncoding::kWindows1252, U"äöüß"},               // German
    {TextEncoding::kWindows1252, U"áéíñóúü"},            // Spanish
    {TextEncoding::kWindows1252, U"áàâãçéêíóôõú"},       // Portuguese
    {TextEncoding::kWindows1252, U"àèéìíîòóù"},          // Italian
    {TextEncoding::kWindows1252, U"àçèéíïòóúü"},         // Catalan
    {TextEncoding::kWindows1252, U"áéíóúàèëïöü"},        // Dutch
    {TextEncoding::kWindows1252, U"æøåéó"},              // Danish, Norwegian
    {TextEncoding::kWindows1252, U"åäöé"},               // Swedish
    {TextEncoding::kWindows1252, U"äöåšž"},              // Finnish
    {TextEncoding::kWindows1252, U"áðéíóúýþæö"},         // Icelandic
    {TextEncoding::kWindows1250, U"áčďéěíňóřšťúůýž"},    // Czech
    {TextEncoding::kWindows1250, U"áäčďéíĺľňóôŕšťúýž"},  // Slovak
    {TextEncoding::kWindows1250, U"ąćęłńóśźż"},          // Polish
    {TextEncoding::kWindows1250, U"áéíóöőúüű"},          // Hungarian
    {TextEncoding::kWindows1250, U"čćđšž"},              // Croatian, Slovene, Bosnian
    {TextEncoding::kWindows1250, U"ăâîşţ"},              // Romanian
    {TextEncoding::kWindows1254, U"çğıöşüâîû"},          // Turkish
    {TextEncoding::kWindows1257, U"ąčęėįšųūž"},          // Lithuanian
    {TextEncoding::kWindows1257, U"āčēģīķļņšūž"},        // Latvian
    {TextEncoding::kWindows1257, U"äõöüšž"},             // Estonian
}};

bool Writes(const Language& a, const Language& b, std::u32string_view letters) {
  for (const char32_t c : letters) {
    if (a.Letters.find(c) == a.Letters.npos && b.Letters.find(c) == b.Letters.npos) return false;
  }
  return true;
}

}  // namespace

char32_t LatinSmall(char32_t c) {
  if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return c + 0x20;
  if (c == 0x0178) return 0x00FF;
  if (c == 0x0130) return 'i';
  return IsLatinExtendedACapital(c) ? c + 1 : c;
}

bool LettersOfTheSetsLanguages(TextEncoding e, std::u32string_view letters) {
  bool latin = false;
  for (const Language& a : kLanguages) {
    if (a.Encoding != e) continue;
    latin = true;
    for (const Language& b : kLanguages) {
      if (b.Encoding == e && Writes(a, b, letters)) return true;
    }
  }
  return !latin;
}

}  // namespace scrivlet
