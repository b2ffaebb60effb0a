// Tests of the memo text conversion: each spacing method, and the same result by each
// reading as by a byte-at-a-time one wherever the special bytes fall against the 64-byte
// slices.
#include "core/writers/page/memo_text_html.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/settings/conversion_settings.h"
#include "support/text_readings.h"

namespace scrivlet {
namespace {

std::string ConvertMemoText(std::string_view text, SpaceModes spacing) {
  std::string out;
  AppendConvertedMemoText(out, text, spacing);
  return out;
}

TEST(ConvertMemoTextTest, KeepsSpacingByEachMethod) {
  struct Case {
    std::string text;
    std::string nbsp;  // spacing 1
    std::string pre;   // spacing 2
    std::string none;  // spacing 3
  };
  const std::string ten = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
  const Case cases[] = {
      {"a  b\r\n\tc", "a &nbsp;b\r<BR>\n\t" + ten + "c", "a  b\r\n\tc", "a  b\r<BR>\n\tc"},
      // A leading space stays; every space of a run after a line break becomes "&nbsp;".
      {" x\r\n   y", " x\r<BR>\n&nbsp;&nbsp;&nbsp;y", " x\r\n   y", " x\r<BR>\n   y"},
      // Only CR gets "<BR>"; a lone LF gets none, and a space after a lone LF is converted.
      {"a\n b\rc", "a\n&nbsp;b\r<BR>c", "a\n b\rc", "a\n b\r<BR>c"},
      // A space after a tab stays a space; nothing is escaped.
      {"\t <b>&amp;", "\t" + ten + " <b>&amp;", "\t <b>&amp;", "\t <b>&amp;"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertMemoText(c.text, SpaceModes::kNbsp), c.nbsp) << c.text;
    EXPECT_EQ(ConvertMemoText(c.text, SpaceModes::kPre), c.pre) << c.text;
    EXPECT_EQ(ConvertMemoText(c.text, SpaceModes::kNone), c.none) << c.text;
  }
}

// The rule read one byte at a time: CR gets "<BR>"; with "&nbsp;" spacing a tab gets ten
// "&nbsp;" after it, and a space after a space, CR or LF becomes "&nbsp;".
std::string ByteAtATime(const std::string& text, SpaceModes spacing) {
  if (spacing == SpaceModes::kPre) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char before = i == 0 ? 'x' : text[i - 1];
    const bool after_break = before == ' ' || before == '\r' || before == '\n';
    if (c == '\r') {
      out += "\r<BR>";
    } else if (spacing == SpaceModes::kNbsp && c == '\t') {
      out += '\t';
      for (int n = 0; n < 10; ++n) out += "&nbsp;";
    } else if (spacing == SpaceModes::kNbsp && c == ' ' && after_break) {
      out += "&nbsp;";
    } else {
      out += c;
    }
  }
  return out;
}

// Each reading of the conversion, where the build has it.
class MemoTextReadingTest : public ::testing::TestWithParam<TextReading> {};

TEST_P(MemoTextReadingTest, AgreesWithAByteAtATimeReadingAcrossSliceEdges) {
  SCRIVLET_SKIP_UNLESS_THE_READING_IS_BUILT(GetParam());
  // NUL and bytes above 127 pass through like letters.
  const std::string alphabet = std::string("  \r\n\ta\xA0\xFF") + '\0';
  for (const std::string& text : testing::TextsAcrossSliceEdges(alphabet)) {
    for (SpaceModes spacing : {SpaceModes::kNbsp, SpaceModes::kPre, SpaceModes::kNone}) {
      std::string out = "kept ";
      AppendConvertedMemoTextBy(GetParam(), out, text, spacing);
      ASSERT_EQ(out, "kept " + ByteAtATime(text, spacing))
          << "length " << text.size() << ", spacing " << static_cast<int>(spacing);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachReading, MemoTextReadingTest, testing::EveryTextReading(),
                         testing::TextReadingName);

TEST(ConvertMemoTextTest, UsesTheFastestReadingTheBuildHas) {
  // A text whose every slice has bytes to convert, long enough to be read in place.
  std::string text;
  for (int i = 0; i < 100; ++i) text += "word  \tword\r\n";
  std::string fastest;
  AppendConvertedMemoTextBy(kFastestTextReading, fastest, text, SpaceModes::kNbsp);
  EXPECT_EQ(ConvertMemoText(text, SpaceModes::kNbsp), fastest);
  EXPECT_EQ(fastest, ByteAtATime(text, SpaceModes::kNbsp));
}

TEST(ConvertMemoTextTest, AppendsAfterWhatTheBufferHolds) {
  std::string out = "kept ";
  AppendConvertedMemoText(out, "a  b", SpaceModes::kNbsp);
  EXPECT_EQ(out, "kept a &nbsp;b");
}

}  // namespace
}  // namespace scrivlet
