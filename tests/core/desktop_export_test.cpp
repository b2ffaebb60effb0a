// The desktop software 6.x's memo export, comma- and tab-separated, against the same memos
// read from an archive.
#include "core/readers/desktop_export.h"

#include <gtest/gtest.h>

#include <string>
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
  pad.LoadFromBytes(bytes, "memos.csv");
  return pad;
}

TEST(DesktopExportTest, BothFormsReadAsTheSameMemosFromAnArchive) {
  const TPMemoPad archive =
      Load(MemoPadBuilder()
               .Category(1, "Work")
               .Category(2, "Caf\xE9s")
               .Memo({.record_id = 1, .text = "Plan \"A\", then B\r\nstep 1", .category_index = 1})
               .Memo({.record_id = 2, .text = "Secret", .private_flag = 1})
               .Memo({.record_id = 3, .text = "Caf\xE9 \x80 5\r\n\r\n", .category_index = 2})
               .Build());
  // Comma-separated: line breaks CR LF inside the quotes; the last row quotes only its text.
  const TPMemoPad csv = Load(
      "\"Plan \"\"A\"\", then B\r\nstep 1\",\"0\",\"Work\"\r\n\"Secret\",\"1\",\"Unfiled\"\r\n"
      "\"Caf\xE9 \x80 5\r\n\r\n\",0,Caf\xE9s\r\n");
  // Tab-separated: a line break is a CR inside the quotes.
  const TPMemoPad tabs = Load(
      "\"Plan \"\"A\"\", then B\rstep 1\"\t\"0\"\t\"Work\"\r\n\"Secret\"\t\"1\"\t\"\"\r\n"
      "\"Caf\xE9 \x80 5\r\r\"\t\"0\"\t\"Caf\xE9s\"\r\n");
  for (const TPMemoPad* pad : {&csv, &tabs}) {
    EXPECT_EQ(pad->CategoryList(), archive.CategoryList());
    EXPECT_EQ(pad->MemoList(), archive.MemoList());
  }
}

TEST(DesktopExportTest, ADamagedOrMixedExportNamesItsRow) {
  const struct {
    std::string bytes;
    const char* problem;
  } kCases[] = {
      {"\"a\",\"0\",\"W\"\r\n\"b\",\"0\",\"W\"\r\n\"never closed,0,W\r\n",
       "row 3: a quoted field never ends"},
      {"\"a\",\"0\",\"W\"\r\n\"b\",\"0\"\r\n",
       "row 2: 2 fields where the desktop software writes 3 (text, private, category)"},
      {"\"a\",\"0\",\"W\"\r\n\"b\",\"2\",\"W\"\r\n",
       "row 2: the private flag is \"2\", not 0 or 1"},
      // A tab-separated row after comma-separated ones: refused, not half read.
      {"\"a\",\"0\",\"W\"\r\n\"b\"\t\"0\"\t\"W\"\r\n",
       "row 2: field 1 has text after its closing quote"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.problem);
    TPMemoPad pad;
    EXPECT_THROW_MSG(pad.LoadFromBytes(c.bytes, "memos.csv"), ScrivletError,
                     std::string("memos.csv is damaged: ") + c.problem);
    EXPECT_EQ(pad.MemoCount(), 0);
  }
}

TEST(DesktopExportTest, OnlyAMemoRowFirstIsAnExport) {
  EXPECT_TRUE(IsDesktopExport("\"text\",\"1\",\"\"\r\n"));
  EXPECT_TRUE(IsDesktopExport("\"text\"\t0\tWork"));
  for (const char* other : {"text,0,Work\r\n", "\"text\",\"yes\",\"Work\"\r\n", "\"a\",\"0\"\r\n",
                            "\"a\",\"0\",\"b\",\"c\"\r\n", "\"open"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(IsDesktopExport(other));
  }
}

}  // namespace
}  // namespace scrivlet
