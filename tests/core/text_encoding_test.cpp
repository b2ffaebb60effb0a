// Tests of the handheld's character sets: their names, the decoder over texts in each set
// (with the bytes that trip converters), cutting at whole characters, writing text back,
// and the detection of an input's set.
#include "core/text/text_encoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/text/handheld_text.h"
#include "support/real_samples.h"

namespace scrivlet {
namespace {

using E = TextEncoding;

std::string Bytes(std::initializer_list<unsigned> bytes) {
  std::string out;
  for (const unsigned b : bytes) out += static_cast<char>(b);
  return out;
}

TEST(TextEncodingTest, NamesAndAliasesInAnyCase) {
  const struct {
    std::string_view Name;
    std::optional<E> Encoding;
  } cases[] = {
      {"auto", E::kAuto},
      {"Windows-1252", E::kWindows1252},
      {"SHIFT_JIS", E::kShiftJis},
      {"cp932", E::kShiftJis},
      {"sjis", E::kShiftJis},
      {"GBK", E::kGbk},
      {"cp936", E::kGbk},
      {"gb2312", E::kGbk},
      {"Big5", E::kBig5},
      {"cp950", E::kBig5},
      {"euc-kr", E::kEucKr},
      {"CP949", E::kEucKr},
      {"uhc", E::kEucKr},
      {"cp1251", E::kWindows1251},
      {"windows-874", E::kWindows874},
      {"utf-8", E::kUtf8},
      {"koi8-r", std::nullopt},
      {"", std::nullopt},
      {"shift_jis ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodingFromName(c.Name), c.Encoding) << c.Name;

  const std::vector<std::string_view> expected = {
      "auto",         "windows-1252", "shift_jis",    "gbk",          "big5",
      "euc-kr",       "windows-1250", "windows-1251", "windows-1253", "windows-1254",
      "windows-1255", "windows-1257", "windows-874"};
  std::vector<std::string_view> names;
  for (const E e : ChoosableEncodings()) {
    names.push_back(EncodingName(e));
    EXPECT_EQ(EncodingFromName(EncodingName(e)), e);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(EncodingName(E::kUtf8), "utf-8");
  EXPECT_TRUE(IsSingleByte(E::kWindows1252));
  EXPECT_TRUE(IsSingleByte(E::kWindows874));
  EXPECT_FALSE(IsSingleByte(E::kShiftJis));
  EXPECT_FALSE(IsSingleByte(E::kEucKr));
}

TEST(TextEncodingTest, Windows1252IsTheHandheldsTableForEveryByte) {
  std::string all;
  std::string expected;
  for (unsigned b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
    expected += HandheldUtf8Table()[b];
  }
  const DecodedText decoded = DecodeText(all, E::kWindows1252);
  EXPECT_EQ(decoded.Utf8, expected);
  EXPECT_EQ(decoded.Replaced, 2u);  // 0x81 and 0x9D have no character
  EXPECT_EQ(DecodeText(all, E::kAuto).Utf8, expected);
}

struct DecodeCase {
  E Encoding;
  std::string In;
  std::string_view Out;
  std::size_t Replaced = 0;
};

// Texts in each set, and the bytes where readings differ: second bytes 0x5C and 0x7C, code
// page 932's rows beyond JIS, Big5's 0x5C, lone and broken lead bytes.
const std::vector<DecodeCase>& DecodeCases() {
  static const std::vector<DecodeCase> cases = {
      {E::kShiftJis, Bytes({0x83, 0x5C, 0x83, 0x74, 0x83, 0x67}), "ソフト"},
      {E::kShiftJis, Bytes({0x95, 0x5C, 0x8E, 0xA6, 0x94, 0x5C, 0x97, 0xCD}), "表示能力"},
      {E::kShiftJis, Bytes({0x83, 0x7C, 0x83, 0x43, 0x83, 0x93, 0x83, 0x67}), "ポイント"},
      {E::kShiftJis, Bytes({0x8B, 0x8D, 0x93, 0xFB, 0x0D, 0x0A}), "牛乳\r\n"},
      // The handheld stored a backslash and a tilde at 0x5C and 0x7E (JIS: yen, overline),
      // and took 932's readings of 0x8160 and the NEC and IBM rows.
      {E::kShiftJis, Bytes({0x5C, 0x7E, 0x81, 0x60, 0x87, 0x40, 0xFA, 0x40, 0xED, 0x40}),
       "\\~～①ⅰ纊"},
      {E::kShiftJis, Bytes({0xB1, 0xBA}), "ｱｺ"},
      {E::kShiftJis, Bytes({0x83, 0x5C, 0x83}), "ソ\uFFFD", 1},
      {E::kShiftJis, Bytes({0x83, 0x0D, 0x83, 0x3C, 0x83, 0x7F}), "\uFFFD\r\uFFFD<\uFFFD\x7F", 3},
      {E::kShiftJis, Bytes({0x80, 0xA0, 0xFD, 0x41}), "\uFFFD\uFFFD\uFFFDA", 3},
      {E::kGbk, Bytes({0xD6, 0xD0, 0xCE, 0xC4, 0xC4, 0xE3, 0xBA, 0xC3}), "中文你好"},
      {E::kGbk, Bytes({0x81, 0x40, 0x81, 0x5C, 0x80}), "丂乗€"},
      {E::kGbk, Bytes({0xD6, 0x20, 0xFF}), "\uFFFD \uFFFD", 2},
      {E::kBig5, Bytes({0xB3, 0x5C, 0xA5, 0x5C, 0xAF, 0xE0}), "許功能"},
      {E::kBig5, Bytes({0xA4, 0xA4, 0xA4, 0xE5, 0xA2, 0xCC}), "中文十"},
      {E::kBig5, Bytes({0xA4, 0x0A, 0xA4}), "\uFFFD\n\uFFFD", 2},
      {E::kEucKr, Bytes({0xC7, 0xD1, 0xB1, 0xB9, 0xBE, 0xEE, 0x20, 0xBE, 0xC8, 0xB3, 0xE7}),
       "한국어 안녕"},
      {E::kEucKr, Bytes({0x8C, 0x63}), "똠"},  // Unified Hangul, beyond EUC-KR
      {E::kWindows1250, Bytes({0x50, 0xF8, 0xED, 0x6C, 0x69, 0x9A}), "Příliš"},
      {E::kWindows1251, Bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, 0x98}), "Привет\uFFFD", 1},
      {E::kWindows1253, Bytes({0xCA, 0xE1, 0xEB, 0xE7, 0xEC, 0xDD, 0xF1, 0xE1, 0xAA}),
       "Καλημέρα\uFFFD", 1},
      {E::kWindows1254, Bytes({0x61, 0xF0, 0x61, 0xE7, 0xFD}), "ağaçı"},
      {E::kWindows1255, Bytes({0xF9, 0xEC, 0xE5, 0xED}), "שלום"},
      {E::kWindows1257, Bytes({0xC0, 0xFE, 0x75, 0x6F, 0x6C, 0x61, 0x73}), "Ąžuolas"},
      // windows-874, not TIS-620: 0x80 and 0x85 are characters.
      {E::kWindows874, Bytes({0xCA, 0xC7, 0xD1, 0xCA, 0xB4, 0xD5, 0x80, 0x85, 0xDB}),
       "สวัสดี€…\uFFFD", 1},
      // Controls stay as they are outside the handheld's own set.
      {E::kWindows1251, Bytes({0x18, 0x19, 0x09}), "\x18\x19\t"},
      {E::kUtf8, Bytes({0xC3, 0xA9, 0xC3, 0x28, 0xE2, 0x82}), "é\uFFFD(\uFFFD\uFFFD", 3},
  };
  return cases;
}

TEST(TextEncodingTest, DecodesEachSetsTexts) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(std::string(EncodingName(c.Encoding)) + ": " + std::string(c.Out));
    const DecodedText decoded = DecodeText(c.In, c.Encoding);
    EXPECT_EQ(decoded.Utf8, c.Out);
    EXPECT_EQ(decoded.Replaced, c.Replaced);
    std::string appended = "x";
    std::size_t replaced = 1;
    AppendDecoded(c.In, c.Encoding, appended, replaced);
    EXPECT_EQ(appended, "x" + decoded.Utf8);
    EXPECT_EQ(replaced, 1 + c.Replaced);
  }
}

TEST(TextEncodingTest, ValidTextsEncodeBackToTheirBytes) {
  for (const DecodeCase& c : DecodeCases()) {
    if (c.Replaced != 0) continue;
    SCOPED_TRACE(std::string(EncodingName(c.Encoding)) + ": " + std::string(c.Out));
    // Where two sequences read as one character, the one Windows writes comes back.
    std::string expected = c.In;
    if (c.Encoding == E::kShiftJis && expected.ends_with(Bytes({0xED, 0x40}))) {
      expected.replace(expected.size() - 2, 2, Bytes({0xFA, 0x5C}));
    }
    if (c.Encoding == E::kBig5 && expected.ends_with(Bytes({0xA2, 0xCC}))) {
      expected.replace(expected.size() - 2, 2, Bytes({0xA4, 0x51}));
    }
    EXPECT_EQ(EncodeText(DecodeText(c.In, c.Encoding).Utf8, c.Encoding), expected);
  }
  EXPECT_EQ(EncodeText("…", E::kWindows1252), Bytes({0x85}));  // not the handheld's 0x18
  EXPECT_EQ(EncodeText("Ⅰⅰ￢", E::kShiftJis), Bytes({0x87, 0x54, 0xFA, 0x40, 0x81, 0xCA}));
}

TEST(TextEncodingTest, EncodingNamesTheFirstCharacterItCannotWrite) {
  const struct {
    E Encoding;
    std::string_view In;
    char32_t Unmapped;
  } cases[] = {
      {E::kShiftJis, "abc€ü", U'€'}, {E::kWindows1252, "Привет", U'П'},
      {E::kWindows1251, "añ", U'ñ'}, {E::kGbk, "한", U'한'},
      {E::kBig5, "\xFF", 0xFFFD},    {E::kWindows1252, "\uFFFD", 0xFFFD},
  };
  for (const auto& c : cases) {
    char32_t unmapped = 0;
    EXPECT_EQ(EncodeText(c.In, c.Encoding, &unmapped), std::nullopt) << c.In;
    EXPECT_EQ(unmapped, c.Unmapped) << c.In;
  }
  EXPECT_EQ(EncodeText("plain\r\n", E::kEucKr), "plain\r\n");
}

TEST(TextEncodingTest, PrefixEndsAtAWholeCharacter) {
  const std::string soso = Bytes({0x83, 0x5C, 0x83, 0x5C});  // ソソ: the trail looks like ASCII
  const struct {
    E Encoding;
    std::string Text;
    std::size_t Limit;
    std::size_t Prefix;
  } cases[] = {
      {E::kShiftJis, soso, 3, 2},
      {E::kShiftJis, soso, 4, 4},
      {E::kShiftJis, soso, 1, 0},
      {E::kShiftJis, "a" + soso, 2, 1},
      {E::kShiftJis, soso, 99, 4},
      {E::kShiftJis, Bytes({0xB1, 0x83, 0x0D}), 2, 2},  // a half-width kana, a broken lead
      {E::kBig5, Bytes({0xB3, 0x5C, 0xB3, 0x5C}), 3, 2},
      {E::kEucKr, Bytes({0xC7, 0xD1, 0xB1, 0xB9}), 3, 2},
      {E::kWindows1251, Bytes({0xCF, 0xF0}), 1, 1},
      {E::kUtf8, "a\xC3\xA9", 2, 1},
      {E::kUtf8, "a\xC3\xA9", 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeCharacterPrefix(c.Text, c.Limit, c.Encoding), c.Prefix)
        << EncodingName(c.Encoding) << " limit " << c.Limit;
  }
}

// An input of texts written in UTF-8 here, in the set's bytes.
std::vector<std::string> InSet(E e, std::initializer_list<std::string_view> texts) {
  std::vector<std::string> out;
  for (const std::string_view text : texts) {
    std::optional<std::string> bytes = EncodeText(text, e);
    EXPECT_TRUE(bytes.has_value()) << text;
    out.push_back(bytes.value_or(""));
  }
  return out;
}

EncodingGuess Detect(const std::vector<std::string>& categories,
                     const std::vector<std::string>& texts) {
  const std::vector<std::string_view> category_views(categories.begin(), categories.end());
  const std::vector<std::string_view> text_views(texts.begin(), texts.end());
  return DetectEncoding(category_views, text_views);
}

const std::vector<std::string> kEnglishCategories = {"Unfiled", "Business", "Personal"};

// Sure where the texts allow no other reading: the short French text, read as Central
// European, is plausible Czech (è as č beside é), so that guess says it is unsure.
TEST(TextEncodingTest, DetectsEachLanguagesTexts) {
  const struct {
    E Encoding;
    bool Sure;
    std::initializer_list<std::string_view> Texts;
  } cases[] = {
      {E::kShiftJis,
       true,
       {"買い物\n牛乳とパンを買う。", "会議のメモ\n明日は十時から会議があります。"}},
      {E::kGbk, true, {"购物\n买牛奶和面包。", "会议\n我们明天上午十点开会，这是一个很好的机会。"}},
      {E::kBig5,
       true,
       {"購物\n買牛奶和麵包。", "會議\n我們明天上午十點開會，這是一個很好的機會。"}},
      {E::kEucKr, true, {"장보기\n우유와 빵을 사야 한다.", "회의\n내일 열 시에 회의가 있습니다."}},
      {E::kWindows1251,
       true,
       {"Покупки\nКупить молоко и хлеб.", "Встреча\nЗавтра в десять часов."}},
      {E::kWindows1253,
       true,
       {"Ψώνια\nΑγόρασε γάλα και ψωμί.", "Συνάντηση\nΑύριο στις δέκα η ώρα."}},
      {E::kWindows874, true, {"ซื้อของ\nซื้อนมและขนมปัง", "ประชุม\nพรุ่งนี้สิบโมงเช้า"}},
      {E::kWindows1250,
       true,
       {"Zakupy\nKupić mleko, chleb i masło.",
        "Spotkanie\nJutro o dziesiątej, proszę zabrać żółty zeszyt."}},
      {E::kWindows1250,
       true,
       {"Nákup\nKoupit mléko a chléb.", "Schůzka\nZítra v deset, řekni to Petrovi, děkuji."}},
      {E::kWindows1252,
       true,
       {"Einkaufen\nMilch und Brot kaufen.", "Besprechung\nGrüße an Jürgen."}},
      {E::kWindows1252,
       false,
       {"Courses\nAcheter du lait.", "Réunion\nDemain à dix heures, très important."}},
      {E::kWindows1255, true, {"קניות\nלקנות חלב ולחם.", "פגישה\nמחר בשעה עשר בבוקר עם כל הצוות."}},
      {E::kWindows1254,
       true,
       {"Alışveriş\nSüt ve ekmek almayı unutma.", "Toplantı\nYarın saat onda, çok önemli bir iş."}},
      {E::kWindows1257,
       true,
       {"Pirkiniai\nNupirkti pieno ir duonos.",
        "Susitikimas\nRytoj dešimtą valandą, labai svarbu, ačiū."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EncodingName(c.Encoding));
    const EncodingGuess guess = Detect(kEnglishCategories, InSet(c.Encoding, c.Texts));
    EXPECT_EQ(EncodingName(guess.Encoding), EncodingName(c.Encoding)) << guess.Reason;
    EXPECT_EQ(guess.Sure, c.Sure) << guess.Reason;
  }
}

TEST(TextEncodingTest, AStrayByteInALongTextLeavesTheSetButUnsure) {
  std::string text =
      InSet(E::kShiftJis, {"買い物\n牛乳とパンを買う。明日は十時から会議があります。"
                           "ソフトの表示能力を確かめること。お昼はうどんにする。"})[0];
  text += Bytes({0x83});  // a memo cut inside its last character
  const EncodingGuess guess = Detect(kEnglishCategories, {text});
  EXPECT_EQ(guess.Encoding, E::kShiftJis) << guess.Reason;
  EXPECT_FALSE(guess.Sure);
  EXPECT_NE(guess.Reason.find("but for 1 byte "), std::string::npos) << guess.Reason;
}

TEST(TextEncodingTest, DetectsByOneCategoryName) {
  const std::vector<std::string> ascii_texts = {"milk, bread", "call Bob\r\nat ten"};
  // The only text beyond ASCII is a category: the handheld's own Japanese "Unfiled" ...
  EncodingGuess guess =
      Detect({Bytes({0x96, 0xA2, 0x95, 0xAA, 0x97, 0xDE}), "Business"}, ascii_texts);
  EXPECT_EQ(guess.Encoding, E::kShiftJis);
  EXPECT_TRUE(guess.Sure);
  EXPECT_EQ(guess.Reason, "a category is 未分類");
  // ... or a user's own, too short to be sure of: kanji alone (rare hanzi in GBK), Thai
  // (three common hanzi in GBK), a Chinese name (Thai starting with a vowel sign).
  const struct {
    E Encoding;
    std::string_view Name;
  } cases[] = {
      {E::kWindows1251, "Работа"}, {E::kShiftJis, "仕事"},       {E::kWindows874, "สวัสดี"},
      {E::kGbk, "张伟"},           {E::kWindows1253, "Δουλειά"},
  };
  for (const auto& c : cases) {
    guess = Detect(InSet(c.Encoding, {"Unfiled", c.Name}), ascii_texts);
    EXPECT_EQ(EncodingName(guess.Encoding), EncodingName(c.Encoding))
        << c.Name << ": " << guess.Reason;
    EXPECT_FALSE(guess.Sure) << c.Name;
  }
}

TEST(TextEncodingTest, WesternUnlessSomethingStandsOut) {
  EncodingGuess guess = Detect(kEnglishCategories, {"milk", "bread\r\n"});
  EXPECT_EQ(guess.Encoding, E::kWindows1252);
  EXPECT_TRUE(guess.Sure);
  EXPECT_EQ(guess.Reason, "every text is ASCII");

  guess = Detect(kEnglishCategories, {"Grocery list\n\x95 milk\n\x95 bread \x96 two"});
  EXPECT_EQ(guess.Encoding, E::kWindows1252) << guess.Reason;

  // A word or two that every Latin set reads the same way leaves no doubt to tell.
  guess = Detect(kEnglishCategories, {"Caf\xE9 plan\r\nsay \"hello\"", "Loose note"});
  EXPECT_EQ(guess.Encoding, E::kWindows1252) << guess.Reason;
  EXPECT_TRUE(guess.Sure) << guess.Reason;

  guess = Detect(kEnglishCategories, {Bytes({0x81, 0xFF, 0x9D, 0xFE, 0x80})});
  EXPECT_EQ(guess.Encoding, E::kWindows1252) << guess.Reason;
  EXPECT_FALSE(guess.Sure);
  EXPECT_EQ(Detect({}, {}).Encoding, E::kWindows1252);
}

// The category names in a real database's application block (its offset at byte 52, the
// sixteen names after two bytes of flags).
std::vector<std::string> RealCategories(const std::string& name) {
  std::ifstream file(testing::RealSamplePath(name), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  std::vector<std::string> names;
  if (bytes.size() < 56) return names;
  std::size_t at = 0;
  for (int i = 52; i < 56; ++i) at = at << 8 | static_cast<unsigned char>(bytes[i]);
  for (std::size_t i = 0; i < 16 && at + 2 + 16 * (i + 1) <= bytes.size(); ++i) {
    const std::string field = bytes.substr(at + 2 + 16 * i, 16);
    if (field[0] != '\0') names.push_back(field.substr(0, field.find('\0')));
  }
  return names;
}

TEST(TextEncodingTest, DetectsTheRealHandheldsCategories) {
  SCRIVLET_SKIP_WITHOUT_REAL_SAMPLES();
  const EncodingGuess japanese = Detect(RealCategories("addressdb-jp.pdb"), {});
  EXPECT_EQ(japanese.Encoding, E::kShiftJis) << japanese.Reason;
  EXPECT_TRUE(japanese.Sure);
  const EncodingGuess french = Detect(RealCategories("addressdb-fr.pdb"), {});
  EXPECT_EQ(french.Encoding, E::kWindows1252) << french.Reason;
  EXPECT_TRUE(french.Sure);
}

}  // namespace
}  // namespace scrivlet
