// The Mac desktop software's Tab & Return memo export, against the same memos read from an
// archive, with the dates and second categories only it has.
#include "core/readers/mac_tab_return.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/readers/pilot_memo_pad.h"
#include "support/error_text.h"
#include "support/memo_pad_builder.h"

namespace scrivlet {
namespace {

using testing::MemoPadBuilder;

TPMemoPad Load(const std::string& bytes) {
  TPMemoPad pad;
  pad.LoadFromBytes(bytes, "memos.txt");
  return pad;
}

// One record of the default columns: title, body, time, date, modified, category 1,
// category 2, private; ended by CR.
std::string Record(const std::string& title, const std::string& body, const std::string& modified,
                   const std::string& category1, const std::string& category2,
                   const std::string& private_word, const std::string& time = "",
                   const std::string& date = "") {
  return title + "\t" + body + "\t" + time + "\t" + date + "\t" + modified + "\t" + category1 +
         "\t" + category2 + "\t" + private_word + "\r";
}

TEST(MacTabReturnTest, ReadsAsTheSameMemosFromAnArchiveWithDatesAndSecondCategories) {
  const TPMemoPad archive =
      Load(MemoPadBuilder()
               .Category(1, "Work")
               .Category(2, "Caf\xE9s")
               .Memo({.record_id = 1, .text = "Plan\r\nstep 1", .category_index = 1})
               .Memo({.record_id = 2,
                      .text = "Caf\xE9\r\ncr\xE8me \x80"
                              "5\r\n",
                      .private_flag = 1,
                      .category_index = 2})
               .Memo({.record_id = 3, .text = "Secret", .private_flag = 1, .category_index = 1})
               .Build());
  // Mac Roman: 0x8E "é", 0x8F "è", 0xDB "€"; 0xA6 a line break. The first body starts with
  // its title, the second doesn't; the second memo's only category is its second.
  const TPMemoPad mac =
      Load(Record("Plan", "Plan\xA6step 1", "6/27/09", "Work", "Home", "Not Private") +
           Record("Caf\x8E",
                  "cr\x8Fme \xDB"
                  "5\xA6",
                  "6/27/2009 3:45 PM", "", "Caf\x8Es", "Private", "10:00 AM", "7/1/09") +
           "\r" + Record("Secret", "", "", "Work", "Work", "Private"));
  EXPECT_EQ(mac.CategoryList(), archive.CategoryList());
  EXPECT_EQ(mac.MemoList(), archive.MemoList());
  const std::vector<MemoExtras> expected = {
      {1246104000, "Home"},  // 2009-06-27 at noon UTC
      {1246117500, ""},      // 15:45 that day
      {std::nullopt, ""},    // no date; category 2 repeats category 1
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const MemoExtras* extras = mac.ExtrasOf(mac.MemoList()[i]);
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(*extras, expected[i]) << i;
  }
  EXPECT_EQ(archive.ExtrasOf(archive.MemoList()[0]), nullptr);
}

TEST(MacTabReturnTest, ThePrivateColumnsWordsAreTheUsersLanguage) {
  const struct {
    std::vector<std::string> words;
    std::vector<bool> is_private;
  } kCases[] = {
      {{"Private", "Not Private"}, {true, false}},
      {{"Nicht privat", "Privat"}, {false, true}},
      {{"Priv\x8E", "Non priv\x8E", ""}, {true, false, false}},
      {{"Not Private", "Not Private"}, {false, false}},
      {{"Privat", "Privat"}, {true, true}},
      {{"Non priv\x8E"}, {false}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.words[0]);
    std::string bytes;
    for (const std::string& word : c.words) bytes += Record("m", "", "", "", "", word);
    const TPMemoPad pad = Load(bytes);
    ASSERT_EQ(pad.MemoCount(), static_cast<std::int32_t>(c.is_private.size()));
    for (std::size_t i = 0; i < c.is_private.size(); ++i) {
      EXPECT_EQ(pad.MemoList()[i].Memo.Private, c.is_private[i]) << i;
    }
  }
}

TEST(MacTabReturnTest, TheFilesDatesShareOneDayOrder) {
  // 13/6 shows the day comes first, so 5/6 is 5 June; with nothing to tell, the US order.
  const TPMemoPad european = Load(Record("a", "", "5/6/2009", "", "", "") +
                                  Record("b", "", "13/6/2009", "", "", "", "", "13/6/2009"));
  EXPECT_EQ(*european.ExtrasOf(european.MemoList()[0])->Modified, 1244203200);  // 5 June
  const TPMemoPad us = Load(Record("a", "", "5/6/2009", "", "", ""));
  EXPECT_EQ(*us.ExtrasOf(us.MemoList()[0])->Modified, 1241611200);  // 6 May
}

TEST(MacTabReturnTest, AFileWhoseColumnsCantBeToldApartIsRefusedNamingThem) {
  const std::string kExpected =
      "; export the memos with the default columns, in this order: title, body, time, date, "
      "modified, category 1, category 2, private";
  const std::string kCantRead =
      "memos.txt can't be read as the Mac desktop software's Tab & Return memo export: ";
  const struct {
    std::string bytes;
    std::string message;
  } kCases[] = {
      {Record("a", "", "", "", "", "") + "a\tb\tc\r", kCantRead + "row 2: it has 3 columns, not 8"},
      // Another column order: the modified column holds a category.
      {Record("a", "", "Work", "", "", ""),
       kCantRead + "row 1: the modified column holds \"Work\", which is no date"},
      {Record("a", "", "", "", "", "", "soon"),
       kCantRead + "row 1: the time column holds \"soon\", which is no time"},
      {Record("a", "", "", "", "", "", "", "Work"),
       kCantRead + "row 1: the date column holds \"Work\", which is no date"},
      {Record("a", "", "13/6/2009", "", "", "") + Record("b", "", "6/13/2009", "", "", ""),
       kCantRead + "row 2: the date \"6/13/2009\" puts the day and month the other way round from "
                   "earlier rows"},
      {Record("a", "", "", "", "", "Private") + Record("b", "", "", "", "", "Not Private") +
           Record("c", "", "", "", "", "Work"),
       kCantRead + "row 3: the private column holds a third word, \"Work\""},
      {Record("a", "", "", "", "", "Yes") + Record("b", "", "", "", "", "No"),
       kCantRead + "row 2: the private column's words \"Yes\" and \"No\" don't tell which marks a "
                   "private memo"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    TPMemoPad pad;
    EXPECT_THROW_MSG(pad.LoadFromBytes(c.bytes, "memos.txt"), ScrivletError, c.message + kExpected);
    EXPECT_EQ(pad.MemoCount(), 0);
  }
  // Mac Roman's Apple logo and its delta (0xC6) have no place in the handheld's set.
  for (const auto& [byte, named] : {std::pair{"\xF0", "U+E01E"}, std::pair{"\xC6", "U+0394"}}) {
    TPMemoPad pad;
    EXPECT_THROW_MSG(pad.LoadFromBytes(Record("a", "", "", "", "", "") +
                                           Record(std::string("x ") + byte, "", "", "", "", ""),
                                       "memos.txt"),
                     ScrivletError,
                     std::string("memos.txt is damaged: row 2: ") + named +
                         " has no place in the handheld's character set");
  }
}

TEST(MacTabReturnTest, OnlyATabbedTextRecordEndedByCrFirstIsTheExport) {
  for (const char* export_start : {"a\tb\r", "a\tb", "\"quoted title\"\tb\tc\r\n"}) {
    EXPECT_TRUE(IsMacTabReturn(export_start)) << export_start;
  }
  using namespace std::string_view_literals;
  for (const std::string_view other : {"a,b\r"sv, "a\tb\nc\r"sv, "a b\r"sv, "\x00\x01\tb\r"sv}) {
    EXPECT_FALSE(IsMacTabReturn(other)) << other;
  }
}

}  // namespace
}  // namespace scrivlet
