// Which set one input's text is in: the handheld's default category names, whether every
// text reads strictly in a two-byte set and how much of it is that language's commonest
// characters, and for the single-byte sets how plausible the words they give are.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/text/handheld_text.h"
#include "core/text/text_encoding.h"
#include "core/text/text_encoding_languages.h"
#include "core/text/text_encoding_letters.h"
#include "core/text/utf8.h"

namespace scrivlet {
namespace {

struct DefaultCategory {
  TextEncoding Encoding;
  std::string_view Name;  // UTF-8
};

// Default category names of localized handhelds, as their own databases hold them: a
// Japanese address book's and a French one's ("Unfiled" is "未分類", "Non classé"), and
// Russian's "Unfiled". Only names beyond ASCII: those alone tell the sets apart.
constexpr std::array<DefaultCategory, 6> kDefaultCategories = {{
    {TextEncoding::kShiftJis, "未分類"},
    {TextEncoding::kShiftJis, "ビジネス"},
    {TextEncoding::kShiftJis, "パーソナル"},
    {TextEncoding::kShiftJis, "クイックリスト"},
    {TextEncoding::kWindows1252, "Non classé"},
    {TextEncoding::kWindows1251, "Без категории"},
}};

// The commonest characters of written Chinese (both the simplified and the traditional forms)
// and Korean; each language's text holds many of them, a text of another set read as one
// of these few.
constexpr std::u32string_view kCommonChinese =
    U"的一是不了在人有我他这這个個们們中来來上大为為和国國地到以说說时時要就出会會可也你对對"
    U"生能而子那得于於着著下自之年过過发發后後作里裡用道行所然家事成方多经經么麼去法学學如都"
    U"同现現当當没沒动動面起看定天分还還进進好小部其些主样樣理心她本前开開但因只从從想实實日";
constexpr std::u32string_view kCommonKorean =
    U"이다는의에고하가을지를한서로기사도리자어시인대나수아정일스들으니해요습게있그것없";

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool Contains(std::u32string_view list, char32_t c) {
  return list.find(c) != std::u32string_view::npos;
}

struct Tally {
  std::size_t Replaced = 0;
  std::size_t NonAscii = 0;  // characters decoded from bytes 0x80 and up
  std::size_t Common = 0;    // of those, the language's commonest (two-byte sets)
  std::size_t Good = 0;      // of those, pairs in the rows of the language's letters in use
  long Plausible = 0;        // letters in plausible words less those in odd ones (single-byte)
  std::size_t Own = 0;       // letters in plausible words that windows-1252 doesn't have
  std::size_t WordLetters = 0;
  std::u32string Latin;  // the Latin small letters beyond ASCII of plausible words, once
};

// A run of characters between separators (ASCII other than letters, spaces and quotes), as
// one set reads it.
struct Word {
  LetterScript Script = LetterScript::kNone;
  bool NonAscii = false;  // from a byte 0x80 or up: only such words count
  bool Odd = false;
  bool Rare = false;
  std::size_t Letters = 0;
  std::size_t NonAsciiLetters = 0;
  std::size_t Own = 0;
  std::u32string Latin;  // its Latin letters beyond ASCII, small
  std::size_t Uppers = 0;
  std::size_t Vowels = 0;
  bool NeedsConsonant = false;     // after a Thai vowel written before its consonant
  std::size_t PendingSymbols = 0;  // symbols after the last letter: fine at the word's end
  bool FirstUpper = false;
  bool FinalAtLast = false;
  bool LastHasFinal = false;
  bool FinalInside = false;

  void Add(const LetterKind& kind, char32_t c, bool non_ascii, bool own) {
    NonAscii = NonAscii || non_ascii;
    if (kind.Script == LetterScript::kSymbol) {
      // ¿ before a word and ³ after one are punctuation; between letters they aren't.
      if (Letters > 0) ++PendingSymbols;
      return;
    }
    if (PendingSymbols > 0) Odd = true;
    if (NeedsConsonant && !kind.Consonant) Odd = true;
    NeedsConsonant = kind.Leading;
    if (kind.Mark) {
      if (Letters == 0) Odd = true;
      return;
    }
    if (Script == LetterScript::kNone) Script = kind.Script;
    if (kind.Script != Script) Odd = true;
    if (FinalAtLast) FinalInside = true;
    FinalAtLast = kind.Final;
    LastHasFinal = kind.HasFinal;
    Rare = Rare || kind.Rare;
    Own += own;
    if (kind.Case == LetterCase::kUpper) {
      if (Letters == 0) FirstUpper = true;
      ++Uppers;
    }
    ++Letters;
    if (non_ascii && kind.Script == LetterScript::kLatin) Latin += LatinSmall(c);
    Vowels += kind.Vowel;
    NonAsciiLetters += non_ascii;
  }

  // Plausible: one script, one of lower, UPPER or Capitalized, final forms only at the end,
  // a vowel where the script writes them, and a Latin word mostly of plain letters.
  bool Plausible() const {
    if (Odd || FinalInside || LastHasFinal || NeedsConsonant) return false;
    const bool case_ok = Uppers == 0 || Uppers == Letters || (Uppers == 1 && FirstUpper);
    if (!case_ok) return false;
    // Cyrillic and Greek words have a vowel, but for short abbreviations in capitals
    // (another set's text read as these letters often has none: Hebrew as Cyrillic).
    const bool voweled = Script == LetterScript::kCyrillic || Script == LetterScript::kGreek;
    if (voweled && Vowels == 0 && (Uppers != Letters || Letters > 4)) return false;
    return Script != LetterScript::kLatin || NonAsciiLetters * 3 <= Letters * 2;
  }
};

// True for the characters windows-1252 has: the letters the other Latin sets add are what
// tells them apart.
bool InWestern(char32_t c) {
  static const std::vector<bool> western = [] {
    std::vector<bool> has(0x10000);
    for (unsigned b = 0; b < 256; ++b) has[HandheldCharacter(static_cast<unsigned char>(b))] = true;
    return has;
  }();
  return c < 0x10000 && western[c];
}

// Adds the text's words to the tally: each word with a character from bytes 0x80 and up
// counts its letters for the set when it is plausible, against it when it isn't. A word of
// one letter says nothing, nor a plausible one with a rare letter.
void TallyWords(std::u32string_view text, const std::vector<bool>& non_ascii, Tally& tally) {
  Word word;
  const auto close = [&] {
    const bool plausible = word.Plausible();
    if (plausible) {
      for (const char32_t c : word.Latin) {
        if (tally.Latin.find(c) == tally.Latin.npos) tally.Latin += c;
      }
    }
    if (word.NonAscii && (word.Letters > 1 || word.Odd) && !(word.Rare && plausible)) {
      const std::size_t weight = std::max<std::size_t>(word.Letters, 1);
      tally.WordLetters += weight;
      if (plausible) {
        tally.Plausible += static_cast<long>(weight + word.FinalAtLast);
        tally.Own += word.Own;
      } else {
        tally.Plausible -= static_cast<long>(weight);
      }
    }
    word = Word();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const LetterKind kind = KindOf(text[i]);
    if (kind.Script == LetterScript::kNone) {
      close();
    } else {
      word.Add(kind, text[i], non_ascii[i], non_ascii[i] && !InWestern(text[i]));
    }
  }
  close();
}

// The rows of a two-byte set that its language's everyday text keeps to: Japanese kana,
// punctuation and the first level of kanji; GB2312's hanzi; Big5's frequent hanzi; the
// hangul of KS X 1001; and each one's punctuation row. Another set's text read as one of
// these lands in its rarer rows (Latin letters before ASCII ones land in level 2 kanji).
bool InUse(TextEncoding e, unsigned lead, unsigned trail) {
  const unsigned pair = lead << 8 | trail;
  switch (e) {
    case TextEncoding::kShiftJis:
      return (pair >= 0x8140 && pair <= 0x81AC) || (pair >= 0x824F && pair <= 0x82F1) ||
             (pair >= 0x8340 && pair <= 0x8396) || (pair >= 0x889F && pair <= 0x9872);
    case TextEncoding::kGbk:
      return trail >= 0xA1 && (lead == 0xA1 || lead == 0xA3 || (lead >= 0xB0 && lead <= 0xF7));
    case TextEncoding::kBig5:
      return (pair >= 0xA140 && pair <= 0xA1FE) || (pair >= 0xA440 && pair <= 0xC67E);
    case TextEncoding::kEucKr:
      return trail >= 0xA1 && (lead == 0xA1 || (lead >= 0xB0 && lead <= 0xC8));
    default:
      return false;
  }
}

std::u32string Characters(std::string_view utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = DecodeUtf8At(utf8, pos);
    out += c ? *c : char32_t{0xFFFD};
    if (!c) ++pos;
  }
  return out;
}

// Decodes each text and tallies it. A character's source bytes are non-ASCII exactly when
// it is (every set here keeps ASCII as it is).
Tally TallySet(TextEncoding e, std::span<const std::string_view> texts) {
  Tally tally;
  for (const std::string_view text : texts) {
    const DecodedText decoded = DecodeText(text, e);
    tally.Replaced += decoded.Replaced;
    const std::u32string characters = Characters(decoded.Utf8);
    std::vector<bool> non_ascii(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const char32_t c = characters[i];
      non_ascii[i] = c >= 0x80;
      if (c < 0x80 || c == 0xFFFD) continue;
      ++tally.NonAscii;
      if (e == TextEncoding::kShiftJis) {
        // Kana and the ideographic comma and full stop.
        tally.Common += (c >= 0x3041 && c <= 0x30FE) || c == 0x3001 || c == 0x3002;
      } else if (e == TextEncoding::kGbk || e == TextEncoding::kBig5) {
        tally.Common += Contains(kCommonChinese, c) || c == 0x3001 || c == 0x3002;
      } else if (e == TextEncoding::kEucKr) {
        tally.Common += Contains(kCommonKorean, c);
      }
    }
    if (IsSingleByte(e)) {
      TallyWords(characters, non_ascii, tally);
    } else {
      for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t size = CharacterSize(text, pos, e);
        if (size == 2) {
          tally.Good += InUse(e, static_cast<unsigned char>(text[pos]),
                              static_cast<unsigned char>(text[pos + 1]));
        }
        pos += size;
      }
    }
  }
  return tally;
}

std::string Percent(std::size_t part, std::size_t whole) {
  return std::to_string(whole == 0 ? 0 : part * 100 / whole) + "%";
}

constexpr std::array<TextEncoding, 4> kDoubleByteSets = {
    TextEncoding::kShiftJis, TextEncoding::kGbk, TextEncoding::kBig5, TextEncoding::kEucKr};
constexpr std::array<TextEncoding, 8> kSingleByteSets = {
    TextEncoding::kWindows1252, TextEncoding::kWindows1250, TextEncoding::kWindows1251,
    TextEncoding::kWindows1253, TextEncoding::kWindows1254, TextEncoding::kWindows1255,
    TextEncoding::kWindows1257, TextEncoding::kWindows874};

std::optional<EncodingGuess> ByCategory(std::span<const std::string_view> category_names,
                                        std::span<const std::string_view> all) {
  for (const DefaultCategory& known : kDefaultCategories) {
    for (const std::string_view name : category_names) {
      const DecodedText decoded = DecodeText(name, known.Encoding);
      if (decoded.Replaced != 0 || decoded.Utf8 != known.Name) continue;
      const Tally tally = TallySet(known.Encoding, all);
      return EncodingGuess{known.Encoding, tally.Replaced == 0,
                           std::string("a category is ") + std::string(known.Name)};
    }
  }
  return std::nullopt;
}

}  // namespace

EncodingGuess DetectEncoding(std::span<const std::string_view> category_names,
                             std::span<const std::string_view> texts) {
  // The names and the texts beyond ASCII, up to a sample's worth: enough to tell the sets
  // apart, and a large input is looked at no longer than a small one.
  constexpr std::size_t kSampleBytes = 16 * 1024;
  std::vector<std::string_view> all;
  std::size_t sampled = 0;
  const auto add = [&](std::string_view text) {
    if (sampled >= kSampleBytes || IsAscii(text)) return;
    all.push_back(text.substr(0, kSampleBytes - sampled));
    sampled += all.back().size();
  };
  for (const std::string_view name : category_names) add(name);
  for (const std::string_view text : texts) add(text);
  if (all.empty()) return {TextEncoding::kWindows1252, true, "every text is ASCII"};
  if (std::optional<EncodingGuess> guess = ByCategory(category_names, all)) return *guess;

  // A two-byte set that reads every text strictly (but for a stray byte in fifty
  // characters: a damaged memo), mostly as the language's commonest characters; or else
  // strictly and nine in ten of them in its everyday rows.
  std::optional<TextEncoding> best_double;
  std::optional<TextEncoding> few_double;
  double few_good = 0;
  Tally best_tally;
  double best_share = -1;
  double second_share = -1;
  for (const TextEncoding e : kDoubleByteSets) {
    const Tally tally = TallySet(e, all);
    if (tally.NonAscii == 0 || tally.Replaced * 50 > tally.NonAscii) continue;
    const double share = static_cast<double>(tally.Common) / static_cast<double>(tally.NonAscii);
    const double good = static_cast<double>(tally.Good) / static_cast<double>(tally.NonAscii);
    if (tally.Replaced == 0 && good >= 0.9 && good > few_good) {
      few_double = e;
      few_good = good;
    }
    if (share < 0.1) continue;
    if (share > best_share) {
      second_share = best_share;
      best_share = share;
      best_double = e;
      best_tally = tally;
    } else if (share > second_share) {
      second_share = share;
    }
  }

  std::array<Tally, kSingleByteSets.size()> singles;
  std::size_t best_single = 0;
  for (std::size_t i = 0; i < kSingleByteSets.size(); ++i) {
    singles[i] = TallySet(kSingleByteSets[i], all);
    singles[i].Plausible -= 4 * static_cast<long>(singles[i].Replaced);
    // Between equally plausible readings, the one with more of its own letters (Lithuanian's
    // š ą read as Turkish ğ à is as plausible, and holds fewer of Turkish's own).
    const Tally& best = singles[best_single];
    if (singles[i].Plausible > best.Plausible ||
        (best_single != 0 && singles[i].Plausible == best.Plausible && singles[i].Own > best.Own)) {
      best_single = i;
    }
  }
  const auto share_of = [](const Tally& tally) {
    return tally.WordLetters == 0
               ? 0.0
               : static_cast<double>(tally.Plausible) / static_cast<double>(tally.WordLetters);
  };

  // A few of the commonest characters are little evidence against a single-byte set that
  // reads the same bytes as words (short Thai reads as three common hanzi).
  const Tally& best_word_set = singles[best_single];
  const bool words = best_word_set.Plausible >= 4 && share_of(best_word_set) >= 0.9;
  if (best_double && best_tally.Common < 4 && words) best_double.reset();
  if (best_double) {
    const bool sure =
        best_tally.Replaced == 0 && best_tally.NonAscii >= 4 && best_share - second_share >= 0.05;
    const std::string name(EncodingName(*best_double));
    return {*best_double, sure,
            (best_tally.Replaced == 0 ? "every text is valid " + name
                                      : "the texts are valid " + name + " but for " +
                                            std::to_string(best_tally.Replaced) +
                                            (best_tally.Replaced == 1 ? " byte" : " bytes")) +
                " and " + Percent(best_tally.Common, best_tally.NonAscii) +
                " of its characters are the language's commonest"};
  }
  // Few of the commonest characters (a short name in kanji, a list of place names): the
  // two-byte reading whose characters keep to its everyday rows wins unless a single-byte
  // set reads them as words of some length.
  if (few_double && singles[best_single].Plausible < 4) {
    return {
        *few_double, false,
        "every text is valid " + std::string(EncodingName(*few_double)) + " in its everyday rows"};
  }

  const Tally& best = singles[best_single];
  if (best.Plausible <= 0) {
    return {TextEncoding::kWindows1252, false, "no character set reads the text as words"};
  }
  // The sets that read the words about as plausibly as the best; of those, the ones whose
  // letters one or two of their languages write. Western wins among equals.
  const long margin = std::max<long>(2, static_cast<long>(best.WordLetters / 10));
  std::vector<std::size_t> near;
  std::vector<std::size_t> consistent;
  for (std::size_t i = 0; i < singles.size(); ++i) {
    if (singles[i].Plausible < best.Plausible - margin) continue;
    near.push_back(i);
    if (LettersOfTheSetsLanguages(kSingleByteSets[i], singles[i].Latin)) consistent.push_back(i);
  }
  const auto in = [](const std::vector<std::size_t>& list, std::size_t i) {
    return std::find(list.begin(), list.end(), i) != list.end();
  };
  std::size_t pick = in(near, 0) ? 0 : best_single;
  if (!consistent.empty() && !in(consistent, 0)) {
    pick = consistent[0];
    for (const std::size_t i : consistent) {
      const Tally& t = singles[i];
      if (t.Plausible > singles[pick].Plausible ||
          (t.Plausible == singles[pick].Plausible && t.Own > singles[pick].Own)) {
        pick = i;
      }
    }
  }
  // Sure when no other near reading is as consistent and differs in letters of its own.
  const Tally& chosen = singles[pick];
  bool sure = in(consistent, pick) && share_of(chosen) >= 0.75 && chosen.Plausible >= 8;
  for (const std::size_t i : consistent) {
    if (i != pick && singles[i].Own > 0) sure = false;
  }
  // Western text is what every run read before there was a choice: no doubt is worth telling
  // where every reading as plausible as it gives the same characters ("Café" is the same in
  // every Latin set).
  if (!sure && pick == 0) {
    const auto decoded = [&all](TextEncoding e) {
      std::string out;
      std::size_t ignored = 0;
      for (const std::string_view text : all) AppendDecoded(text, e, out, ignored);
      return out;
    };
    const std::string picked = decoded(kSingleByteSets[pick]);
    sure = std::all_of(near.begin(), near.end(), [&](std::size_t i) {
      return i == pick || singles[i].Plausible < chosen.Plausible ||
             decoded(kSingleByteSets[i]) == picked;
    });
  }
  const std::string name(EncodingName(kSingleByteSets[pick]));
  if (pick == 0) {
    return {TextEncoding::kWindows1252, sure,
            sure ? "its words read as Western European"
                 : "its words read as Western European, though not only so"};
  }
  return {kSingleByteSets[pick], sure,
          Percent(std::min(static_cast<std::size_t>(std::max<long>(chosen.Plausible, 0)),
                           chosen.WordLetters),
                  chosen.WordLetters) +
              " of its words' letters read as words in " + name};
}

}  // namespace scrivlet
