// The memo database writer, read back by the project's own memo database reader: the round
// trip of every test input, the layout's fields, and what the handheld's limits change.
#include "core/writers/pdb/memo_database_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "core/errors.h"
#include "core/run/text_set.h"
#include "core/writers/page/page_writer.h"
#include "core/writers/pdb/memo_parts.h"
#include "support/export_memos.h"
#include "support/language_samples.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/real_samples.h"
#include "support/string_line_writer.h"
#include "support/synthetic_archive.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::MemoPadBuilder;

constexpr std::time_t kRunTime = 1798761600;  // 2027-01-01 00:00:00 UTC

TPMemoPad PadOf(const std::string& bytes) {
  TPMemoPad pad;
  pad.LoadFromBytes(bytes, "input");
  return pad;
}

// Every category ticked, private memos kept.
ConversionSettings AllMemos(const TPMemoPad& pad) {
  ConversionSettings settings;
  for (const std::string& name : pad.CategoryList()) settings.CategoryTicks.push_back({name, true});
  settings.ExcludePrivate = false;
  return settings;
}

MemoDatabaseFile Written(const TPMemoPad& pad, const ConversionSettings& settings,
                         const DrawingLookup& drawings = {}) {
  const std::string path = "MemoDB.pdb";
  return MakeMemoDatabase({path, pad, settings, drawings, kRunTime});
}

// What a reader sees of a memo: its text, its category's name, its private flag, its id.
using MemoFacts = std::tuple<std::string, std::string, bool, std::int32_t>;

std::vector<MemoFacts> ShownMemos(const TPMemoPad& pad, const ConversionSettings& settings) {
  std::vector<MemoFacts> facts;
  for (const MemoListItem& item : pad.MemoList()) {
    const TPMemo& memo = item.Memo;
    if (memo.Omitted || (memo.Private && settings.ExcludePrivate) ||
        !settings.CategoryTicks[static_cast<std::size_t>(memo.Category)].Ticked) {
      continue;
    }
    facts.emplace_back(std::string(VisibleText(memo)), pad.CategoryName(memo.Category),
                       memo.Private, memo.RecordId);
  }
  return facts;
}

// The page, its memo anchors numbered as the shown memos' places: a database holds only the
// shown memos, so the numbers of the list's places differ while the page is the same.
std::string PageOf(const TPMemoPad& pad, const ConversionSettings& settings) {
  testing::StringLineWriter page;
  WritePage(page, pad, settings);
  const std::regex anchor("Memo([0-9]+)\"");
  std::map<int, int> places;
  const std::string& text = page.Text();
  for (std::sregex_iterator it(text.begin(), text.end(), anchor), end; it != end; ++it) {
    places.emplace(std::stoi((*it)[1]), 0);
  }
  int place = 0;
  for (auto& [number, renumbered] : places) renumbered = place++;
  std::string out;
  std::size_t last = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), anchor), end; it != end; ++it) {
    out.append(text, last, static_cast<std::size_t>(it->position()) - last);
    out += "Memo" + std::to_string(places[std::stoi((*it)[1])]) + "\"";
    last = static_cast<std::size_t>(it->position() + it->length());
  }
  return out + text.substr(last);
}

// Written with every memo shown, read back, converted to a page: the same memos and page.
void ExpectRoundTrip(const TPMemoPad& input) {
  const ConversionSettings settings = AllMemos(input);
  const MemoDatabaseFile file = Written(input, settings);
  EXPECT_THAT(file.Counts.Notices, ElementsAre());
  const TPMemoPad back = PadOf(file.Bytes());
  EXPECT_EQ(back.CategoryList(), input.CategoryList());
  EXPECT_EQ(back.CategorySlots(), input.CategorySlots());
  EXPECT_EQ(ShownMemos(back, settings), ShownMemos(input, settings));
  EXPECT_EQ(PageOf(back, settings), PageOf(input, settings));
  // With the defaults (private memos left out), too.
  ConversionSettings defaults = settings;
  defaults.ExcludePrivate = true;
  const TPMemoPad public_only = PadOf(Written(input, defaults).Bytes());
  EXPECT_EQ(ShownMemos(public_only, settings), ShownMemos(input, defaults));
  EXPECT_EQ(PageOf(public_only, defaults), PageOf(input, defaults));
}

TEST(MemoDatabaseWriterTest, EveryTestInputComesBackAsItWent) {
  const struct {
    const char* name;
    std::string bytes;
  } inputs[] = {
      {"demo archive", testing::DemoMemoPadArchive()},
      {"demo memo database", testing::DemoMemoDatabase()},
      {"synthetic archive", testing::SyntheticArchive(400, 15)},
      {"synthetic memo database", testing::SyntheticMemoDatabase(400)},
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.name);
    ExpectRoundTrip(PadOf(input.bytes));
  }
  SCOPED_TRACE("export memos");
  ExpectRoundTrip(testing::ExportMemos());
}

TEST(MemoDatabaseWriterTest, RealFilesComeBackAsTheyWent) {
  SCRIVLET_SKIP_WITHOUT_REAL_SAMPLES();
  for (const char* name : {"memopad-real.dat", "memodb-real.pdb"}) {
    SCOPED_TRACE(name);
    TPMemoPad pad;
    pad.SetInputFile(testing::RealSamplePath(name));
    pad.Load();
    ExpectRoundTrip(pad);
  }
}

unsigned Byte(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes.at(at));
}
std::uint32_t U32(const std::string& bytes, std::size_t at) {
  return Byte(bytes, at) << 24 | Byte(bytes, at + 1) << 16 | Byte(bytes, at + 2) << 8 |
         Byte(bytes, at + 3);
}

TEST(MemoDatabaseWriterTest, LaysOutTheHeaderCategoriesAndRecordsAsTheHandheldKeepsThem) {
  const TPMemoPad pad =
      PadOf(MemoPadBuilder()
                .Category(2, "A name of twenty bytes")
                .Category(5, "Work")
                .Memo({.record_id = 7, .text = "One\r\ntwo", .category_index = 5})
                .Memo({.record_id = 9, .text = "Secret", .private_flag = 1, .category_index = 2})
                .Memo({.record_id = 8, .status = 4, .text = "deleted"})
                .Build());
  const std::string bytes = Written(pad, AllMemos(pad)).Bytes();
  const std::string header = std::string("MemoDB") + std::string(26, '\0') +
                             std::string("\x00\x08\x00\x00", 4);  // backup bit, version 0
  EXPECT_EQ(bytes.substr(0, 36), header);
  EXPECT_EQ(U32(bytes, 36), HandheldTime(kRunTime));     // created
  EXPECT_EQ(U32(bytes, 40), HandheldTime(kRunTime));     // modified
  EXPECT_EQ(bytes.substr(44, 8), std::string(8, '\0'));  // backed up, modification number
  const std::size_t app_info = 78 + 2 * 8 + 2;
  EXPECT_EQ(U32(bytes, 52), app_info);
  EXPECT_EQ(U32(bytes, 56), 0u);  // no sort block
  EXPECT_EQ(bytes.substr(60, 8), "DATAmemo");
  EXPECT_EQ(U32(bytes, 68), 10u);  // the seed: the highest id + 1
  EXPECT_EQ(bytes.substr(72, 6), std::string("\0\0\0\0\0\x02", 6));
  const std::size_t data = app_info + 280;
  // Slot 5 Work; slot 2 secret, its name cut to 15 bytes.
  EXPECT_EQ(U32(bytes, 78), data);
  EXPECT_EQ(U32(bytes, 82), 0x05000007u);
  EXPECT_EQ(U32(bytes, 86), data + 8);
  EXPECT_EQ(U32(bytes, 90), 0x12000009u);
  EXPECT_EQ(bytes.substr(app_info, 2), std::string(2, '\0'));
  EXPECT_EQ(bytes.substr(app_info + 2, 16), std::string("Unfiled") + std::string(9, '\0'));
  EXPECT_EQ(bytes.substr(app_info + 2 + 2 * 16, 16), "A name of twent" + std::string(1, '\0'));
  EXPECT_EQ(bytes.substr(app_info + 2 + 5 * 16, 16), "Work" + std::string(12, '\0'));
  EXPECT_EQ(bytes.substr(app_info + 2 + 1 * 16, 16), std::string(16, '\0'));
  EXPECT_EQ(
      bytes.substr(app_info + 258, 22),
      std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x0F", 17) +
          std::string(5, '\0'));
  EXPECT_EQ(bytes.substr(data), std::string("One\ntwo\0Secret\0", 15));
}

TEST(MemoDatabaseWriterTest, TheHandheldsClockIsTheLocalTimeSince1904) {
#ifdef _WIN32
  _putenv_s("TZ", "UTC0");
  _tzset();
#else
  setenv("TZ", "UTC0", 1);
  tzset();
#endif
  EXPECT_EQ(HandheldTime(0), 2082844800u);
  EXPECT_EQ(HandheldTime(kRunTime), 2082844800u + kRunTime);
#ifdef _WIN32
  _putenv_s("TZ", "CET-1");
  _tzset();
#else
  setenv("TZ", "CET-1", 1);
  tzset();
#endif
  EXPECT_EQ(HandheldTime(kRunTime), 2082844800u + kRunTime + 3600);
}

// A 10,000-byte memo: lines of 99 bytes and a line break.
std::string LongMemo() {
  std::string text = "Long memo\r\n";
  for (int line = 0; text.size() < 10000; ++line) {
    std::string next = "line " + std::to_string(line) + " ";
    next.resize(99, 'x');
    text += next + "\r\n";
  }
  text.resize(10000);
  return text;
}

TEST(MemoDatabaseWriterTest, AMemoTooLongForTheHandheldIsSplitAtLineBreaks) {
  const std::string long_memo = LongMemo();
  const TPMemoPad pad = PadOf(MemoPadBuilder()
                                  .Memo({.record_id = 1, .text = long_memo})
                                  .Memo({.record_id = 2, .text = "After"})
                                  .Build());
  const MemoDatabaseFile file = Written(pad, AllMemos(pad));
  EXPECT_THAT(file.Counts.Notices,
              ElementsAre("\"Long memo\" was split into 3 memos: the handheld holds 4,096 "
                          "bytes a memo.",
                          "2 records were given new unique ids: the later parts of split memos, "
                          "and memos whose record id doesn't fit the handheld's 24 bits or "
                          "repeats one."));
  const TPMemoPad back = PadOf(file.Bytes());
  ASSERT_EQ(back.MemoCount(), 4);
  std::string joined;
  const char* headings[] = {"Long memo\r\n", "Long memo (2)\r\n", "Long memo (3)\r\n"};
  for (std::int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string part(VisibleText(back.Memo(i)));
    EXPECT_EQ(part.rfind(headings[i], 0), 0u);
    // Its LF form, the handheld's, and the NUL fit 4,096 bytes.
    EXPECT_LE(part.size() - std::count(part.begin(), part.end(), '\r') + 1, 4096u);
    joined += (i == 0 ? part : "\r\n" + part.substr(std::string(headings[i]).size()));
  }
  EXPECT_EQ(joined, long_memo);
  EXPECT_EQ(back.Memo(0).RecordId, 1);
  EXPECT_EQ(back.Memo(1).RecordId, 3);
  EXPECT_EQ(back.Memo(2).RecordId, 4);
  EXPECT_EQ(VisibleText(back.Memo(3)), "After");
}

TEST(MemoPartsTest, APartEndsAtTheLastLineBreakElseAfterTheLastBlankElseAtTheLimit) {
  const std::string words = std::string(3000, 'w') + " " + std::string(2000, 'v');
  const std::string solid(5000, 's');
  const std::string at_limit = std::string(4095, 'a') + "\n" + "b";
  const struct {
    std::string text;
    std::vector<std::string> parts;
  } cases[] = {
      {std::string(4095, 'f'), {std::string(4095, 'f')}},
      {words,
       {std::string(3000, 'w') + " ", std::string(50, 'w') + " (2)\n" + std::string(2000, 'v')}},
      {solid, {std::string(4095, 's'), std::string(50, 's') + " (2)\n" + std::string(905, 's')}},
      // A break right at the limit ends a full part and is dropped.
      {at_limit, {std::string(4095, 'a'), std::string(50, 'a') + " (2)\nb"}},
      // The last break before the limit, not the first.
      {"Title\n" + std::string(4000, 'c') + "\n" + std::string(100, 'd'),
       {"Title\n" + std::string(4000, 'c'), "Title (2)\n" + std::string(100, 'd')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    EXPECT_EQ(MemoParts(c.text), c.parts);
  }
}

TEST(MemoDatabaseWriterTest, CategoriesTheSlotsCannotHoldAreMergedIntoUnfiled) {
  // 17 categories, index 0 to 16, and a second one in slot 3 (an archive's later entry
  // takes the index).
  MemoPadBuilder builder;
  builder.Category(3, "Early three");
  for (std::uint8_t index = 0; index <= 16; ++index) {
    builder.Category(index, "Cat " + std::to_string(index));
    builder.Memo(
        {.record_id = 100 + index, .text = "in " + std::to_string(index), .category_index = index});
  }
  const TPMemoPad pad = PadOf(builder.Build());
  const MemoDatabaseFile file = Written(pad, AllMemos(pad));
  EXPECT_THAT(file.Counts.Notices,
              ElementsAre("The handheld's 16 categories have no place for \"Cat 0\", \"Cat 16\", "
                          "\"Early three\": their memos are filed under Unfiled."));
  const TPMemoPad back = PadOf(file.Bytes());
  std::vector<std::string> expected = {"Unfiled"};
  for (int index = 1; index <= 15; ++index) expected.push_back("Cat " + std::to_string(index));
  std::sort(expected.begin() + 1, expected.end());
  EXPECT_EQ(back.CategoryList(), expected);
  ASSERT_EQ(back.MemoCount(), 17);
  for (std::int32_t i = 0; i < 17; ++i) {
    SCOPED_TRACE(i);
    const std::string category = back.CategoryName(back.Memo(i).Category);
    EXPECT_EQ(category, i == 0 || i == 16 ? "Unfiled" : "Cat " + std::to_string(i));
  }
}

TEST(MemoDatabaseWriterTest, RecordIdsThatDontFitOrRepeatGetNewOnesFromTheHighest) {
  const TPMemoPad pad = PadOf(MemoPadBuilder()
                                  .Memo({.record_id = 0x1000000, .text = "too wide"})
                                  .Memo({.record_id = 500, .text = "kept"})
                                  .Memo({.record_id = 500, .text = "repeated"})
                                  .Memo({.record_id = 0, .text = "zero"})
                                  .Memo({.record_id = -3, .text = "negative"})
                                  .Memo({.record_id = 0xFFFFFF, .text = "highest"})
                                  .Build());
  const MemoDatabaseFile file = Written(pad, AllMemos(pad));
  EXPECT_THAT(file.Counts.Notices, ElementsAre(HasSubstr("4 records were given new unique ids")));
  const TPMemoPad back = PadOf(file.Bytes());
  std::vector<std::int32_t> ids;
  for (const MemoListItem& item : back.MemoList()) ids.push_back(item.Memo.RecordId);
  // Counted on from the highest, 0xFFFFFF, round to the first free ones.
  EXPECT_THAT(ids, ElementsAre(1, 500, 2, 3, 4, 0xFFFFFF));
}

TEST(MemoDatabaseWriterTest, MoreRecordsThanADatabaseHoldsStopTheRunBeforeAnythingIsWritten) {
  MemoPadBuilder builder;
  for (std::int32_t id = 1; id <= 65535; ++id) builder.Memo({.record_id = id, .text = "m"});
  const TPMemoPad fits = PadOf(builder.Build());
  EXPECT_EQ(PadOf(Written(fits, AllMemos(fits)).Bytes()).MemoCount(), 65535);
  builder.Memo({.record_id = 65536, .text = "one too many"});
  const TPMemoPad too_many = PadOf(builder.Build());
  testing::TempDir dir;
  const std::string path = dir.File("MemoDB.pdb");
  testing::WriteTestFile(path, "earlier");
  const ConversionSettings settings = AllMemos(too_many);
  try {
    WriteMemoDatabase({path, too_many, settings, {}, kRunTime});
    ADD_FAILURE() << "written";
  } catch (const ScrivletError& error) {
    EXPECT_STREQ(error.what(), ("Cannot write " + path +
                                ": the memos make 65536 records, and a memo database holds at "
                                "most 65,535.")
                                   .c_str());
  }
  EXPECT_EQ(testing::ReadTestFile(path), "earlier");
  EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path().filename(), "MemoDB.pdb");
}

TEST(MemoDatabaseWriterTest, ThePagesChoicesPickTheMemosAndDrawingsAreCounted) {
  const TPMemoPad pad = testing::ExportMemos();
  ConversionSettings settings = testing::ExportSettings();
  settings.ExcludePrivate = true;
  settings.CategoryTicks[1].Ticked = false;  // "con"
  const MonochromeBitmap drawing = testing::ExportDrawing();
  const MemoDatabaseFile file =
      Written(pad, settings, testing::ExportDrawingLookup(settings, drawing));
  EXPECT_THAT(file.Counts.Notices,
              ElementsAre("1 drawing was not written: they belong to the Memo PLUS database, "
                          "not to the memo database."));
  const TPMemoPad back = PadOf(file.Bytes());
  EXPECT_EQ(ShownMemos(back, AllMemos(back)), ShownMemos(pad, settings));
  // Every category is kept, ticked or not.
  EXPECT_EQ(back.CategoryList(), pad.CategoryList());
}

// Unicode text (here the run's decoding of a Shift_JIS archive) goes back into the set the
// settings name: into Shift_JIS as the archive held it; into a set without its characters as
// "?" each, named in a notice.
TEST(MemoDatabaseWriterTest, UnicodeTextIsWrittenInTheSetAndWhatTheSetLacksIsNamed) {
  const testing::Language& japanese = *testing::FindLanguage("shift_jis");
  const TPMemoPad read = PadOf(testing::LanguageArchive(japanese));
  std::size_t replaced = 0;
  const TPMemoPad unicode = DecodedMemos(read, TextEncoding::kShiftJis, replaced);
  ConversionSettings settings = AllMemos(unicode);
  settings.Encoding = TextEncoding::kShiftJis;
  const TPMemoPad back = PadOf(Written(unicode, settings).Bytes());
  EXPECT_EQ(back.CategoryList(), read.CategoryList());
  EXPECT_EQ(VisibleText(back.Memo(0)), VisibleText(read.Memo(0)));

  settings.Encoding = TextEncoding::kWindows1251;
  const MemoDatabaseFile lacking = Written(unicode, settings);
  EXPECT_EQ(PadOf(lacking.Bytes()).CategoryName(1), "????");
  ASSERT_EQ(lacking.Counts.Notices.size(), 1u);
  EXPECT_THAT(lacking.Counts.Notices[0],
              HasSubstr(" characters not in windows-1251 written as \"?\": \u30D3 \u30B8"));
}

}  // namespace
}  // namespace scrivlet
