// J-Pilot's CSV memo export read as memos, against the same memos read from an archive.
#include "core/readers/jpilot_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/readers/csv_rows.h"
#include "core/readers/pilot_memo_pad.h"
#include "support/error_text.h"
#include "support/memo_pad_builder.h"

namespace scrivlet {
namespace {

using testing::MemoPadBuilder;

const std::string kHeader = "CSV memo version 2.0.1: Category, Private, Memo Text\n";

// A row as J-Pilot writes it: every field quoted, quotes doubled, LF after it.
std::string Row(const std::string& category, const char* flag, const std::string& text) {
  std::string quoted;
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return "\"" + category + "\",\"" + flag + "\",\"" + quoted + "\"\n";
}

TPMemoPad Load(const std::string& bytes) {
  TPMemoPad pad;
  pad.LoadFromBytes(bytes, "memos.csv");
  return pad;
}

// The same memos as an archive of record ids 1 to 4 and as J-Pilot's UTF-8 export (its
// texts with the handheld's LF line breaks) give the same lists.
TEST(JPilotCsvTest, ReadsAsTheSameMemosFromAnArchive) {
  const TPMemoPad archive =
      Load(MemoPadBuilder()
               .Category(1, "Work")
               .Category(2, "Caf\xE9s")
               .Memo({.record_id = 1, .text = "Plan \"A\", then B\r\nstep 1", .category_index = 1})
               .Memo({.record_id = 2, .text = "Secret", .private_flag = 1})
               .Memo({.record_id = 3, .text = "Caf\xE9 \x80 5\r\n\r\n", .category_index = 2})
               .Memo({.record_id = 4, .text = "", .category_index = 1})
               .Build());
  const TPMemoPad export_file = Load(
      kHeader + Row("Work", "0", "Plan \"A\", then B\nstep 1") + Row("Unfiled", "1", "Secret") +
      Row("Caf\xC3\xA9s", "0", "Caf\xC3\xA9 \xE2\x82\xAC 5\n\n") + Row("Work", "0", ""));

  EXPECT_EQ(export_file.CategoryList(), archive.CategoryList());
  EXPECT_EQ(export_file.CategoryList(), (std::vector<std::string>{"Unfiled", "Caf\xE9s", "Work"}));
  EXPECT_EQ(export_file.MemoList(), archive.MemoList());
}

TEST(JPilotCsvTest, TakesBothHeadersLineEndsAndTheHandheldsOwnBytes) {
  // The Memos app's header; rows ended by CR LF; a file that isn't UTF-8 holds the
  // handheld's bytes, as J-Pilot writes them when set to Latin-1.
  const TPMemoPad pad = Load(
      "CSV memos version 1.8.2: Category, Private, Memo Text\r\n\"Home\",\"0\",\"Caf\xE9\r\nx\"\r\n"
      "\"\",\"1\",\"no category\"\r\n");
  EXPECT_EQ(pad.CategoryList(), (std::vector<std::string>{"Unfiled", "Home"}));
  ASSERT_EQ(pad.MemoCount(), 2);
  EXPECT_EQ(pad.Memo(0).Text, "Caf\xE9\r\nx");
  EXPECT_EQ(pad.Memo(0).Category, 1);
  EXPECT_EQ(pad.Memo(1).Category, 0);
  EXPECT_TRUE(pad.Memo(1).Private);
  EXPECT_EQ(pad.Memo(1).RecordId, 2);
  // Only the header tells: a file with J-Pilot's rows and no header is no export.
  EXPECT_EQ(Load(kHeader).MemoCount(), 0);
  EXPECT_FALSE(IsJPilotCsv("\"Home\",\"0\",\"text\"\n"));
  EXPECT_FALSE(IsJPilotCsv("CSV memo version 2: Category, Private, Memo Text, Extra\n"));
}

TEST(JPilotCsvTest, ADamagedExportNamesItsRow) {
  const struct {
    std::string rows;
    const char* problem;
  } kCases[] = {
      {Row("A", "0", "one") + "\"A\",\"0\",\"never closed\n", "row 3: a quoted field never ends"},
      {"\"A\",\"0\"\n", "row 2: 2 fields where J-Pilot writes 3 (category, private, text)"},
      {"\"A\",\"yes\",\"x\"\n", "row 2: the private flag is \"yes\", not 0 or 1"},
      {"\"A\",\"0\",\"x\"y\n", "row 2: field 3 has text after its closing quote"},
      // UTF-8 whose character the handheld's Western set has no byte for: refused, not lost.
      {Row("A", "0", "one") + Row("A", "0", "\xE3\x81\x82"),
       "row 3: U+3042 has no place in the handheld's character set"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.problem);
    TPMemoPad pad;
    EXPECT_THROW_MSG(pad.LoadFromBytes(kHeader + c.rows, "memos.csv"), ScrivletError,
                     std::string("memos.csv is damaged: ") + c.problem);
    EXPECT_EQ(pad.MemoCount(), 0);
  }
}

// The splitter the exports share: unquoted fields, tabs, line breaks inside quotes, blank
// lines between rows.
TEST(CsvRowsTest, SplitsQuotedAndUnquotedFields) {
  CsvRows rows("a,\"b,\r\nc\",\"\"\r\n\r\nd \"e\",,\nx\ty\tz\rlast", ',');
  std::vector<std::string> fields;
  ASSERT_TRUE(rows.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"a", "b,\r\nc", ""}));
  ASSERT_TRUE(rows.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"d \"e\"", "", ""}));
  EXPECT_EQ(rows.Row(), 2u);
  ASSERT_TRUE(rows.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"x\ty\tz"}));
  ASSERT_TRUE(rows.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"last"}));
  EXPECT_FALSE(rows.Next(fields));

  CsvRows tabs("\"one\rtwo\"\tb\n", '\t');
  ASSERT_TRUE(tabs.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"one\rtwo", "b"}));
}

}  // namespace
}  // namespace scrivlet
