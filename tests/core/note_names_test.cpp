// Tests of the exports' titles and tags: plain ASCII names and names with anything else in
// them come out by the same rules.
#include "core/writers/common/note_names.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlet {
namespace {

TEST(NoteNamesTest, TitlesAndTagsByTheSameRulesWhateverTheyHold) {
  struct Case {
    std::string bytes;
    std::string title;
    std::string tag;
    std::size_t replaced;  // by each of the two
  };
  const Case cases[] = {
      // Printable ASCII, blanks around it trimmed, a comma kept in a title only.
      {"Shopping list", "Shopping list", "Shopping list", 0},
      {"  Call Bob, then Ann  ", "Call Bob, then Ann", "Call Bob\u201A then Ann", 0},
      {"   ", "Untitled", "", 0},
      {"", "Untitled", "", 0},
      {"<b>A&B</b> \"x\"", "<b>A&B</b> \"x\"", "<b>A&B</b> \"x\"", 0},
      // A tab and a DEL become spaces, then are trimmed like spaces.
      {"\tToday\x7F", "Today", "Today", 0},
      // A control character XML can't hold, the handheld's ellipsis and figure space, and
      // Windows-1252's euro sign.
      {"a\x01z", "a\uFFFDz", "a\uFFFDz", 1},
      {"Wait\x18", "Wait\u2026", "Wait\u2026", 0},
      {"\x19Price \x80", "Price \u20AC", "Price \u20AC", 0},
      {std::string(300, 'x'), std::string(255, 'x'), std::string(100, 'x'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::size_t replaced = 0;
    EXPECT_EQ(NoteTitle(c.bytes, replaced), c.title);
    EXPECT_EQ(replaced, c.replaced);
    replaced = 0;
    EXPECT_EQ(TagName(c.bytes, replaced), c.tag);
    EXPECT_EQ(replaced, c.replaced);
  }
}

}  // namespace
}  // namespace scrivlet
