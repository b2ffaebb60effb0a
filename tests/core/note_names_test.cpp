// Tests of the exports' titles and tags: plain ASCII names and names with anything else in
// them come out by the same rules; and of the Markdown folder's file names: safe on Windows
// and Linux, and unique letter case aside.
#include "core/writers/common/note_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/writers/markdown/markdown_names.h"

namespace scrivlet {
namespace {

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(NoteNamesTest, TitlesNamesAndTagsByTheSameRulesWhateverTheyHold) {
  struct Case {
    std::string bytes;
    std::string title;
    std::string name;  // NameTitle's, for a file or folder
    std::string tag;
    std::size_t replaced;  // by the title
  };
  const Case cases[] = {
      // Printable ASCII, blanks around it trimmed, a comma kept but in a tag.
      {"Shopping list", "Shopping list", "Shopping list", "Shopping list", 0},
      {"  Call Bob, then Ann  ", "Call Bob, then Ann", "Call Bob, then Ann",
       "Call Bob\u201A then Ann", 0},
      {"   ", "Untitled", "Untitled", "", 0},
      {"", "Untitled", "Untitled", "", 0},
      {"<b>A&B</b> \"x\"", "<b>A&B</b> \"x\"", "<b>A&B</b> \"x\"", "<b>A&B</b> \"x\"", 0},
      // A tab and a DEL become spaces, then are trimmed like spaces.
      {"\tToday\x7F", "Today", "Today", "Today", 0},
      // A control character XML can't hold: U+FFFD in a title, gone from a name, a blank in
      // a tag; a name of nothing else falls back as an empty one does.
      {"a\x01z", "a\uFFFDz", "az", "a z", 1},
      {"\x02 Books\x1F", "\uFFFD Books\uFFFD", "Books", "Books", 2},
      {"\x01\x02", "\uFFFD\uFFFD", "Untitled", "", 2},
      // A byte the handheld has no character for stays U+FFFD everywhere.
      {"x\x81y", "x\uFFFDy", "x\uFFFDy", "x\uFFFDy", 0},
      // The handheld's ellipsis and figure space, and Windows-1252's euro sign.
      {"Wait\x18", "Wait\u2026", "Wait\u2026", "Wait\u2026", 0},
      {"\x19Price \x80", "Price \u20AC", "Price \u20AC", "Price \u20AC", 0},
      {std::string(300, 'x'), std::string(255, 'x'), std::string(255, 'x'), std::string(100, 'x'),
       0},
      // Dropped characters don't count towards the length.
      {std::string(10, '\x01') + std::string(300, 'x'),
       Repeat("\uFFFD", 10) + std::string(245, 'x'), std::string(255, 'x'), std::string(100, 'x'),
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::size_t replaced = 0;
    EXPECT_EQ(NoteTitle(c.bytes, replaced), c.title);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(NameTitle(c.bytes), c.name);
    EXPECT_EQ(TagName(c.bytes), c.tag);
  }
}

// Text the run decoded to UTF-8: its characters count as one each, the handheld's controls
// are read as ever (U+FFFD in a title, dropped from a name, a blank in a tag), and a malformed
// byte (an export's) is one counted U+FFFD everywhere.
TEST(NoteNamesTest, Utf8TitlesNamesAndTagsByTheSameRules) {
  struct Case {
    std::string text;
    std::string title;
    std::string name;
    std::string tag;
    std::size_t replaced;
  };
  const Case cases[] = {
      {"  ソフト表, 能力  ", "ソフト表, 能力", "ソフト表, 能力", "ソフト表\u201A 能力", 0},
      {"\u00A0Работа\u2007\t", "Работа", "Работа", "Работа", 0},
      {"Wait\x18 a\x01z", "Wait\u2026 a\uFFFDz", "Wait\u2026 az", "Wait\u2026 a z", 1},
      {"\xFF"
       "ab\xE3\x81",
       "\uFFFDab\uFFFD\uFFFD", "\uFFFDab\uFFFD\uFFFD", "\uFFFDab\uFFFD\uFFFD", 3},
      {"\x01\x02", "\uFFFD\uFFFD", "Untitled", "", 2},
      {Repeat("あ", 300), Repeat("あ", 255), Repeat("あ", 255), Repeat("あ", 100), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t replaced = 0;
    EXPECT_EQ(NoteTitle(c.text, replaced, true), c.title);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(NameTitle(c.text, true), c.name);
    EXPECT_EQ(TagName(c.text, true), c.tag);
  }
}

TEST(MarkdownNamesTest, NamesAreSafeOnWindowsAndLinux) {
  const std::pair<std::string, std::string> cases[] = {
      {"Shopping", "Shopping"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"  ..hidden. . ", "hidden"},
      {"...", "Untitled"},
      {"", "Untitled"},
      {"tab\there\x01", "tabhere"},
      {"CON", "CON_"},
      {"nul", "nul_"},
      {"con.txt", "con_.txt"},
      {"Aux  ", "Aux_"},
      {"LPT9", "LPT9_"},
      {"COM0", "COM0"},
      {"CONSOLE", "CONSOLE"},
      {"C:", "C_"},
      {Repeat("é", 150), Repeat("é", 100)},
      // File systems count bytes: 100 three-byte characters would pass Linux's 255.
      {Repeat("€", 100), Repeat("€", 80)},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeFileName(name), safe) << name;
}

TEST(MarkdownNamesTest, NamesAreUniqueLetterCaseAsideAndStayShort) {
  UniqueNames names;
  names.Reserve("attachments");
  EXPECT_EQ(names.Take("Shopping", ".md"), "Shopping.md");
  EXPECT_EQ(names.Take("shopping", ".md"), "shopping 2.md");
  EXPECT_EQ(names.Take("SHOPPING", ".md"), "SHOPPING 3.md");
  EXPECT_EQ(names.Take("Étude", ".md"), "Étude.md");
  EXPECT_EQ(names.Take("étude", ".md"), "étude 2.md");
  EXPECT_EQ(names.Take("Attachments", ""), "Attachments 2");
  const std::string long_name = Repeat("x", 97);
  EXPECT_EQ(names.Take(long_name, ".md"), long_name + ".md");
  EXPECT_EQ(names.Take(long_name, ".md"), Repeat("x", 95) + " 2.md");
  // The extension and the number count in bytes too.
  const std::string wide_name = Repeat("€", 80);
  EXPECT_EQ(names.Take(wide_name, ".md"), Repeat("€", 79) + ".md");
  EXPECT_EQ(names.Take(wide_name, ".md"), Repeat("€", 78) + " 2.md");
  EXPECT_EQ(PercentEncoded("A b/é#?.md"), "A%20b/%C3%A9%23%3F.md");
}

// Windows tells names apart letter case aside in every script the handheld's sets hold: two
// notes of one folder whose titles differ only so must not be one file there.
TEST(MarkdownNamesTest, NamesDifferingOnlyInLetterCaseAreOneNameInEveryScript) {
  const std::pair<std::string, std::string> pairs[] = {
      {"Список", "СПИСОК"}, {"Ёлка", "ёлка"},         {"Ґанок", "ґанок"},
      {"Λίστα", "ΛΊΣΤΑ"},   {"Ωμέγας", "ωμέγαΣ"},     {"Łódź Żółć", "łÓdŹ żÓŁĆ"},
      {"İı Ğ", "İı ğ"},     {"Ｐａｌｍ", "ｐＡＬＭ"}, {"Œuvre Ÿ", "œuvre ÿ"},
  };
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first);
    EXPECT_EQ(FoldedName(first), FoldedName(second));
    UniqueNames names;
    EXPECT_EQ(names.Take(first, ".md"), first + ".md");
    EXPECT_EQ(names.Take(second, ".md"), second + " 2.md");
  }
  // Letters of no case, and those whose small forms differ, stay apart.
  EXPECT_NE(FoldedName("ビジネス"), FoldedName("ピジネス"));
  EXPECT_NE(FoldedName("ı"), FoldedName("i"));
}

TEST(MarkdownNamesTest, ANumberGoesToTheFirstNameNoOtherFileHas) {
  // Memos titled like a numbered name take that name first; a later same-titled memo
  // goes past it. Each is what trying 2, 3 ... from the start would give.
  const std::pair<std::string, std::string> takes[] = {
      {"Shopping", "Shopping.md"},
      {"Shopping 2", "Shopping 2.md"},
      {"Shopping", "Shopping 3.md"},
      {"shopping", "shopping 4.md"},
      {"Shopping 3", "Shopping 3 2.md"},
      {"Shopping", "Shopping 5.md"},
      {"Shopping 6", "Shopping 6.md"},
      {"SHOPPING", "SHOPPING 7.md"},
      {"Shopping", "Shopping 8.md"},
      {"Shopping 2", "Shopping 2 2.md"},
      {"a/b", "a_b.md"},
      {"x", "x.md"},
      {"X", "X 2.md"},
  };
  UniqueNames names;
  for (const auto& [name, taken] : takes) EXPECT_EQ(names.Take(name, ".md"), taken) << name;

  // A number that makes a long name longer cuts it instead, by as many characters as the
  // number has.
  const std::string long_name = Repeat("x", 97);
  std::vector<std::string> long_names;
  for (int i = 0; i < 11; ++i) long_names.push_back(names.Take(long_name, ".md"));
  EXPECT_EQ(long_names[8], Repeat("x", 95) + " 9.md");
  EXPECT_EQ(long_names[9], Repeat("x", 94) + " 10.md");
  EXPECT_EQ(long_names[10], Repeat("x", 94) + " 11.md");
}

TEST(MarkdownNamesTest, AFolderOfThousandsOfNamesKeepsThemUnique) {
  // "Memo 7" is taken by the seventh memo and again by every later "Memo 7"; "Memo 5 2" is
  // a title of its own, taken before the second "Memo 5" needs it.
  UniqueNames names;
  std::set<std::string> folded;
  std::vector<std::string> taken;
  for (int i = 0; i < 3000; ++i) {
    const std::string title = i == 100 ? "memo 5 2" : "Memo " + std::to_string(i % 700);
    taken.push_back(names.Take(title, ".md"));
    std::string lower = taken.back();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(folded.insert(lower).second) << taken.back();
  }
  EXPECT_EQ(taken[100], "memo 5 2.md");
  EXPECT_EQ(taken[700], "Memo 0 2.md");
  EXPECT_EQ(taken[705], "Memo 5 3.md");
  EXPECT_EQ(taken[1405], "Memo 5 4.md");
  EXPECT_EQ(taken[1400], "Memo 0 3.md");
  EXPECT_EQ(taken[2999], "Memo 199 5.md");
}

}  // namespace
}  // namespace scrivlet
