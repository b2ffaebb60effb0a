// Tests for the Windows-1252 codec: the byte table, the five undefined bytes, references.
#include "core/text/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlet {
namespace {

// The strings are std::string, not const char*, so that a case can hold a NUL byte by giving its
// length, as the "control bytes" row does with 5. The label is printed with a failure to tell
// which row broke.
struct CodecCase {
  const char* label;
  std::string bytes;  // Windows-1252
  std::string utf8;
};

// Each pair decodes one way and encodes back the other.
const CodecCase kRoundTrips[] = {
    {"ascii", "Unfiled <a href=\"x\">&", "Unfiled <a href=\"x\">&"},
    {"control bytes", std::string("\0\t\r\n\x7f", 5), std::string("\0\t\r\n\x7f", 5)},
    {"euro and quotes", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
    {"last special byte", "\x9F", "\xC5\xB8"},                     // Ÿ
    {"latin-1 half", "\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},  // nbsp é ÿ
    {"undefined bytes", "\x81\x8D\x8F\x90\x9D",
     "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // U+0081..
};

TEST(Windows1252Test, DecodesAndEncodesTheTable) {
  for (const CodecCase& c : kRoundTrips) {
    EXPECT_EQ(DecodeWindows1252(c.bytes), c.utf8) << c.label;
    EXPECT_EQ(EncodeWindows1252(c.utf8), c.bytes) << c.label;
  }
}

TEST(Windows1252Test, EveryByteSurvivesDecodeThenEncode) {
  std::string all;
  // The counter is an int because a byte-sized one would wrap from 255 to 0 and never end the
  // loop. Byte 0 is included, so the codec must go by length and not stop at a NUL.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
}

// A reference is the decimal code point: E3 81 82 carries the bits of U+3042, so it becomes
// &#12354;. U+0080 needs one because byte 80 already stands for the euro sign, whereas U+0081 goes
// back to its own byte in the round trips above.
TEST(Windows1252Test, EncodesWhatTheCodePageLacksAsReferences) {
  const struct {
    const char* label;
    std::string utf8;
    std::string bytes;
  } kCases[] = {
      {"hiragana a", "\xE3\x81\x82", "&#12354;"},
      {"mixed", "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x98\x83!", "Caf\xE9 \x80 &#9731;!"},
      {"astral plane", "\xF0\x9F\x98\x80", "&#128512;"},
      // A C1 control whose byte Windows-1252 gives to a printable character.
      {"c1 control u+0080", "\xC2\x80", "&#128;"},
      {"greek", "\xCE\xB1\xCE\xB2", "&#945;&#946;"},
  };
  for (const auto& c : kCases) EXPECT_EQ(EncodeWindows1252(c.utf8), c.bytes) << c.label;
}

// 65533 is U+FFFD, and these rows give one reference for each malformed byte, not one for each
// broken sequence: the three bytes of the surrogate give three. Decoding resumes at the next byte,
// so the "z" after the lone continuation survives.
TEST(Windows1252Test, MalformedUtf8BecomesReplacementReferences) {
  const struct {
    const char* label;
    std::string utf8;
    std::string bytes;
  } kCases[] = {
      {"lone continuation", "a\x80z", "a&#65533;z"},
      {"truncated sequence", "a\xE3\x81", "a&#65533;&#65533;"},
      {"overlong slash", "\xC0\xAF", "&#65533;&#65533;"},
      {"surrogate", "\xED\xA0\x80", "&#65533;&#65533;&#65533;"},
      {"beyond u+10ffff", "\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;"},
      {"invalid lead", "\xFF", "&#65533;"},
  };
  for (const auto& c : kCases) EXPECT_EQ(EncodeWindows1252(c.utf8), c.bytes) << c.label;
}

}  // namespace
}  // namespace scrivlet
