// Tests of the handheld's memo database, read through the Memo Pad archive reader.
#include "core/readers/palm_memo_db.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/readers/memo_plus_drawing_db.h"
#include "core/readers/pilot_memo_pad.h"
#include "support/error_text.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/real_samples.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using ::scrivlet::testing::HandheldMemo;
using ::scrivlet::testing::MemoDatabase;
using ::scrivlet::testing::PalmRecord;
using ::scrivlet::testing::PatchU32BE;
using ::scrivlet::testing::RecordOffsetField;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr char kName[] = "MemoDB.pdb";

TPMemoPad LoadBytes(const std::string& bytes) {
  TPMemoPad pad;
  pad.LoadFromBytes(bytes, kName);
  return pad;
}

// Category names by index; index 0 as the handheld names it.
std::vector<std::string> Names(std::vector<std::string> from_index_1) {
  from_index_1.insert(from_index_1.begin(), "Unfiled");
  return from_index_1;
}

std::string Repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(PalmMemoDbTest, ReadsRealMemoDatabase) {
  SCRIVLET_SKIP_WITHOUT_REAL_SAMPLES();
  const std::string path = testing::RealSamplePath("memodb-real.pdb");
  TPMemoPad pad;
  pad.SetInputFile(path);
  pad.Clear();
  pad.Load();

  EXPECT_THAT(pad.CategoryList(), ElementsAre("Unfiled", "Business", "Personal"));
  ASSERT_EQ(pad.MemoCount(), 5);
  const char* titles[] = {"Handheld Basics", "Four Ways to Enter Text",
                          "Download Free Applications", "Power Tips", "Navigator Button Tips"};
  for (std::int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const TPMemo& memo = pad.Memo(i);
    EXPECT_EQ(memo.RecordId, i + 2);
    EXPECT_EQ(memo.Category, 0);
    EXPECT_FALSE(memo.Private);
    EXPECT_FALSE(memo.Omitted);
    EXPECT_EQ(pad.MemoTitle(i), titles[i]);
    // The record's closing NUL is not text, and every line now ends with CR LF.
    EXPECT_EQ(memo.Text.find('\0'), std::string::npos);
    EXPECT_EQ(memo.Text.substr(std::string(titles[i]).size(), 2), "\r\n");
    for (std::size_t at = memo.Text.find('\n'); at != std::string::npos;
         at = memo.Text.find('\n', at + 1)) {
      ASSERT_EQ(memo.Text[at - 1], '\r') << "bare LF at " << at;
    }
  }
  // Bullets stay the handheld's Windows-1252 bytes.
  EXPECT_EQ(pad.Memo(0).Text.substr(0, 21), "Handheld Basics\r\n\r\n\x95 ");

  TMemoPlusDrawingDB drawings;
  drawings.SetInputFile(path);
  EXPECT_THROW_MSG(drawings.Load(), ScrivletError, "Not a Memo PLUS File");
}

TEST(PalmMemoDbTest, IndexZeroIsUnfiledAndNamedIndexesAreSortedByTheArchivesRule) {
  // Index 0 named otherwise, a gap at index 4, names that sort as in an archive.
  const std::vector<std::string> names = {"Misc", "work", "Home", "_misc", "", "Zeta"};
  std::vector<HandheldMemo> memos;
  for (std::uint8_t index = 0; index < 16; ++index) {
    memos.push_back({.text = "memo", .category_index = index, .unique_id = index});
  }
  const TPMemoPad pad = LoadBytes(MemoDatabase(names, memos));

  EXPECT_THAT(pad.CategoryList(), ElementsAre("Unfiled", "Home", "work", "Zeta", "_misc"));
  std::vector<std::int32_t> positions;
  for (const MemoListItem& item : pad.MemoList()) positions.push_back(item.Memo.Category);
  // Index 0 (named "Misc"), index 4 (no name) and 6 to 15 (no names) all give "Unfiled".
  EXPECT_THAT(positions, ElementsAre(0, 2, 1, 4, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(PalmMemoDbTest, CategoryNamesEndAtTheirFirstNulOrFillAllSixteenBytes) {
  const std::vector<std::string> names = {"", "sixteen bytes!!!", std::string("ab\0cd", 5), "Equal",
                                          "equal"};
  const TPMemoPad pad = LoadBytes(MemoDatabase(names, {{.text = "x", .category_index = 4}}));
  EXPECT_THAT(pad.CategoryList(),
              ElementsAre("Unfiled", "ab", "Equal", "equal", "sixteen bytes!!!"));
  EXPECT_EQ(pad.Memo(0).Category, 3);  // equal names keep index order
}

TEST(PalmMemoDbTest, AttributesGiveThePrivateAndOmittedFlagsAndTheUniqueIdTheRecordId) {
  const struct {
    std::uint8_t attributes;
    bool is_private;
    bool omitted;
    std::int32_t category;
  } cases[] = {
      {0x00, false, false, 0}, {0x40, false, false, 0}, {0x20, false, false, 0},
      {0x10, true, false, 0},  {0x80, false, true, 0},  {0x91, true, true, 1},
      {0x51, true, false, 1},  {0x0F, false, false, 0},
  };
  std::vector<PalmRecord> records;
  std::uint32_t id = 0xFFFFFF;
  for (const auto& c : cases) records.push_back({std::string("m\0", 2), c.attributes, id--});
  const std::string file = testing::PalmDatabase("MemoDB", testing::kMemoPadDatabase,
                                                 testing::MemoAppInfo(Names({"Work"})), records);

  const TPMemoPad pad = LoadBytes(file);
  ASSERT_EQ(pad.MemoCount(), static_cast<std::int32_t>(std::size(cases)));
  for (std::int32_t i = 0; i < pad.MemoCount(); ++i) {
    SCOPED_TRACE(static_cast<int>(cases[i].attributes));
    EXPECT_EQ(pad.Memo(i).Private, cases[i].is_private);
    EXPECT_EQ(pad.Memo(i).Omitted, cases[i].omitted);
    EXPECT_EQ(pad.Memo(i).Category, cases[i].category);
    EXPECT_EQ(pad.Memo(i).RecordId, 0xFFFFFF - i);
  }
}

TEST(PalmMemoDbTest, TextRunsToTheFirstNulAndBareLineFeedsBecomeCrLf) {
  const struct {
    std::string data;  // the record's data as stored
    std::string text;  // TPMemo::Text
    std::string title;
  } cases[] = {
      {std::string("Shopping\nmilk\neggs\0", 19), "Shopping\r\nmilk\r\neggs", "Shopping"},
      {std::string("no NUL\nat all"), "no NUL\r\nat all", "no NUL"},
      {std::string("cut\0after\nNUL", 13), "cut", "cut"},
      {std::string("\nstarts with LF\0", 16), "\r\nstarts with LF", ""},
      {std::string("\n\n\0", 3), "\r\n\r\n", ""},
      {std::string("already\r\nCR LF\r\n\n\0", 18), "already\r\nCR LF\r\n\r\n", "already"},
      {std::string("bare\rCR\0", 8), "bare\rCR", "bare"},
      {std::string("\0", 1), "", ""},
      {std::string(), "", ""},
      {std::string(60, 'x') + '\n', std::string(60, 'x') + "\r\n", std::string(50, 'x')},
      // The most a record can become: every byte a bare LF, up to the end of the file.
      {std::string(300, '\n'), Repeated("\r\n", 300), ""},
  };
  std::vector<PalmRecord> records;
  for (const auto& c : cases) records.push_back({c.data, 0, 1});
  const TPMemoPad pad =
      LoadBytes(testing::PalmDatabase("MemoDB", testing::kMemoPadDatabase, "", records));
  ASSERT_EQ(pad.MemoCount(), static_cast<std::int32_t>(std::size(cases)));
  for (std::int32_t i = 0; i < pad.MemoCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pad.Memo(i).Text, cases[i].text);
    EXPECT_EQ(pad.MemoTitle(i), cases[i].title);
  }
}

// The converted texts are written over the file's own bytes while the room in front of each
// text (the header, the record list, the closing NULs before it, less the CRs already added)
// holds its bare LFs; from the first text it doesn't, they are made apart. Either way the texts
// are the same, on both sides of the edge.
TEST(PalmMemoDbTest, BareLineFeedsConvertTheSameWhetherOrNotTheFileHasRoomForThem) {
  // In front of the second record: header 78, list 5 x 8, gap 2, the first record's NUL.
  constexpr int kRoom = 78 + 5 * 8 + 2 + 1;
  for (const int line_feeds : {kRoom - 1, kRoom, kRoom + 1}) {
    SCOPED_TRACE(line_feeds);
    const std::vector<std::string> data = {
        std::string("plain\0", 6),  // no bare LF: moves as it is
        std::string(static_cast<std::size_t>(line_feeds), '\n') + '\0',
        std::string("x\ny\0", 4),
        std::string("keep\0", 5),
        std::string("\r\nz\n\0", 5),
    };
    std::vector<PalmRecord> records;
    for (const std::string& d : data) records.push_back({d, 0, 1});
    const TPMemoPad pad =
        LoadBytes(testing::PalmDatabase("MemoDB", testing::kMemoPadDatabase, "", records));
    ASSERT_EQ(pad.MemoCount(), 5);
    EXPECT_EQ(pad.Memo(0).Text, "plain");
    EXPECT_EQ(pad.Memo(1).Text, Repeated("\r\n", line_feeds));
    EXPECT_EQ(pad.Memo(2).Text, "x\r\ny");
    EXPECT_EQ(pad.Memo(3).Text, "keep");
    EXPECT_EQ(pad.Memo(4).Text, "\r\nz\r\n");
    EXPECT_EQ(pad.MemoTitle(0), "plain");
    EXPECT_EQ(pad.MemoTitle(1), "");
    EXPECT_EQ(pad.MemoTitle(2), "x");
  }
}

// The bytes held for a memo database hold its converted texts, not the file: loading the
// unchanged file again, with or without a Clear between, gives the same lists, and a copy
// made before keeps its own.
TEST(PalmMemoDbTest, LoadingAnUnchangedDatabaseAgainGivesTheSameLists) {
  testing::TempDir dir;
  const std::string path = dir.File(kName);
  testing::WriteTestFile(
      path, MemoDatabase(Names({"Work"}), {{.text = "first\nline", .category_index = 1},
                                           {.text = "plain"},
                                           {.text = "a\nb\nc", .secret = true}}));
  TPMemoPad pad;
  pad.SetInputFile(path);
  pad.Load();
  const TPMemoPad kept = pad;
  ASSERT_EQ(pad.MemoCount(), 3);
  ASSERT_EQ(pad.Memo(0).Text, "first\r\nline");
  const MemoItems memos = pad.MemoList();

  pad.Load();
  EXPECT_EQ(pad.MemoList(), memos);
  pad.Clear();
  pad.Load();
  EXPECT_EQ(pad.MemoList(), memos);
  EXPECT_THAT(pad.CategoryList(), ElementsAre("Unfiled", "Work"));
  EXPECT_EQ(kept.MemoList(), memos);
}

TEST(PalmMemoDbTest, WithoutAnApplicationInfoBlockEveryMemoIsUnfiled) {
  const TPMemoPad pad = LoadBytes(testing::PalmDatabase("MemoDB", testing::kMemoPadDatabase, "",
                                                        {{std::string("a\0", 2), 0x03, 7}}));
  EXPECT_THAT(pad.CategoryList(), ElementsAre("Unfiled"));
  EXPECT_EQ(pad.Memo(0).Category, 0);
  EXPECT_EQ(pad.Memo(0).RecordId, 7);
}

TEST(PalmMemoDbTest, ReaderIsChosenByTypeAndCreatorNotByName) {
  const std::string database = MemoDatabase(Names({"Work"}), {{.text = "db memo", .unique_id = 5}});
  const std::string memos_app =
      MemoDatabase(Names({}), {{.text = "Memos memo"}}, testing::kMemosDatabase);
  const std::string archive = testing::MemoPadBuilder().Memo({.text = "archive memo"}).Build();

  EXPECT_TRUE(IsMemoDatabase(database));
  EXPECT_TRUE(IsMemoDatabase(memos_app));
  EXPECT_FALSE(IsMemoDatabase(archive));
  // Other letter cases, and other Palm databases, are not memo databases.
  for (std::string other : {std::string("DATAMEMO"), std::string("dataPMem"),
                            std::string("DATAmem "), std::string("G010G201")}) {
    std::string file = database;
    file.replace(60, 8, other);
    EXPECT_FALSE(IsMemoDatabase(file)) << other;
  }
  EXPECT_FALSE(IsMemoDatabase(database.substr(0, 67)));

  testing::TempDir dir;
  const struct {
    std::string file_name;
    const std::string& bytes;
    std::string first_text;
  } cases[] = {
      {"Memopad.dat", database, "db memo"},
      {"MemosDB-PMem.pdb", memos_app, "Memos memo"},
      {"MemoDB.pdb", archive, "archive memo"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File(c.file_name);
    testing::WriteTestFile(path, c.bytes);
    TPMemoPad pad;
    pad.SetInputFile(path);
    pad.Load();
    ASSERT_EQ(pad.MemoCount(), 1) << c.file_name;
    EXPECT_EQ(pad.Memo(0).Text, c.first_text);
    EXPECT_EQ(IsMemoDatabaseFile(path), &c.bytes != &archive);
  }
  EXPECT_FALSE(IsMemoDatabaseFile(dir.File("missing.pdb")));
}

TEST(PalmMemoDbTest, PartsOutOfPlaceAreRefusedAndLeaveTheListsAsTheyWere) {
  // Two memos after an application-info block: header 78, list 16, gap 2, block 282.
  const std::string good = MemoDatabase(
      Names({"Work"}), {{.text = "one", .unique_id = 1}, {.text = "two", .unique_id = 2}});
  constexpr std::uint32_t kAppInfo = 96;
  constexpr std::uint32_t kFirstRecord = 96 + 282;
  ASSERT_EQ(good.size(), kFirstRecord + 8);

  auto patched = [&](std::size_t field, std::uint32_t value) {
    std::string file = good;
    PatchU32BE(file, field, value);
    return file;
  };
  const struct {
    const char* label;
    std::string file;
    std::string message;
  } cases[] = {
      {"header cut short", good.substr(0, 77), "its header ends early"},
      {"record list cut short", good.substr(0, 93), "its record list ends early"},
      {"count claims 65535 records", patched(testing::kRecordCountField, 0xFFFF0000u),
       "its record list ends early"},
      {"block inside the record list", patched(testing::kAppInfoOffsetField, 90),
       "its application-info block starts inside the header or record list"},
      {"block past the end", patched(testing::kAppInfoOffsetField, 0xFFFFFFF0u),
       "its application-info block runs past the end of the file"},
      {"block cut by the end", good.substr(0, kAppInfo + 275),
       "its application-info block runs past the end of the file"},
      {"record past the end", patched(RecordOffsetField(1), kFirstRecord + 9),
       "record 2 starts past the end of the file"},
      {"records out of order", patched(RecordOffsetField(1), kFirstRecord - 1),
       "record 2 starts before record 1"},
      {"record inside the block", patched(RecordOffsetField(0), kAppInfo + 100),
       "record 1 starts inside the application-info block"},
      {"record inside the list", patched(RecordOffsetField(0), 80),
       "record 1 starts inside the header or record list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TPMemoPad pad;
    pad.LoadFromBytes(testing::DemoMemoPadArchive(), kName);
    const std::vector<std::string> categories = pad.CategoryList();
    const MemoItems memos = pad.MemoList();
    try {
      pad.LoadFromBytes(c.file, kName);
      ADD_FAILURE() << "no error";
    } catch (const ScrivletError& error) {
      EXPECT_EQ(std::string(error.what()), std::string(kName) + " is damaged: " + c.message);
    }
    EXPECT_EQ(pad.CategoryList(), categories);
    EXPECT_EQ(pad.MemoList(), memos);
  }
}

TEST(PalmMemoDbTest, EmptyRecordsAndEmptyDatabasesAreRead) {
  // Records may share an offset (a deleted memo keeps no data) or end at the file's end.
  const std::string file =
      testing::PalmDatabase("MemoDB", testing::kMemoPadDatabase, testing::MemoAppInfo(Names({})),
                            {{"", 0x80, 1}, {std::string("kept\0", 5), 0, 2}, {"", 0, 3}});
  const TPMemoPad pad = LoadBytes(file);
  ASSERT_EQ(pad.MemoCount(), 3);
  EXPECT_EQ(pad.Memo(0).Text, "");
  EXPECT_TRUE(pad.Memo(0).Omitted);
  EXPECT_EQ(pad.Memo(1).Text, "kept");
  EXPECT_EQ(pad.Memo(2).Text, "");

  EXPECT_EQ(LoadBytes(MemoDatabase(Names({"Work"}), {})).MemoCount(), 0);
}

TEST(PalmMemoDbTest, CommittedDemoDatabaseIsTheBuildersOutputAndMatchesTheDemoArchive) {
  EXPECT_EQ(testing::ReadTestFile(SCRIVLET_SOURCE_DIR "/samples/demo/Backup/MemoDB.PDB"),
            testing::DemoMemoDatabase());
  const TPMemoPad database = LoadBytes(testing::DemoMemoDatabase());
  const TPMemoPad archive = LoadBytes(testing::DemoMemoPadArchive());
  EXPECT_EQ(database.CategoryList(), archive.CategoryList());
  EXPECT_EQ(database.MemoList(), archive.MemoList());
}

}  // namespace
}  // namespace scrivlet
