// Tests of the memo text to ENML conversion: each reading against a byte-at-a-time reading
// wherever the special bytes fall against the 64-byte slices.
#include "core/writers/enex/enml_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/handheld_text.h"
#include "core/text/utf8.h"
#include "support/text_readings.h"

namespace scrivlet {
namespace {

struct Enml {
  std::string Text;
  std::size_t Replaced = 0;
};

// The rule read one byte at a time: a <div> a line (a CR, an LF, or a CR LF ends one), an
// empty line <div><br/></div>; a tab then ten fixed blanks; a blank after a blank or at a
// line's start a fixed blank; markup escaped; every other byte the handheld's character in
// UTF-8, or U+FFFD (counted) for one XML forbids; with `utf8` (text the run decoded), a byte
// from 0x80 itself.
Enml ByteAtATime(const std::string& text, bool utf8) {
  Enml out;
  out.Text = "<div>";
  std::size_t line_begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char before = i == 0 ? '\n' : text[i - 1];
    if (c == '\r' || c == '\n') {
      if (!(c == '\n' && before == '\r' && i > 0))
        out.Text += i == line_begin ? "<br/></div>\n<div>" : "</div>\n<div>";
      line_begin = i + 1;
    } else if (c == ' ') {
      out.Text += before == ' ' || before == '\r' || before == '\n' ? "&#160;" : " ";
    } else if (c == '\t') {
      out.Text += '\t';
      for (int n = 0; n < 10; ++n) out.Text += "&#160;";
    } else if (c == '&') {
      out.Text += "&amp;";
    } else if (c == '<') {
      out.Text += "&lt;";
    } else if (c == '>') {
      out.Text += "&gt;";
    } else if (utf8 && static_cast<unsigned char>(c) >= 0x80) {
      out.Text += c;
    } else {
      const char32_t character = HandheldCharacter(static_cast<unsigned char>(c));
      const bool forbidden = ForbiddenInXml(character);
      out.Replaced += forbidden;
      AppendUtf8(out.Text, forbidden ? U'\uFFFD' : character);
    }
  }
  out.Text += line_begin == text.size() ? "<br/></div>" : "</div>";
  return out;
}

// Each reading of the conversion, where the build has it.
class EnmlReadingTest : public ::testing::TestWithParam<TextReading> {};

TEST_P(EnmlReadingTest, AgreesWithAByteAtATimeReadingAcrossSliceEdges) {
  SCRIVLET_SKIP_UNLESS_THE_READING_IS_BUILT(GetParam());
  const std::string alphabet = std::string("  \r\n\ta<&>\x01\x7F\x80\x95\xA0\xFF") + '\0';
  for (const bool utf8 : {false, true}) {
    for (const std::string& text : testing::TextsAcrossSliceEdges(alphabet)) {
      const Enml expected = ByteAtATime(text, utf8);
      // A block that holds something already, so the conversion appends after it.
      std::string out = "kept";
      std::size_t replaced = 1;
      AppendEnmlTextBy(GetParam(), out, text, replaced, utf8);
      ASSERT_EQ(out, "kept" + expected.Text) << "length " << text.size() << " utf8 " << utf8;
      ASSERT_EQ(replaced, 1 + expected.Replaced) << "length " << text.size() << " utf8 " << utf8;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachReading, EnmlReadingTest, testing::EveryTextReading(),
                         testing::TextReadingName);

TEST(EnmlTextTest, EndsLinesAsTheyWereTyped) {
  struct Case {
    std::string text;
    std::string enml;
  };
  const Case cases[] = {
      {"", "<div><br/></div>"},
      {"a", "<div>a</div>"},
      {"a\r\nb", "<div>a</div>\n<div>b</div>"},
      {"a\n\nb", "<div>a</div>\n<div><br/></div>\n<div>b</div>"},
      {"a\r", "<div>a</div>\n<div><br/></div>"},
      {"  x <b>", "<div>&#160;&#160;x &lt;b&gt;</div>"},
  };
  for (const Case& c : cases) {
    std::string out;
    std::size_t replaced = 0;
    AppendEnmlText(out, c.text, replaced);
    EXPECT_EQ(out, c.enml) << c.text;
  }
}

}  // namespace
}  // namespace scrivlet
