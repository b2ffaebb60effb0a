// Tests for the Memo Pad archive reader.
#include "core/readers/pilot_memo_pad.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "support/error_text.h"
#include "support/memo_pad_builder.h"
#include "support/real_samples.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using ::scrivlet::testing::MemoPadBuilder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StrEq;

// These tests drive TPMemoPad, the archive reader, mostly with archives that MemoPadBuilder
// composes in memory. Bytes pass through LoadFromBytes, or through a temporary file named by
// SetInputFile and read by Load, and the results are checked through the category list, the memo
// list and the accessors that read at the current memo index. Damage must raise ScrivletError with
// an exact message and leave no partial lists, whereas a file that cannot be opened must leave the
// earlier lists alone. Several byte offsets and sizes here are worked out from the archive layout,
// so a change to the builder's defaults or field widths can move them.
constexpr char kName[] = "Memopad.dat";

// Loads into a fresh reader and returns it by value. Callers often pass a temporary and read memo
// texts after it is gone, so the reader must keep the bytes alive itself. The name given to
// LoadFromBytes serves as the file name in error messages.
TPMemoPad LoadBytes(const std::string& bytes) {
  TPMemoPad pad;
  pad.LoadFromBytes(bytes, kName);
  return pad;
}

// A small archive that uses every length form: an extended second string, two categories,
// and three memos, one of them over 255 bytes.
std::string SmallArchive() {
  // Sorted, the categories are Unfiled, Home and Work, so the memos land at positions 2, 0 and 1.
  // Other tests rely on this, on the 300-byte second memo, and on there being three categories and
  // three memos.
  return MemoPadBuilder()
      .SecondString("show", MemoPadBuilder::LengthForm::kExtended)
      .Category(1, "Work")
      .Category(2, "Home", "H")
      .Memo({.record_id = 1, .text = "Short\r\nmemo", .category_index = 1})
      .Memo({.record_id = 2, .text = std::string(300, 'x'), .private_flag = 1})
      .Memo({.record_id = 3, .status = 128, .text = "", .category_index = 2})
      .Build();
}

TEST(PilotMemoPadTest, ReadsRealArchive) {
  SCRIVLET_SKIP_WITHOUT_REAL_SAMPLES();
  // Within this namespace a plain testing:: means the project's own helpers; gtest and gmock names
  // need the leading ::.
  const std::string path = testing::RealSamplePath("memopad-real.dat");
  TPMemoPad pad;
  pad.SetInputFile(path);
  pad.Clear();
  pad.Load();

  EXPECT_THAT(pad.CategoryList(), ElementsAre("Unfiled", "Business", "Personal", "Tutorial"));
  // Memos stay in archive order, here with the higher record id first. The number closing each
  // item is the title length in bytes: the second text has 18 bytes, but its title stops at the
  // line break after 16.
  EXPECT_THAT(
      pad.MemoList(),
      ElementsAre(MemoListItem{{.Text = "This is note one", .RecordId = 15466507}, 16},
                  MemoListItem{{.Text = "This is note two\r\n", .RecordId = 15466506}, 16}));
  EXPECT_EQ(pad.MemoTitle(1), "This is note two");

  // The last memo's trailer ends the file: without its last byte the archive is incomplete.
  std::string bytes = testing::ReadTestFile(path);
  bytes.pop_back();
  EXPECT_THROW_MSG(LoadBytes(bytes), ScrivletError, "Memopad.dat is damaged: it ends early");
}

// Ties the committed sample to the builder byte for byte, so what the next test proves about the
// built archive holds for the sample too. A change to the builder's demo needs the sample written
// anew.
TEST(PilotMemoPadTest, CommittedDemoArchiveIsTheBuildersOutput) {
  EXPECT_EQ(testing::ReadTestFile(SCRIVLET_SOURCE_DIR "/samples/demo/Memopad/Memopad.dat"),
            testing::DemoMemoPadArchive());
}

TEST(PilotMemoPadTest, DemoArchiveHoldsWhatItsDescriptionSays) {
  TPMemoPad pad = LoadBytes(testing::DemoMemoPadArchive());

  // "errands" stands between Business and Personal because case is ignored, and "_Archive" follows
  // the letters.
  EXPECT_THAT(pad.CategoryList(), ElementsAre("Unfiled", "Books", "Business", "errands", "Personal",
                                              "Recipes", "_Archive"));
  ASSERT_EQ(pad.MemoCount(), 15);
  for (std::int32_t i = 0; i < 15; ++i) EXPECT_EQ(pad.Memo(i).RecordId, 9000001 + i);
  EXPECT_TRUE(pad.Memo(2).Private);
  EXPECT_TRUE(pad.Memo(3).Omitted);
  EXPECT_EQ(pad.Memo(4).Category, 0);  // index 9, carried by no category
  EXPECT_GT(pad.Memo(5).Text.size(), 255u);
  // The title keeps the single byte 0xE9 as stored, with no conversion to UTF-8.
  EXPECT_EQ(pad.MemoTitle(7), "Caf\xE9 order");
  EXPECT_TRUE(pad.Memo(11).Omitted);
  EXPECT_EQ(pad.MemoTitle(12).size(), 50u);
  EXPECT_EQ(pad.MemoTitle(14), "");
}

// Unfiled is put first by the reader, and the archive's names follow, sorted without regard to
// case. Names that differ only in case compare equal and keep their archive order.
TEST(PilotMemoPadTest, SortsCategoriesStablyAfterUnfiled) {
  struct Case {
    std::vector<std::string> archive_order;
    std::vector<std::string> listed;
  };
  // "_misc" comes after "Zeta", which fits comparing in upper case: "_" is 0x5F, above "Z" (0x5A)
  // but below "a" (0x61), so folding to lower case would put it first. In the last case a stored
  // "Unfiled" is an ordinary name, sorted after "Alpha" and not merged with the leading entry.
  const Case cases[] = {
      {{}, {"Unfiled"}},
      {{"work", "Home", "_misc", "Zeta"}, {"Unfiled", "Home", "work", "Zeta", "_misc"}},
      {{"Work", "WORK", "Bank", "Banking", "bank"},
       {"Unfiled", "Bank", "bank", "Banking", "Work", "WORK"}},
      {{"Unfiled", "Alpha"}, {"Unfiled", "Alpha", "Unfiled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.archive_order));
    MemoPadBuilder builder;
    std::uint8_t index = 1;
    for (const std::string& name : c.archive_order) builder.Category(index++, name);
    EXPECT_THAT(LoadBytes(builder.Build()).CategoryList(), ElementsAreArray(c.listed));
  }
}

// A memo stores the index its category carries, not a place in the list, so the reader must
// translate it after sorting. An index that no category carries falls back to position 0, Unfiled.
TEST(PilotMemoPadTest, MapsMemoCategoryIndexToSortedPosition) {
  using Entries = std::vector<std::pair<std::uint8_t, std::string>>;
  const Entries reversed = {{1, "Delta"}, {2, "Charlie"}, {3, "Bravo"}, {4, "Alpha"}};
  struct Case {
    const char* label;
    Entries categories;
    std::uint8_t memo_index;
    std::int32_t position;
  };
  // The reversed names sort to Alpha 1, Bravo 2, Charlie 3 and Delta 4, so stored index 2
  // (Charlie) becomes 3. With index 3 carried twice, "later" means later in the archive: Abe wins
  // at position 1, although Zed sorts after it.
  const Case cases[] = {
      {"carried by no entry", reversed, 9, 0},
      {"highest index, carried by no entry", reversed, 16, 0},
      {"second in the archive, sorted to position 3", reversed, 2, 3},
      {"first in the archive, sorted last", reversed, 1, 4},
      {"no entry carries 0", reversed, 0, 0},
      {"an entry carrying 0 takes it over", {{1, "Away"}, {0, "Home"}}, 0, 2},
      {"of two entries with one index the later wins", {{3, "Zed"}, {3, "Abe"}}, 3, 1},
      {"no categories at all", {}, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoPadBuilder builder;
    for (const auto& [index, name] : c.categories) builder.Category(index, name);
    builder.Memo({.record_id = 7, .text = "memo", .category_index = c.memo_index});
    TPMemoPad pad = LoadBytes(builder.Build());
    EXPECT_EQ(pad.Memo(0).Category, c.position);
  }
}

// The header counts fields, six to a memo, so 13 and 17 both give 2 memos and 5 gives none. A
// negative count means no memos and is not damage; taken as unsigned, INT_MIN would claim over 350
// million memos and the load would fail.
TEST(PilotMemoPadTest, FieldCountGivesMemoCountTruncatedTowardZero) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {12, 2}, {13, 2}, {17, 2}, {6, 1}, {5, 0}, {0, 0}, {-1, 0}, {-13, 0}, {INT_MIN, 0},
  };
  for (const auto& [field_count, memos] : cases) {
    SCOPED_TRACE(field_count);
    // Two memos are always written; whatever the count leaves unread is ignored.
    std::string bytes = MemoPadBuilder()
                            .Memo({.record_id = 1, .text = "one"})
                            .Memo({.record_id = 2, .text = "two"})
                            .FieldCount(field_count)
                            .Build();
    TPMemoPad pad = LoadBytes(bytes);
    EXPECT_EQ(pad.MemoCount(), memos);
    // Unfiled is listed even when the archive has no categories.
    EXPECT_THAT(pad.CategoryList(), ElementsAre("Unfiled"));
  }
}

// Lengths around 255 matter because longer strings need a 16-bit length. The 3-byte case shows
// that the wide form may also carry a short string, so the reader must go by the form it finds and
// not by the size.
TEST(PilotMemoPadTest, ReadsEachLengthForm) {
  using Form = MemoPadBuilder::LengthForm;
  struct Case {
    const char* label;
    std::string first_string, second_string;
    Form second_form;
    std::string category_name, text;
  };
  const Case cases[] = {
      {"first string of 255 bytes is plain", std::string(255, 'x'), "", Form::kShortest, "Work",
       "text"},
      {"second string of 3 bytes by 16-bit length", "path", "abc", Form::kExtended, "Work", "text"},
      {"second string of 255 bytes", "path", std::string(255, 'y'), Form::kShortest, "Work",
       "text"},
      {"second string of 5001 bytes", "path", std::string(5001, 'y'), Form::kShortest, "Work",
       "text"},
      {"category name of 255 bytes", "path", "", Form::kShortest, std::string(255, 'n'), "text"},
      {"text of 300 bytes", "path", "", Form::kShortest, "Work", std::string(300, 't')},
      {"empty text", "path", "", Form::kShortest, "Work", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The second memo is the check on position: had any earlier length been misread by even one
    // byte, its fields would be read from the wrong place and would not match.
    std::string bytes = MemoPadBuilder()
                            .FirstString(c.first_string)
                            .SecondString(c.second_string, c.second_form)
                            .Category(1, c.category_name)
                            .Memo({.record_id = 5, .text = c.text, .category_index = 1})
                            .Memo({.record_id = 6, .text = "after", .private_flag = 1})
                            .Build();
    TPMemoPad pad = LoadBytes(bytes);
    EXPECT_THAT(pad.CategoryList(), ElementsAre("Unfiled", c.category_name));
    // These texts hold no carriage return, so the title length is simply the text size capped at
    // 50, such as 50 for the 300-byte text and 0 for the empty one.
    EXPECT_THAT(
        pad.MemoList(),
        ElementsAre(
            MemoListItem{{.Category = 1, .Text = c.text, .RecordId = 5},
                         static_cast<std::uint8_t>(std::min<std::size_t>(c.text.size(), 50))},
            MemoListItem{{.Private = true, .Text = "after", .RecordId = 6}, 5}));
  }
}

// 65535 is the largest value a 16-bit length can hold. The final "z" shows that the last byte
// arrives, and the following memo shows that reading resumes right after it.
TEST(PilotMemoPadTest, ReadsTextOfLongestLength) {
  std::string text(65535, 'a');
  text[10] = '\r';
  text.back() = 'z';
  TPMemoPad pad = LoadBytes(MemoPadBuilder()
                                .Memo({.record_id = 1, .text = text})
                                .Memo({.record_id = 2, .text = "next"})
                                .Build());
  ASSERT_EQ(pad.MemoCount(), 2);
  EXPECT_EQ(pad.Memo(0).Text, text);
  EXPECT_EQ(pad.MemoTitle(0), std::string(10, 'a'));
  EXPECT_EQ(pad.Memo(1).Text, "next");
}

// A title ends at the first carriage return or after 50 bytes, whichever comes first. A lone line
// feed does not end it, so "line\nfeed\r" keeps its line feed.
TEST(PilotMemoPadTest, MakeTitleTakesFirstLineWithinFiftyBytes) {
  const std::string a49(49, 'a'), a50(50, 'a'), a51(51, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {"Shopping\r\nmilk\r\neggs", "Shopping"},
      {"\r\nstarts with a break", ""},
      {a49 + "\rmore", a49},
      {a50 + "\rmore", a50},
      {a51 + "\rmore", a50},
      {std::string(80, 'a'), a50},
      {"short", "short"},
      {"", ""},
      {"line\nfeed\r", "line\nfeed"},
  };
  for (const auto& [text, title] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MakeTitle(text), title);
  }
}

// Both flags depend on exact values, not on bits. Status 4, 128 and 129 mean omitted, yet 5 and
// 130 do not, although they contain the bits of 4 and 128. Only a private byte of 1 means private;
// 2 and 255 do not.
TEST(PilotMemoPadTest, StatusAndPrivateBytesSetFlags) {
  struct Case {
    std::uint8_t status, private_flag;
    bool omitted, is_private;
  };
  const Case cases[] = {
      {4, 0, true, false},  {128, 0, true, false}, {129, 0, true, false},
      {0, 1, false, true},  {1, 2, false, false},  {2, 255, false, false},
      {8, 0, false, false}, {130, 1, false, true}, {5, 0, false, false},
  };
  MemoPadBuilder builder;
  for (const Case& c : cases) {
    builder.Memo(
        {.record_id = c.status, .status = c.status, .text = "m", .private_flag = c.private_flag});
  }
  TPMemoPad pad = LoadBytes(builder.Build());
  // Must stop the test on a mismatch, because the loop below uses the memo number to index the
  // cases array.
  ASSERT_EQ(pad.MemoCount(), static_cast<std::int32_t>(std::size(cases)));
  for (std::int32_t i = 0; i < pad.MemoCount(); ++i) {
    // The int{} conversions make the bytes print as numbers; a std::uint8_t would be streamed as a
    // character.
    SCOPED_TRACE(::testing::Message() << "status " << int{cases[i].status} << ", private "
                                      << int{cases[i].private_flag});
    pad.SetMemoIndex(i);
    EXPECT_EQ(pad.MemoOmitted(), cases[i].omitted);
    EXPECT_EQ(pad.MemoPrivate(), cases[i].is_private);
  }
}

TEST(PilotMemoPadTest, TextEndsAtNulForMemoTextAndTitle) {
  // The explicit length of 19 is needed, since a string built from the literal alone would stop at
  // the NUL. The stored text keeps all 19 bytes, while MemoText and MemoTitle give just the 5
  // before it.
  const std::string text("Title\0\r\nhidden line", 19);
  TPMemoPad pad = LoadBytes(MemoPadBuilder().Memo({.record_id = 1, .text = text}).Build());
  EXPECT_EQ(pad.Memo(0).Text, text);
  EXPECT_EQ(pad.MemoText(), "Title");
  EXPECT_EQ(pad.MemoTitle(0), "Title");
}

TEST(PilotMemoPadTest, AccessorsReadMemoAtMemoIndex) {
  TPMemoPad pad = LoadBytes(SmallArchive());
  pad.SetMemoIndex(1);
  EXPECT_EQ(pad.MemoText(), std::string(300, 'x'));
  EXPECT_EQ(pad.MemoCategory(), 0);
  EXPECT_TRUE(pad.MemoPrivate());
  EXPECT_FALSE(pad.MemoOmitted());
  EXPECT_EQ(pad.MemoRecordId(), 2);
  pad.SetMemoIndex(2);
  EXPECT_EQ(pad.MemoCategory(), 1);  // "Home" sorts first
  EXPECT_TRUE(pad.MemoOmitted());
}

// Indexes up to 16 are accepted, as the mapping test shows, and 17 is the first that is damage.
// Messages number memos and categories from 1 in archive order.
TEST(PilotMemoPadTest, CategoryIndexAboveSixteenIsDamage) {
  // The 32 good memos ahead of the bad one show that a late fault still discards everything read
  // before it.
  MemoPadBuilder in_memo;
  for (int i = 1; i <= 32; ++i) in_memo.Memo({.record_id = i, .text = "fine"});
  in_memo.Memo({.record_id = 33, .text = "bad", .category_index = 211});
  struct Case {
    std::string bytes, problem;
  };
  const Case cases[] = {
      {MemoPadBuilder().Memo({.record_id = 1, .text = "m", .category_index = 17}).Build(),
       "memo 1 has category index 17"},
      {in_memo.Build(), "memo 33 has category index 211"},
      {MemoPadBuilder().Category(1, "A").Category(17, "B").Build(),
       "category 2 has category index 17"},
      {MemoPadBuilder().Category(1, "A").Category(2, "B").Category(211, "C").Build(),
       "category 3 has category index 211"},
  };
  testing::TempDir dir;
  const std::string path = dir.File("Memopad.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    testing::WriteTestFile(path, c.bytes);
    TPMemoPad pad;
    pad.SetInputFile(path);
    pad.Clear();
    // Loaded through Load, the message carries the full path as set, not just the file name.
    EXPECT_THROW_MSG(pad.Load(), ScrivletError, path + " is damaged: " + c.problem);
    EXPECT_THAT(pad.CategoryList(), IsEmpty());
    EXPECT_THAT(pad.MemoList(), IsEmpty());
  }
}

// Cuts the archive at each length from 0 to one byte short, so the end falls inside every kind of
// field once. Each cut must be reported as an early end, never as some other damage.
TEST(PilotMemoPadTest, EveryCutOffArchiveEndsEarly) {
  const std::string bytes = SmallArchive();
  ASSERT_NO_THROW(LoadBytes(bytes));
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    TPMemoPad pad;
    // Calls LoadFromBytes directly, because LoadBytes would not return a reader to inspect after
    // the throw.
    EXPECT_THROW_MSG(pad.LoadFromBytes(bytes.substr(0, length), kName), ScrivletError,
                     "Memopad.dat is damaged: it ends early");
    EXPECT_THAT(pad.CategoryList(), IsEmpty());
    EXPECT_THAT(pad.MemoList(), IsEmpty());
  }
}

// The schema and each entry's field types are the desktop's six fields; a file departing
// from them is damaged where it departs, never read on.
TEST(PilotMemoPadTest, ASchemaOrFieldTypeOtherThanTheMemoTablesIsDamage) {
  MemoPadBuilder builder;
  builder.Category(1, "Work");
  // With no memos added yet, the archive ends where memo 1 will begin, so its size is that offset.
  // The same builder then takes the memos and is built again.
  const std::size_t memos_at = builder.Build().size();
  const std::size_t schema_at = memos_at - 38;  // the 34-byte schema, then the field count
  for (int n = 1; n <= 32; ++n) builder.Memo({.record_id = n, .text = "m"});
  const std::string archive = builder.Build();
  ASSERT_NO_THROW(LoadBytes(archive));
  // Entry n (texts of 1 byte): 33 fixed bytes, the text, a 16-byte trailer.
  const auto memo_at = [&](std::size_t n) { return memos_at + (n - 1) * 50; };

  // Schema types take 2 bytes each from offset 22, so the fourth, the text's, is at 28. In a memo
  // entry the fields start at 0, 8, 16, 24, 34 and 42; the text field takes 10 bytes here because
  // it holds one byte of text, and longer texts would shift the last two.
  const struct {
    std::size_t at;
    char value;
    const char* problem;
  } kCases[] = {
      {schema_at + 4, 7, "its memo table has 7 fields per row and 6 in its schema, not 6"},
      {schema_at + 20, 5, "its memo table has 6 fields per row and 5 in its schema, not 6"},
      {schema_at + 22, 2, "its memo table's record id has field type 2 in its schema"},
      {schema_at + 28, 1, "its memo table's text has field type 1 in its schema"},
      {memo_at(1), 0, "memo 1's record id has field type 0"},
      {memo_at(2) + 8, 3, "memo 2's status has field type 3"},
      {memo_at(3) + 16, 5, "memo 3's position has field type 5"},
      {memo_at(4) + 24, 1, "memo 4's text has field type 1"},
      {memo_at(32) + 34, 17, "memo 32's private flag has field type 17"},
      {memo_at(5) + 42, 6, "memo 5's category has field type 6"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.problem);
    std::string bytes = archive;
    // Only one byte changes per case. Numbers are stored low byte first, so writing the first byte
    // of a field type replaces its low part and leaves the upper bytes zero.
    bytes[c.at] = c.value;
    TPMemoPad pad;
    EXPECT_THROW_MSG(pad.LoadFromBytes(bytes, kName), ScrivletError,
                     std::string("Memopad.dat is damaged: ") + c.problem);
    EXPECT_THAT(pad.MemoList(), IsEmpty());
  }
  // A field type's upper bytes count as well.
  std::string bytes = archive;
  // Sets the third byte of a 32-bit type whose proper value is 6, giving 65536 + 6 = 65542. A
  // reader that looked at the low byte or low 16 bits alone would accept it.
  bytes[memo_at(1) + 34 + 2] = 1;
  EXPECT_THROW_MSG(LoadBytes(bytes), ScrivletError,
                   "Memopad.dat is damaged: memo 1's private flag has field type 65542");
}

// An empty file opens normally, so it counts as damage and not as a file that cannot be opened.
TEST(PilotMemoPadTest, EmptyFileEndsEarly) {
  testing::TempDir dir;
  TPMemoPad pad;
  pad.SetInputFile(dir.File("Memopad.dat"));
  testing::WriteTestFile(pad.InputFile(), "");
  pad.Clear();
  EXPECT_THROW_MSG(pad.Load(), ScrivletError, pad.InputFile() + " is damaged: it ends early");
  EXPECT_THAT(pad.CategoryList(), IsEmpty());
}

TEST(PilotMemoPadTest, HugeFieldCountEndsEarly) {
  // INT_MAX claims 357,913,941 memos, so the reader must notice the shortage of bytes rather than
  // trust the count. The padding is zeros, so checking the first field type before the remaining
  // size would report field type 0 instead of an early end.
  std::string bytes = MemoPadBuilder().FieldCount(INT_MAX).Build();
  bytes.resize(100, '\0');  // 15 bytes after the memo table header: not one memo
  EXPECT_THROW_MSG(LoadBytes(bytes), ScrivletError, "Memopad.dat is damaged: it ends early");
}

TEST(PilotMemoPadTest, UnreadableFileLeavesListsUnchanged) {
  testing::TempDir dir;
  TPMemoPad pad = LoadBytes(SmallArchive());
  // Held as a copy, so the later comparison is not the reader's list against itself.
  const MemoItems memos = pad.MemoList();
  // Covers a missing file, a folder and an empty name. Clear is deliberately not called before
  // Load, since the point is that a failed open keeps the earlier lists.
  for (const std::string& path : {dir.File("missing.dat"), dir.Path(), std::string()}) {
    SCOPED_TRACE(path);
    pad.SetInputFile(path);
    EXPECT_THROW_MSG(pad.Load(), ScrivletError, "Cannot open file " + path);
    EXPECT_EQ(pad.MemoList(), memos);
    EXPECT_EQ(pad.CategoryCount(), 3);
  }
}

TEST(PilotMemoPadTest, ReadsOutsideTheListsRaiseListIndexError) {
  TPMemoPad pad = LoadBytes(SmallArchive());  // 3 categories, 3 memos
  auto out_of_bounds = [](long long index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
  };
  // Index 3 is the first past the end of both lists, which hold three entries each, so one set of
  // indexes serves for memos and categories alike.
  for (std::int32_t index : {5, 3, -1}) {
    SCOPED_TRACE(index);
    // Setting an index outside the list is accepted and stored as given; the error comes only when
    // a memo is read through it.
    pad.SetMemoIndex(index);
    EXPECT_EQ(pad.MemoIndex(), index);
    EXPECT_THROW_MSG(pad.MemoText(), ListIndexError, out_of_bounds(index));
    EXPECT_THROW_MSG(pad.MemoCategory(), ListIndexError, out_of_bounds(index));
    EXPECT_THROW_MSG(pad.MemoPrivate(), ListIndexError, out_of_bounds(index));
    EXPECT_THROW_MSG(pad.MemoOmitted(), ListIndexError, out_of_bounds(index));
    EXPECT_THROW_MSG(pad.MemoRecordId(), ListIndexError, out_of_bounds(index));
    EXPECT_THROW_MSG(pad.MemoTitle(index), ListIndexError, out_of_bounds(index));
    EXPECT_THROW_MSG(pad.Memo(index), ListIndexError, out_of_bounds(index));
    EXPECT_THROW_MSG(pad.CategoryName(index), ListIndexError, out_of_bounds(index));
  }
  pad.Clear();
  // Clear empties the lists but keeps the memo index, so the -1 left by the loop's last round is
  // what the message reports. Index 0 is then out of bounds as well, because the list is empty.
  EXPECT_THROW_MSG(pad.MemoText(), ListIndexError, out_of_bounds(-1));
  pad.SetMemoIndex(0);
  EXPECT_THROW_MSG(pad.MemoRecordId(), ListIndexError, out_of_bounds(0));
}

TEST(PilotMemoPadTest, ClearThenLoadAgainGivesTheSameListsAndKeepsProperties) {
  testing::TempDir dir;
  TPMemoPad pad;
  pad.SetInputFile(dir.File("Memopad.dat"));
  testing::WriteTestFile(pad.InputFile(), testing::DemoMemoPadArchive());
  // Setting the index before anything is loaded is allowed, and it survives both Clear and Load.
  pad.SetMemoIndex(4);
  pad.Clear();
  pad.Load();
  // A copy of the reader keeps the texts of the first load for the comparison.
  const TPMemoPad first_load = pad;
  // These references are into the copy, so clearing and reloading pad does not disturb them.
  const std::vector<std::string>& categories = first_load.CategoryList();
  const MemoItems& memos = first_load.MemoList();

  pad.Clear();
  EXPECT_THAT(pad.CategoryList(), IsEmpty());
  EXPECT_THAT(pad.MemoList(), IsEmpty());
  EXPECT_EQ(pad.InputFile(), dir.File("Memopad.dat"));
  EXPECT_EQ(pad.MemoIndex(), 4);

  pad.Load();
  EXPECT_EQ(pad.CategoryList(), categories);
  EXPECT_EQ(pad.MemoList(), memos);
  EXPECT_EQ(pad.MemoIndex(), 4);
}

#ifndef _WIN32  // sets the times through utimensat
// A second Load of the same path reads the file again once it has changed since the first:
// rewritten in place with the same length, replaced by another file, or cut short.
TEST(PilotMemoPadTest, LoadAfterTheFileChangedReadsItAgain) {
  testing::TempDir dir;
  const std::string path = dir.File("Memopad.dat");
  auto archive = [](std::string text) {
    return MemoPadBuilder().Memo({.record_id = 1, .text = std::move(text)}).Build();
  };
  // A modification time of its own for each version, so that no clock tick hides a change.
  auto write_version = [&](const std::string& bytes, long seconds) {
    testing::WriteTestFile(path, bytes);
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  TPMemoPad pad;
  pad.SetInputFile(path);
  write_version(archive("first"), 1000);
  pad.Load();
  ASSERT_EQ(pad.Memo(0).Text, "first");

  // "first" and "again" both have 5 bytes, so the file size cannot reveal the change; a reader
  // that compared sizes alone would show the old text.
  write_version(archive("again"), 2000);  // same length, rewritten
  pad.Clear();
  pad.Load();
  EXPECT_EQ(pad.Memo(0).Text, "again");

  const TPMemoPad kept = pad;  // a copy keeps viewing the bytes it was loaded from
  testing::WriteTestFile(dir.File("other.dat"), archive("third"));
  // On POSIX, rename replaces the existing target, so the path now leads to a different file,
  // again of the same length. The earlier copy must go on showing "again".
  ASSERT_EQ(std::rename(dir.File("other.dat").c_str(), path.c_str()), 0);
  pad.Clear();
  pad.Load();
  EXPECT_EQ(pad.Memo(0).Text, "third");
  EXPECT_EQ(kept.Memo(0).Text, "again");

  write_version(archive("third").substr(0, 60), 3000);
  pad.Clear();
  // The reader must report the shortened file as it now is, not fall back on bytes kept from the
  // previous load.
  EXPECT_THAT([&] { pad.Load(); },
              ThrowsMessage<ScrivletError>(StrEq(path + " is damaged: it ends early")));
  EXPECT_THAT(pad.MemoList(), IsEmpty());
}
#endif

}  // namespace
}  // namespace scrivlet
