// Which set one input's text is in: the handheld's default category names, whether every
// text reads strictly in a two-byte set and how much of it is that language's commonest
// characters, and for the single-byte sets how plausible the words they give are.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/text/text_encoding.h"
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
  long Plausible = 0;        // letters in plausible words less those in odd ones (single-byte)
  std::size_t WordLetters = 0;
};

struct Word {
  LetterScript Script = LetterScript::kNone;
  bool Odd = false;
  std::size_t Letters = 0;
  std::size_t NonAsciiLetters = 0;
  std::size_t Uppers = 0;
  bool FirstUpper = false;
  bool LastHasFinal = false;
  bool FinalInside = false;
  std::size_t FinalsAtEnd = 0;

  void Add(const LetterKind& kind, bool non_ascii) {
    if (kind.Script == LetterScript::kSymbol) Odd = true;
    if (kind.Mark && Letters == 0) Odd = true;
    if (Script == LetterScript::kNone) Script = kind.Script;
    if (kind.Script != Script && kind.Script != LetterScript::kSymbol && !kind.Mark) Odd = true;
    if (FinalAtLast) FinalInside = true;
    FinalAtLast = kind.Final;
    LastHasFinal = kind.HasFinal;
    if (kind.Mark) return;
    if (kind.Case == LetterCase::kUpper) {
      if (Letters == 0) FirstUpper = true;
      ++Uppers;
    }
    ++Letters;
    NonAsciiLetters += non_ascii;
  }

  // Plausible: one script, one of lower, UPPER or Capitalized, final forms only at the end,
  // and a Latin word mostly of plain letters.
  bool Plausible() const {
    if (Odd || FinalInside || LastHasFinal) return false;
    const bool case_ok = Uppers == 0 || Uppers == Letters || (Uppers == 1 && FirstUpper);
    if (!case_ok) return false;
    return Script != LetterScript::kLatin || NonAsciiLetters * 3 <= Letters * 2;
  }

  bool FinalAtLast = false;
};

// Adds the text's words to the tally: each word with a character from bytes 0x80 and up
// counts its letters for or against the set.
void TallyWords(std::u32string_view text, const std::vector<bool>& non_ascii, Tally& tally) {
  Word word;
  const auto close = [&] {
    if (word.NonAsciiLetters > 0 || word.Odd) {
      const std::size_t weight = std::max<std::size_t>(word.Letters, 1);
      if (word.Letters > 1 || word.Odd) {
        tally.WordLetters += weight;
        tally.Plausible += word.Plausible() ? static_cast<long>(weight + word.FinalAtLast)
                                            : -static_cast<long>(weight);
      }
    }
    word = Word();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const LetterKind kind = KindOf(text[i]);
    if (kind.Script == LetterScript::kNone) {
      close();
    } else {
      word.Add(kind, non_ascii[i]);
    }
  }
  close();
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
    if (IsSingleByte(e)) TallyWords(characters, non_ascii, tally);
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
  constexpr std::size_t kSampleBytes = 64 * 1024;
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

  // A two-byte set that reads every text strictly, mostly as the language's commonest
  // characters (or, for a few characters, at all: a short name in kanji).
  std::optional<TextEncoding> best_double;
  Tally best_tally;
  double best_share = -1;
  double second_share = -1;
  for (const TextEncoding e : kDoubleByteSets) {
    const Tally tally = TallySet(e, all);
    if (tally.Replaced != 0 || tally.NonAscii == 0) continue;
    const double share = static_cast<double>(tally.Common) / static_cast<double>(tally.NonAscii);
    if (share < 0.1 && tally.NonAscii > 4) continue;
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
    if (singles[i].Plausible > singles[best_single].Plausible) best_single = i;
  }
  const auto share_of = [](const Tally& tally) {
    return tally.WordLetters == 0
               ? 0.0
               : static_cast<double>(tally.Plausible) / static_cast<double>(tally.WordLetters);
  };

  if (best_double) {
    const std::string name(EncodingName(*best_double));
    if (best_share >= 0.1) {
      const bool sure = best_tally.NonAscii >= 4 && best_share - second_share >= 0.05;
      return {*best_double, sure,
              "every text is valid " + name + " and " +
                  Percent(best_tally.Common, best_tally.NonAscii) +
                  " of its characters are the language's commonest"};
    }
    // A few characters only: the two-byte reading wins unless a single-byte set reads them
    // as plausible words.
    if (share_of(singles[best_single]) < 0.5) {
      return {*best_double, false, "every text is valid " + name + " (only a few characters)"};
    }
  }

  const Tally& western = singles[0];
  const Tally& best = singles[best_single];
  const long margin = std::max<long>(2, static_cast<long>(best.WordLetters / 10));
  if (best_single == 0 || best.Plausible - western.Plausible < margin) {
    const bool sure = best_single == 0 && share_of(western) >= 0.9;
    if (western.Plausible <= 0 && best.Plausible <= 0) {
      return {TextEncoding::kWindows1252, false, "no character set reads the text as words"};
    }
    return {TextEncoding::kWindows1252, sure,
            sure ? "its words read as Western European"
                 : "its words read as Western European, though not only so"};
  }
  long second = western.Plausible;
  for (std::size_t i = 0; i < singles.size(); ++i) {
    if (i != best_single) second = std::max(second, singles[i].Plausible);
  }
  const bool sure = share_of(best) >= 0.75 && best.Plausible - second >= margin;
  return {kSingleByteSets[best_single], sure,
          Percent(std::min(static_cast<std::size_t>(std::max<long>(best.Plausible, 0)),
                           best.WordLetters),
                  best.WordLetters) +
              " of its words' letters read as words in " +
              std::string(EncodingName(kSingleByteSets[best_single]))};
}

}  // namespace scrivlet
