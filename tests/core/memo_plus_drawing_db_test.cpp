// Tests of the Memo PLUS backup database reader.
#include "core/readers/memo_plus_drawing_db.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "support/error_text.h"
#include "support/pdb_builder.h"
#include "support/real_samples.h"
#include "support/temp_dir.h"

namespace scrivlet {

// Runs hand-built Palm database files through TMemoPlusDrawingDB and checks the entries, drawings,
// current entry and version it ends up with. Record builders from the support code make the bytes,
// PalmDatabase wraps them in a file, and the fixture writes that file, points its reader at it and
// calls Load. Expected entries are written out as literals, while expected drawings are decoded
// from the same packed bytes that went into the record. Load appends to what the reader holds, so
// tests that want only the new file's content call Clear first. Tests of failing loads first fill
// the reader, take a snapshot of its state and compare against it after the exception.
void PrintTo(const MemoPlusEntry& e, std::ostream* os) {
  *os << "{key " << e.Key << ", id " << e.RecordId << ", title \"" << e.Title << "\", drawing "
      << e.DrawingNumber << ", note \"" << e.Note << "\"}";
}

namespace {

using testing::DrawingBytes;
using testing::kMemoPlusVariant1;
using testing::kMemoPlusVariant2;
using testing::kMemoPlusVariant3;
using testing::kMemoPlusVariant4;
using testing::PalmDatabase;
using testing::TempDir;
using testing::Variant1Record;
using testing::Variant2Record;
using testing::Variant3NoteRecord;
using testing::Variant3Record;
using testing::Variant4Record;
using testing::WriteTestFile;

// The list holds unsigned char so that values such as 0xFF can be written in braces; with a signed
// char they would be a narrowing error. Building from iterators keeps zero bytes.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Matching such a bitmap shows that the reader took the right 2800 bytes. The order of pixels
// within them is checked by coordinates in DrawingBytesAreRowsOfTwentyMostSignificantBitLeft.
MonochromeBitmap BitmapOf(const std::string& drawing_bytes) {
  return MonochromeBitmap::FromPacked(drawing_bytes);
}

// Everything a failed Load must leave as it was.
struct Snapshot {
  std::vector<MemoPlusEntry> entries;
  std::vector<MonochromeBitmap> drawings;
  std::int32_t entry_index;
  std::uint8_t version;
  // Kept apart from the list because it need not equal the current entry's drawing: Drawing()
  // blanks it for an entry without one, and moving to such an entry leaves the previous picture in
  // it.
  MonochromeBitmap current_drawing;
};

// Reads CurrentDrawing() rather than Drawing(), which can blank the bitmap and throws when no
// entry is current. The members are values, so a later Load can't alter the snapshot.
Snapshot SnapshotOf(const TMemoPlusDrawingDB& db) {
  return {db.Entries(), db.Drawings(), db.EntryIndex(), db.Version(), db.CurrentDrawing()};
}

// Bitmaps are compared inside EXPECT_TRUE, so a mismatch reports just the failed expression, while
// entries go through EXPECT_EQ and are printed by PrintTo.
void ExpectUnchanged(const TMemoPlusDrawingDB& db, const Snapshot& before) {
  EXPECT_EQ(db.Entries(), before.entries);
  EXPECT_TRUE(db.Drawings() == before.drawings);
  EXPECT_EQ(db.EntryIndex(), before.entry_index);
  EXPECT_EQ(db.Version(), before.version);
  EXPECT_TRUE(db.CurrentDrawing() == before.current_drawing);
}

// GoogleTest builds a new fixture for each test, but cases looped over inside one test share db_
// and path_, so each case has to reset what the one before left.
class MemoPlusDrawingDbTest : public ::testing::Test {
 protected:
  // Writes the bytes as the database file and loads it as a conversion run does.
  void ClearAndLoad(const std::string& bytes) {
    // Without this the new entries would follow the old ones. It also sets EntryIndex to -1, which
    // a load that keeps nothing leaves in place.
    db_.Clear();
    LoadWithoutClear(bytes);
  }
  // Overwrites the file of the previous call and leaves the entries already in db_ alone. It also
  // points the reader back at path_ after a test has given it another file.
  void LoadWithoutClear(const std::string& bytes) {
    WriteTestFile(path_, bytes);
    db_.SetInputFile(path_);
    db_.Load();
  }

  // A loaded reader with two variant-2 entries, the second one current.
  void LoadSomethingFirst() {
    ClearAndLoad(PalmDatabase(
        kMemoPlusVariant2, {Variant2Record("one", kDrawingA), Variant2Record("two", kDrawingB)}));
    // Index 1 with the second drawing differs from what Clear gives (-1, white) and from what a
    // fresh load gives (0, first drawing), so a failed Load that resets the position is noticed.
    db_.SetEntryIndex(1);
  }

  // Points are (x, y) on a 160 by 140 bitmap, packed in 20 bytes a row. Pixel (5, 7) falls in byte
  // 7 * 20 + 5 / 8 = 140, with mask 0x80 >> 5 = 0x04. The three drawings share no pixel, so a
  // mix-up shows.
  const std::string kDrawingA = DrawingBytes({{0, 0}, {5, 7}});
  const std::string kDrawingB = DrawingBytes({{80, 70}});
  const std::string kDrawingC = DrawingBytes({{159, 139}, {1, 138}});

  // Must be declared before path_, whose initializer calls dir_.File: members are initialized in
  // declaration order.
  TempDir dir_;
  std::string path_ = dir_.File("MemoPlusDrawingDB.PDB");
  TMemoPlusDrawingDB db_;
};

TEST_F(MemoPlusDrawingDbTest, Variant1KeepsOnlyRecordsWithDrawingsKeyedByPosition) {
  ClearAndLoad(PalmDatabase(
      kMemoPlusVariant1, {Variant1Record(1001, "first", kDrawingA), Variant1Record(1002, "second"),
                          Variant1Record(-2, "third", kDrawingB)}));

  EXPECT_EQ(db_.Version(), 1);
  // The key is the record's position among all records, so dropping the second leaves keys 1 and
  // 3. The drawing number counts only the drawings kept, giving 1 and 2.
  EXPECT_EQ(db_.Entries(),
            (std::vector<MemoPlusEntry>{{1, 1001, "first", 1, ""}, {3, -2, "third", 2, ""}}));
  ASSERT_EQ(db_.Drawings().size(), 2u);
  EXPECT_TRUE(db_.Drawings()[0] == BitmapOf(kDrawingA));
  EXPECT_TRUE(db_.Drawings()[1] == BitmapOf(kDrawingB));
  EXPECT_EQ(db_.EntryIndex(), 0);
  EXPECT_TRUE(db_.HasDrawing());
  // DrawingNumber() is the zero-based index into Drawings(), one less than the number stored in
  // the entry; an entry without a drawing stores 0 and so gives -1.
  EXPECT_EQ(db_.DrawingNumber(), 0);
  EXPECT_TRUE(db_.CurrentDrawing() == BitmapOf(kDrawingA));

  EXPECT_TRUE(db_.FindRecord(-2));
  EXPECT_EQ(db_.EntryIndex(), 1);
  EXPECT_EQ(db_.DrawingNumber(), 1);
  EXPECT_TRUE(db_.Drawing() == BitmapOf(kDrawingB));

  // The record without a drawing was not kept, so its id is not found.
  EXPECT_FALSE(db_.FindRecord(1002));
  // A failed search leaves the entry found before it current.
  EXPECT_EQ(db_.EntryIndex(), 1);
}

TEST_F(MemoPlusDrawingDbTest, Variant1WithoutDrawingsKeepsNothing) {
  ClearAndLoad(PalmDatabase(kMemoPlusVariant1, {Variant1Record(1, "a"), Variant1Record(2, "b")}));
  EXPECT_EQ(db_.Version(), 1);
  EXPECT_TRUE(db_.Entries().empty());
  // Clear set -1, and since no entry was kept there is nothing to make current.
  EXPECT_EQ(db_.EntryIndex(), -1);
}

TEST_F(MemoPlusDrawingDbTest, EachVariantWithoutRecordsLoadsEmpty) {
  const struct {
    std::string_view signature;
    std::uint8_t version;
  } kCases[] = {{kMemoPlusVariant1, 1},
                {kMemoPlusVariant2, 2},
                {kMemoPlusVariant3, 3},
                {kMemoPlusVariant4, 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.signature);
    std::string file = PalmDatabase(c.signature, {});
    // 78 bytes of header, no record list and the 2-byte gap.
    ASSERT_EQ(file.size(), 80u);
    ClearAndLoad(file);
    // The version comes from the signature alone, so it is set even when there are no records.
    EXPECT_EQ(db_.Version(), c.version);
    EXPECT_TRUE(db_.Entries().empty());
    EXPECT_TRUE(db_.Drawings().empty());
    EXPECT_EQ(db_.EntryIndex(), -1);
  }
}

// The header is 14 bytes: a big-endian id, byte 4, the flag and 8 ignored bytes. It is used as
// read when byte 4 is 0 and the flag is 0 or 1; otherwise it is read again from one byte later.
// That second reading is final, whatever its byte 4 holds, and any flag but 0 then means a
// drawing.
TEST_F(MemoPlusDrawingDbTest, Variant1HeaderIsReadAgainOneByteLaterWhenItsFixedBytesAreOff) {
  const std::string kNul(1, '\0');
  // The size-and-character form is needed for the NUL, because a plain "\0" literal would make an
  // empty string.
  const std::string kTail = kNul + kDrawingA;  // the title's NUL, then the drawing
  // In the flag 2 case the first reading sees id 00 00 00 05, byte 4 = 0 and flag 2, so it is
  // dropped. One byte on, the id is 00 00 05 00 = 5 * 256 = 1280, byte 4 is 2 and the flag is 7,
  // so the title "C" and its drawing are kept.
  const struct {
    const char* name;
    std::string record;
    std::vector<MemoPlusEntry> entries;
  } kCases[] = {
      {"byte 4 is 0 and flag 1: used as read, bytes 6 to 13 ignored",
       Bytes({0x00, 0x00, 0x01, 0x00,                           // record id 256
              0x00,                                             // 0
              0x01,                                             // flag
              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})  // not read
           + "A" + kTail,
       {{1, 256, "A", 1, ""}, {2, 9, "next", 2, ""}}},
      {"byte 4 is 0 and flag 0: used as read, so byte 6 is not taken for the flag",
       Bytes({0x00, 0x00, 0x00, 0x03,                           // record id 3
              0x00,                                             // 0
              0x00,                                             // flag
              0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})  // not read
           + "E" + kNul,
       {{2, 9, "next", 1, ""}}},
      {"a stray byte before the header: byte 4 is the id's low byte",
       Bytes({0xAA,                                             // stray byte
              0x00, 0x00, 0x00, 0x2A,                           // record id 42
              0x00,                                             // 0
              0x01,                                             // flag
              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})  // not read
           + "B" + kTail,
       {{1, 42, "B", 1, ""}, {2, 9, "next", 2, ""}}},
      {"flag 2: the second reading stands although its byte 4 is 2, and flag 7 is a drawing",
       Bytes({0x00,                    // stray byte
              0x00, 0x00, 0x05, 0x00,  // record id 1280; the first reading's byte 4 is 0
              0x02,                    // byte 4, and the first reading's flag 2
              0x07,                    // flag
              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})  // not read
           + "C" + kTail,
       {{1, 1280, "C", 1, ""}, {2, 9, "next", 2, ""}}},
      {"flag 3: the second reading's flag 0 means no drawing, so nothing is kept",
       Bytes({0x00,                    // stray byte
              0x00, 0x00, 0x05, 0x00,  // record id 1280; the first reading's byte 4 is 0
              0x03,                    // byte 4, and the first reading's flag 3
              0x00,                    // flag
              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})  // not read
           + "D" + kNul,
       {{2, 9, "next", 1, ""}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The second record follows directly on the first, so a reading that ended a byte too early or
    // too late would spoil its id, title or drawing.
    ClearAndLoad(PalmDatabase(kMemoPlusVariant1, {c.record, Variant1Record(9, "next", kDrawingB)}));
    EXPECT_EQ(db_.Entries(), c.entries);
    ASSERT_FALSE(db_.Drawings().empty());
    // The last drawing is checked because "next" has the first or second one, depending on whether
    // the record before it was kept.
    EXPECT_TRUE(db_.Drawings().back() == BitmapOf(kDrawingB));
  }
}

TEST_F(MemoPlusDrawingDbTest, TitleFieldIsCutAtItsFirstNulAndAlwaysTakesSixteenBytes) {
  const struct {
    std::string field;
    std::string title;
  } kCases[] = {
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {std::string("\0BCDEFGHIJKLMNOP", 16), ""},
      {std::string("AB\0DEFGHIJKLMNOP", 16), "AB"},
      {std::string("\xE9t\xE9\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), "\xE9t\xE9"},
  };
  for (const auto& c : kCases) {
    // Guards the explicit lengths above: a field of another size would shift the start of the note
    // and test something else.
    ASSERT_EQ(c.field.size(), 16u);
    SCOPED_TRACE(c.title);
    // Variant 4 has no flag byte, so the title field comes first and the note right after it. The
    // full sixteen-letter title has no NUL and still must not run into "note".
    ClearAndLoad(PalmDatabase(kMemoPlusVariant4, {c.field + "note" + '\0'}));
    EXPECT_EQ(db_.Entries(), (std::vector<MemoPlusEntry>{{1, 0, c.title, 0, "note"}}));
  }
}

TEST_F(MemoPlusDrawingDbTest, DrawingBytesAreRowsOfTwentyMostSignificantBitLeft) {
  std::string corners(2800, '\0');
  // Byte i covers row i / 20 and starts at column (i % 20) * 8. Byte 19 therefore starts at x =
  // 152, and its lowest bit is x = 159; byte 2799 is row 139, column byte 19.
  corners[0] = '\x80';     // (0, 0)
  corners[19] = '\x01';    // (159, 0)
  corners[2799] = '\x01';  // (159, 139)
  const std::string blank(2800, '\0');
  ClearAndLoad(PalmDatabase(kMemoPlusVariant2,
                            {Variant2Record("corners", corners), Variant2Record("blank", blank)}));

  const MonochromeBitmap& drawing = db_.Drawing();
  std::vector<std::pair<int, int>> black;
  // Every pixel is visited, so a stray black one fails the test too. Going row by row gives the
  // order of the expected list.
  for (int y = 0; y < 140; ++y) {
    for (int x = 0; x < 160; ++x) {
      if (drawing.IsBlack(x, y)) black.emplace_back(x, y);
    }
  }
  EXPECT_EQ(black, (std::vector<std::pair<int, int>>{{0, 0}, {159, 0}, {159, 139}}));

  // An all-white drawing is still a drawing.
  db_.SetEntryIndex(1);
  EXPECT_TRUE(db_.HasDrawing());
  EXPECT_EQ(db_.Entries()[1].DrawingNumber, 2);
  EXPECT_TRUE(db_.Drawing().IsAllWhite());
}

TEST_F(MemoPlusDrawingDbTest, Variant2RecordsAllHaveDrawings) {
  ClearAndLoad(PalmDatabase(kMemoPlusVariant2,
                            {Variant2Record("one", kDrawingA), Variant2Record("two", kDrawingB)}));
  EXPECT_EQ(db_.Version(), 2);
  // This variant stores no record ids, so both read as 0.
  EXPECT_EQ(db_.Entries(),
            (std::vector<MemoPlusEntry>{{1, 0, "one", 1, ""}, {2, 0, "two", 2, ""}}));
  ASSERT_EQ(db_.Drawings().size(), 2u);
  EXPECT_TRUE(db_.Drawings()[1] == BitmapOf(kDrawingB));
  EXPECT_TRUE(db_.CurrentDrawing() == BitmapOf(kDrawingA));
}

TEST_F(MemoPlusDrawingDbTest, Variant3FlagOneMeansADrawingAnyOtherANote) {
  ClearAndLoad(PalmDatabase(kMemoPlusVariant3, {Variant3NoteRecord("two", "a note", 2),
                                                Variant3Record("picture", kDrawingA),
                                                Variant3NoteRecord("zero", "", 0)}));
  EXPECT_EQ(db_.Version(), 3);
  // Drawings are numbered apart from records: the picture is the second record but holds drawing
  // 1, and both notes hold 0.
  EXPECT_EQ(db_.Entries(),
            (std::vector<MemoPlusEntry>{
                {1, 0, "two", 0, "a note"}, {2, 0, "picture", 1, ""}, {3, 0, "zero", 0, ""}}));
  ASSERT_EQ(db_.Drawings().size(), 1u);
  EXPECT_TRUE(db_.Drawings()[0] == BitmapOf(kDrawingA));
  // The first entry is current after loading, and it is a note.
  EXPECT_FALSE(db_.HasDrawing());
  EXPECT_EQ(db_.DrawingNumber(), -1);
}

TEST_F(MemoPlusDrawingDbTest, Variant4RecordsHaveNotesAndNoDrawings) {
  ClearAndLoad(PalmDatabase(kMemoPlusVariant4, {Variant4Record("shopping", "milk\r\neggs"),
                                                Variant4Record("empty", "")}));
  EXPECT_EQ(db_.Version(), 4);
  // The line break inside the note comes through as CR LF, unconverted.
  EXPECT_EQ(db_.Entries(), (std::vector<MemoPlusEntry>{{1, 0, "shopping", 0, "milk\r\neggs"},
                                                       {2, 0, "empty", 0, ""}}));
  EXPECT_TRUE(db_.Drawings().empty());
  EXPECT_FALSE(db_.HasDrawing());
  EXPECT_TRUE(db_.Drawing().IsAllWhite());
}

TEST_F(MemoPlusDrawingDbTest, EntryIndexCopiesADrawingInAndDrawingBlanksItForAnEntryWithout) {
  ClearAndLoad(PalmDatabase(kMemoPlusVariant3, {Variant3NoteRecord("note", "text"),
                                                Variant3Record("picture", kDrawingA)}));
  // Nothing was copied in for the first entry, so the bitmap is still white from Clear.
  EXPECT_TRUE(db_.CurrentDrawing().IsAllWhite());

  db_.SetEntryIndex(1);
  EXPECT_TRUE(db_.CurrentDrawing() == BitmapOf(kDrawingA));

  // Moving to an entry without a drawing leaves the bitmap; asking for it blanks it.
  db_.SetEntryIndex(0);
  EXPECT_TRUE(db_.CurrentDrawing() == BitmapOf(kDrawingA));
  EXPECT_TRUE(db_.Drawing().IsAllWhite());
  EXPECT_TRUE(db_.CurrentDrawing().IsAllWhite());
}

TEST_F(MemoPlusDrawingDbTest, FindRecordInVariantsWithoutIdsMatchesOnlyZeroAndEndsOnTheLast) {
  const struct {
    std::string_view signature;
    std::vector<std::string> records;
  } kCases[] = {
      {kMemoPlusVariant2,
       {Variant2Record("a", kDrawingA), Variant2Record("b", kDrawingB),
        Variant2Record("c", kDrawingC)}},
      {kMemoPlusVariant3,
       {Variant3Record("a", kDrawingA), Variant3NoteRecord("b", "n"),
        Variant3Record("c", kDrawingC)}},
      {kMemoPlusVariant4,
       {Variant4Record("a", "1"), Variant4Record("b", "2"), Variant4Record("c", "3")}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.signature);
    ClearAndLoad(PalmDatabase(c.signature, c.records));
    // The failed searches come first, while the index is still 0, to show that they don't move it
    // before the search for 0 does.
    EXPECT_FALSE(db_.FindRecord(7));
    EXPECT_FALSE(db_.FindRecord(-1));
    EXPECT_EQ(db_.EntryIndex(), 0);
    EXPECT_TRUE(db_.FindRecord(0));
    // All three ids are 0, and the search goes on past the first match, so the last match stands.
    EXPECT_EQ(db_.EntryIndex(), 2);
    EXPECT_EQ(db_.Entries()[2].Title, "c");
  }
}

TEST_F(MemoPlusDrawingDbTest, FindRecordMakesTheLastOfTwoEntriesWithTheSameIdCurrent) {
  ClearAndLoad(PalmDatabase(kMemoPlusVariant1, {Variant1Record(5, "early", kDrawingA),
                                                Variant1Record(9, "other", kDrawingB),
                                                Variant1Record(5, "late", kDrawingC)}));
  EXPECT_TRUE(db_.FindRecord(5));
  EXPECT_EQ(db_.EntryIndex(), 2);
  EXPECT_TRUE(db_.Drawing() == BitmapOf(kDrawingC));

  EXPECT_TRUE(db_.FindRecord(9));
  EXPECT_TRUE(db_.Drawing() == BitmapOf(kDrawingB));
  EXPECT_FALSE(db_.FindRecord(6));
  // The search for 6 fails and leaves the index where the search for 9 put it.
  EXPECT_EQ(db_.EntryIndex(), 1);
}

// The look-up the page uses: the last entry's drawing, none for an entry without one, and
// the current entry left where it was.
TEST_F(MemoPlusDrawingDbTest, DrawingForGivesTheLastEntrysDrawingWithoutMovingTheCurrentOne) {
  ClearAndLoad(PalmDatabase(kMemoPlusVariant3,
                            {Variant3Record("a", kDrawingA), Variant3Record("b", kDrawingB),
                             Variant3NoteRecord("c", "no drawing")}));
  EXPECT_EQ(db_.DrawingFor(7), nullptr);
  // Every id is 0 in this variant, and the last entry with it has only a note.
  EXPECT_EQ(db_.DrawingFor(0), nullptr);
  // FindRecord(0) would have moved to index 2 here; DrawingFor leaves the index alone.
  EXPECT_EQ(db_.EntryIndex(), 0);

  ClearAndLoad(PalmDatabase(kMemoPlusVariant1, {Variant1Record(5, "early", kDrawingA),
                                                Variant1Record(9, "other", kDrawingB),
                                                Variant1Record(5, "late", kDrawingC)}));
  // The assertion ends the test on a null pointer, before the next line dereferences it.
  ASSERT_NE(db_.DrawingFor(5), nullptr);
  EXPECT_TRUE(*db_.DrawingFor(5) == BitmapOf(kDrawingC));
  ASSERT_NE(db_.DrawingFor(9), nullptr);
  EXPECT_TRUE(*db_.DrawingFor(9) == BitmapOf(kDrawingB));
  EXPECT_EQ(db_.EntryIndex(), 0);
}

TEST_F(MemoPlusDrawingDbTest, TextRunningToTheEndOfTheDataKeepsEveryByte) {
  std::string v4 = PalmDatabase(kMemoPlusVariant4, {Variant4Record("t", "abc")});
  // With its NUL gone, the note ends where the file does. The end of the data closes a text just
  // as a NUL does, unlike the fixed-size parts, where running out is an error.
  v4.pop_back();  // the note's NUL
  ClearAndLoad(v4);
  EXPECT_EQ(db_.Entries(), (std::vector<MemoPlusEntry>{{1, 0, "t", 0, "abc"}}));

  // Flag 3 makes this a note too, since only flag 1 stands for a drawing.
  std::string v3 = PalmDatabase(kMemoPlusVariant3, {Variant3NoteRecord("t", "xy", 3)});
  v3.pop_back();
  ClearAndLoad(v3);
  EXPECT_EQ(db_.Entries(), (std::vector<MemoPlusEntry>{{1, 0, "t", 0, "xy"}}));

  // A variant-1 title without a drawing is not kept, but ending in it is no error.
  std::string v1 = PalmDatabase(kMemoPlusVariant1,
                                {Variant1Record(3, "kept", kDrawingA), Variant1Record(4, "cut")});
  v1.pop_back();
  ClearAndLoad(v1);
  EXPECT_EQ(db_.Entries(), (std::vector<MemoPlusEntry>{{1, 3, "kept", 1, ""}}));
}

TEST_F(MemoPlusDrawingDbTest, SecondLoadWithoutClearAppendsAndNumbersDrawingsOn) {
  // A new reader has EntryIndex 0 already; the first drawing must still become current.
  LoadWithoutClear(PalmDatabase(kMemoPlusVariant2, {Variant2Record("v2", kDrawingA)}));
  EXPECT_TRUE(db_.CurrentDrawing() == BitmapOf(kDrawingA));

  LoadWithoutClear(PalmDatabase(kMemoPlusVariant1,
                                {Variant1Record(4, "skip"), Variant1Record(3, "v1", kDrawingB)}));
  EXPECT_EQ(db_.Version(), 1);
  // The second key is the record's position in its own file, 2, and doesn't go on from the first
  // load, which would give 3. The drawing number does go on: one drawing was held, so the next is
  // 2.
  EXPECT_EQ(db_.Entries(), (std::vector<MemoPlusEntry>{{1, 0, "v2", 1, ""}, {2, 3, "v1", 2, ""}}));
  ASSERT_EQ(db_.Drawings().size(), 2u);
  // A further load doesn't move the current entry.
  EXPECT_EQ(db_.EntryIndex(), 0);
  EXPECT_TRUE(db_.FindRecord(3));
  EXPECT_TRUE(db_.Drawing() == BitmapOf(kDrawingB));
}

TEST_F(MemoPlusDrawingDbTest, ClearEmptiesTheListsAndKeepsVersionAndInputFile) {
  LoadSomethingFirst();
  db_.Clear();
  EXPECT_TRUE(db_.Entries().empty());
  EXPECT_TRUE(db_.Drawings().empty());
  EXPECT_TRUE(db_.CurrentDrawing().IsAllWhite());
  EXPECT_EQ(db_.EntryIndex(), -1);
  EXPECT_EQ(db_.Version(), 2);
  EXPECT_EQ(db_.InputFile(), path_);
}

TEST_F(MemoPlusDrawingDbTest, CurrentEntryOutsideEntriesIsAListIndexError) {
  TMemoPlusDrawingDB fresh;
  EXPECT_EQ(fresh.EntryIndex(), 0);
  EXPECT_THROW_MSG(fresh.HasDrawing(), ListIndexError, "List index out of bounds (0)");
  EXPECT_THROW_MSG(fresh.DrawingNumber(), ListIndexError, "List index out of bounds (0)");
  EXPECT_THROW_MSG(fresh.Drawing(), ListIndexError, "List index out of bounds (0)");
  // Writing the value held already does nothing, so it needs no entry.
  EXPECT_NO_THROW(fresh.SetEntryIndex(0));

  fresh.Clear();
  EXPECT_THROW_MSG(fresh.HasDrawing(), ListIndexError, "List index out of bounds (-1)");
  // A search in an empty list just fails, while the calls that need a current entry throw.
  EXPECT_FALSE(fresh.FindRecord(0));

  LoadSomethingFirst();
  // One past the last of two entries, one below the first, and 65536, whose low 16 bits are 0 and
  // which would pass as index 0 if it were narrowed.
  for (std::int32_t index : {2, -1, 65536}) {
    EXPECT_THROW_MSG(db_.SetEntryIndex(index), ListIndexError,
                     "List index out of bounds (" + std::to_string(index) + ")");
    EXPECT_EQ(db_.EntryIndex(), 1);
  }
  EXPECT_THROW(db_.SetEntryIndex(2), ListIndexError);
}

TEST_F(MemoPlusDrawingDbTest, OtherSignaturesAreNotAMemoPlusFile) {
  // The signature takes bytes 60 to 67, so 67 bytes leave it one short.
  std::string short_file = PalmDatabase(kMemoPlusVariant2, {}).substr(0, 67);
  const struct {
    const char* name;
    std::string file;
  } kCases[] = {
      {"type in lower case", PalmDatabase("g010G201", {Variant1Record(1, "a", kDrawingA)})},
      {"creator in lower case", PalmDatabase("G013g201", {Variant2Record("a", kDrawingA)})},
      {"unknown type G011", PalmDatabase("G011G201", {})},
      {"a Memo Pad database", PalmDatabase("DATAmemo", {})},
      {"too short for the signature", short_file},
      {"empty", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Needed in every round, because the failed Load of the round before set Version to 0. It also
    // leaves path_ as the input file, which the case then overwrites.
    LoadSomethingFirst();
    Snapshot before = SnapshotOf(db_);
    WriteTestFile(path_, c.file);
    EXPECT_THROW_MSG(db_.Load(), ScrivletError, "Not a Memo PLUS File");
    // Version is the one thing a wrong signature changes: it becomes 0, while entries, drawings
    // and position stay.
    before.version = 0;
    ExpectUnchanged(db_, before);
  }
}

TEST_F(MemoPlusDrawingDbTest, RealPalmMemoDatabaseIsNotAMemoPlusFile) {
  SCRIVLET_SKIP_WITHOUT_REAL_SAMPLES();
  // A new reader starts at EntryIndex 0; Clear makes it -1, the value expected after the failed
  // load.
  db_.Clear();
  db_.SetInputFile(testing::RealSamplePath("memodb-real.pdb"));
  EXPECT_THROW_MSG(db_.Load(), ScrivletError, "Not a Memo PLUS File");
  EXPECT_EQ(db_.Version(), 0);
  EXPECT_TRUE(db_.Entries().empty());
  EXPECT_EQ(db_.EntryIndex(), -1);
}

TEST_F(MemoPlusDrawingDbTest, MissingFileCannotBeOpenedAndChangesNothing) {
  LoadSomethingFirst();
  const Snapshot before = SnapshotOf(db_);
  const std::string missing = dir_.File("nowhere.pdb");
  db_.SetInputFile(missing);
  EXPECT_THROW_MSG(db_.Load(), ScrivletError, "Cannot open file " + missing);
  // Version stays 2 here, unlike after a wrong signature, because no signature was read.
  ExpectUnchanged(db_, before);
}

// Overwrites the big-endian count in the last two bytes of the 78-byte header and leaves the
// record list as it is, so the count can claim more than the file holds. The file must have at
// least 78 bytes; it is taken by value, so the caller's string stays usable.
std::string WithRecordCount(std::string file, std::uint16_t count) {
  file[76] = static_cast<char>(count >> 8);
  file[77] = static_cast<char>(count & 0xFF);
  return file;
}

TEST_F(MemoPlusDrawingDbTest, FileEndingInsideAFixedSizeReadEndsEarlyAndChangesNothing) {
  // Two records: data from 78 + 16 + 2 = 96; the first is 14 + 2 + 2800 bytes long.
  const std::string v1 = PalmDatabase(
      kMemoPlusVariant1, {Variant1Record(1, "a", kDrawingA), Variant1Record(2, "b", kDrawingB)});
  ASSERT_EQ(v1.size(), 96u + 2 * 2816u);
  // One record each; data from 88.
  const std::string v2 = PalmDatabase(kMemoPlusVariant2, {Variant2Record("a", kDrawingA)});
  const std::string v3 = PalmDatabase(kMemoPlusVariant3, {Variant3NoteRecord("a", "b")});
  const std::string v4 = PalmDatabase(kMemoPlusVariant4, {Variant4Record("a", "b")});
  // Its flag 2 calls for a second reading one byte later, which the file can't give.
  const std::string realign = PalmDatabase(
      kMemoPlusVariant1, {Bytes({0x00, 0x00, 0x00, 0x01,                              // record id
                                 0x00,                                                // 0
                                 0x02,                                                // flag
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})});  // not read
  // Claims 65535 records and holds their whole record list and gap, but no record data.
  const std::string list_only =
      WithRecordCount(PalmDatabase(kMemoPlusVariant4, {}), 0xFFFF) + std::string(8 * 0xFFFF, '\0');

  // Most cuts stop one byte short of a part's end. In v1 the list ends at 78 + 2 * 8 = 94 and the
  // gap at 96, hence 93 and 95; the first header needs 14 bytes and gets 13. In v3 the flag byte
  // comes before the title, hence 88 + 1 + 15. The realigned header would need 15 bytes from 88,
  // but only 14 are there.
  const struct {
    const char* name;
    std::string file;
  } kCases[] = {
      {"no record count", v1.substr(0, 76)},
      {"half a record count", v1.substr(0, 77)},
      {"record list cut", v1.substr(0, 93)},
      {"gap cut", v1.substr(0, 95)},
      {"no record data", v1.substr(0, 96)},
      {"first header cut", v1.substr(0, 96 + 13)},
      {"first drawing cut", v1.substr(0, 96 + 16 + 2799)},
      {"second record missing", v1.substr(0, 96 + 2816)},
      {"second drawing short of its last byte", v1.substr(0, v1.size() - 1)},
      {"realigned header past the end", realign},
      {"variant 2 title field cut", v2.substr(0, 88 + 15)},
      {"variant 2 drawing cut", v2.substr(0, v2.size() - 1)},
      {"variant 3 flag byte missing", v3.substr(0, 88)},
      {"variant 3 title field cut", v3.substr(0, 88 + 1 + 15)},
      {"variant 4 title field cut", v4.substr(0, 88 + 10)},
      {"65535 records claimed over a short list", WithRecordCount(v4, 0xFFFF)},
      {"65535 records listed but none there", list_only},
  };
  // A file of its own, because LoadSomethingFirst writes its good database to path_ in every
  // round.
  const std::string damaged = dir_.File("damaged.pdb");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    LoadSomethingFirst();
    const Snapshot before = SnapshotOf(db_);
    WriteTestFile(damaged, c.file);
    // Has to follow LoadSomethingFirst, which points the reader at path_.
    db_.SetInputFile(damaged);
    EXPECT_THROW_MSG(db_.Load(), ScrivletError, damaged + " is damaged: it ends early");
    // Version is compared as well: though the damaged file's signature was recognized, the reader
    // still reports 2 from the earlier load.
    ExpectUnchanged(db_, before);
  }
}

}  // namespace
}  // namespace scrivlet
