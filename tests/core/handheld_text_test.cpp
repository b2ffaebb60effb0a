// Tests of the handheld's byte tables: every byte's character (as XML text holds it too),
// line ends, UTF-8 checks.
#include "core/text/handheld_text.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlet {
namespace {

// The characters of 0x80..0x9F as the handheld shows them, written out independently of
// the table under test.
constexpr const char* kHighRow[32] = {
    "€", "\uFFFD", "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "♦",      "Ž", "♥",
    "♠", "‘",      "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "\uFFFD", "ž", "Ÿ",
};

std::string ExpectedUtf8(unsigned b) {
  std::string out;
  if (b == 0x18) return "…";
  if (b == 0x19) return "\u2007";
  if (b >= 0x80 && b < 0xA0) return kHighRow[b - 0x80];
  if (b < 0x80) return std::string(1, static_cast<char>(b));
  // Latin-1: two bytes, 110000xx 10xxxxxx.
  out += static_cast<char>(0xC0 | (b >> 6));
  out += static_cast<char>(0x80 | (b & 0x3F));
  return out;
}

TEST(HandheldTextTest, EveryByteHasItsCharacter) {
  std::string all_bytes;
  std::string all_expected;
  for (unsigned b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = b == '\r' ? "\n" : ExpectedUtf8(b);
    EXPECT_EQ(DecodeHandheldText(byte), expected) << "byte 0x" << std::hex << b;
    EXPECT_EQ(HandheldUtf8Table()[b], ExpectedUtf8(b)) << "byte 0x" << std::hex << b;
    // As XML text: the controls other than tab, LF and CR replaced (0x18 and 0x19 are
    // characters of their own).
    const bool replaced = b < 0x20 && b != 0x18 && b != 0x19 && b != '\t' && b != '\n' && b != '\r';
    EXPECT_EQ(HandheldXmlTable()[b].View(), replaced ? "\uFFFD" : ExpectedUtf8(b))
        << "byte 0x" << std::hex << b;
    EXPECT_EQ(HandheldXmlTable()[b].Replaced, replaced) << "byte 0x" << std::hex << b;
    all_bytes += byte;
    all_expected += expected;
  }
  EXPECT_EQ(DecodeHandheldText(all_bytes), all_expected);
  EXPECT_TRUE(IsUtf8(all_expected));
}

TEST(HandheldTextTest, EveryLineEndBecomesOneLf) {
  EXPECT_EQ(DecodeHandheldText("a\r\nb\rc\nd\r\n\r\ne\n\r"), "a\nb\nc\nd\n\ne\n\n");
  EXPECT_EQ(DecodeHandheldText(""), "");
}

TEST(HandheldTextTest, OnlyXmlsForbiddenControlsAreFlagged) {
  for (char32_t c = 0; c < 0x20; ++c) {
    EXPECT_EQ(ForbiddenInXml(c), c != U'\t' && c != U'\n' && c != U'\r')
        << static_cast<unsigned>(c);
  }
  EXPECT_FALSE(ForbiddenInXml(' '));
  EXPECT_FALSE(ForbiddenInXml(0x2026));
}

TEST(HandheldTextTest, SettingTextKeepsUtf8AndDecodesWindows1252) {
  EXPECT_EQ(SettingText("Caf\xC3\xA9"), "Café");
  EXPECT_EQ(SettingText("Caf\xE9"), "Café");
  EXPECT_EQ(SettingText("\x80 5"), "€ 5");
  EXPECT_FALSE(IsUtf8("\xC0\x80"));      // overlong NUL
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(IsUtf8("\xE2\x82"));      // cut short
}

}  // namespace
}  // namespace scrivlet
