// Tests of the memo text to Markdown conversion: each reading against a byte-at-a-time
// reading wherever the special bytes fall against the 64-byte slices.
#include "core/writers/markdown/markdown_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/text/handheld_text.h"
#include "support/text_readings.h"

namespace scrivlet {
namespace {

struct Markdown {
  std::string Text;
  std::size_t Replaced = 0;
};

bool Escaped(char c) { return std::string_view("\\`*_[]<>&#~|$").find(c) != std::string::npos; }

// The rule read a line and a byte at a time: trailing line ends dropped; each line break
// (a CR, an LF or a CR LF) a hard break, an empty line one fixed blank; a blank at a line's
// start or after a blank a fixed blank, a tab ten; inline syntax escaped, and a block
// marker at a line's start ("-", "+", "=", or "." or ")" after one to nine digits); every
// other byte the handheld's character in UTF-8, or U+FFFD (counted) for one XML forbids;
// with `utf8` (text the run decoded), a byte from 0x80 itself.
Markdown ByteAtATime(std::string text, bool utf8) {
  const std::string nbsp = "\u00A0";
  Markdown out;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (text.empty()) return out;
  std::size_t line_start = 0;
  while (true) {
    std::size_t line_end = line_start;
    while (line_end < text.size() && text[line_end] != '\r' && text[line_end] != '\n') ++line_end;
    const std::string line = text.substr(line_start, line_end - line_start);
    if (line.empty()) out.Text += nbsp;
    std::size_t digits = 0;
    while (digits < line.size() && digits < 10 &&
           std::isdigit(static_cast<unsigned char>(line[digits])))
      ++digits;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == ' ') {
        out.Text += i == 0 || line[i - 1] == ' ' ? nbsp : " ";
      } else if (c == '\t') {
        for (int n = 0; n < 10; ++n) out.Text += nbsp;
      } else {
        const bool marker = (i == 0 && (c == '-' || c == '+' || c == '=')) ||
                            (i == digits && digits > 0 && digits < 10 && (c == '.' || c == ')'));
        if (Escaped(c) || marker) out.Text += '\\';
        if (utf8 && static_cast<unsigned char>(c) >= 0x80) {
          out.Text += c;
          continue;
        }
        const char32_t character = HandheldCharacter(static_cast<unsigned char>(c));
        const bool forbidden = ForbiddenInXml(character);
        out.Replaced += forbidden;
        out.Text +=
            forbidden ? "\uFFFD" : std::string(HandheldUtf8Table()[static_cast<unsigned char>(c)]);
      }
    }
    if (line_end == text.size()) break;
    out.Text += "\\\n";
    line_start = line_end + (text[line_end] == '\r' && text[line_end + 1] == '\n' ? 2 : 1);
  }
  out.Text += '\n';
  return out;
}

// Each reading of the conversion, where the build has it.
class MarkdownReadingTest : public ::testing::TestWithParam<TextReading> {};

TEST_P(MarkdownReadingTest, AgreesWithAByteAtATimeReadingAcrossSliceEdges) {
  SCRIVLET_SKIP_UNLESS_THE_READING_IS_BUILT(GetParam());
  // Blanks, breaks, digits, block markers and inline syntax, so that lines start with each.
  const std::string alphabet = std::string("  \r\n\ta1-+=.)*#<&\x01\x19\x80\xA0\xFF") + '\0';
  std::size_t round = 0;
  for (std::string text : testing::TextsAcrossSliceEdges(alphabet)) {
    const bool utf8 = (round / 3) % 2 == 1;  // a text in two read as decoded UTF-8
    // A line that starts with none to eleven digits and a "." or ")".
    if (text.size() > 20) {
      const std::size_t digits = round % 12;
      text.replace(text.size() / 2, digits + 2,
                   "\n" + std::string("123456789012", digits) + (round % 4 < 2 ? "." : ")"));
    }
    ++round;
    const Markdown expected = ByteAtATime(text, utf8);
    std::size_t replaced = 1;
    ASSERT_EQ(MarkdownTextBy(GetParam(), text, replaced, utf8), expected.Text)
        << "length " << text.size() << " utf8 " << utf8;
    ASSERT_EQ(replaced, 1 + expected.Replaced) << "length " << text.size();
  }
}

INSTANTIATE_TEST_SUITE_P(EachReading, MarkdownReadingTest, testing::EveryTextReading(),
                         testing::TextReadingName);

}  // namespace
}  // namespace scrivlet
