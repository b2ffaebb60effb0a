// Tests of the category tags both exports give: a category's name, none for Unfiled (the
// absence of a category), and "private" for a private memo wherever it is filed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/writers/enex/enex_writer.h"
#include "core/writers/markdown/markdown_writer.h"
#include "support/memo_pad_builder.h"
#include "support/string_line_writer.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::StringLineWriter;
using testing::TempDir;

// Sorted categories: 0 Unfiled, 1 Work.
TPMemoPad TaggedMemos() {
  TPMemoPad pad;
  pad.LoadFromBytes(
      MemoPadBuilder()
          .Category(1, "Work")
          .Memo({.record_id = 1, .text = "Loose"})
          .Memo({.record_id = 2, .text = "Pin", .private_flag = 1})
          .Memo({.record_id = 3, .text = "Plan", .category_index = 1})
          .Memo({.record_id = 4, .text = "Pay", .private_flag = 1, .category_index = 1})
          .Build(),
      "tags.dat");
  return pad;
}

ConversionSettings EveryMemo() {
  ConversionSettings settings;
  settings.CategoryTicks = {{"Unfiled", true}, {"Work", true}};
  settings.ExcludePrivate = false;
  return settings;
}

// Each note's tags, in the file's order.
std::vector<std::vector<std::string>> EnexTags(const std::string& enex) {
  std::vector<std::vector<std::string>> notes;
  for (std::size_t at = enex.find("<note>"); at != std::string::npos;
       at = enex.find("<note>", at + 1)) {
    const std::size_t end = enex.find("</note>", at);
    std::vector<std::string>& tags = notes.emplace_back();
    for (std::size_t tag = enex.find("<tag>", at); tag < end; tag = enex.find("<tag>", tag + 1)) {
      tags.push_back(enex.substr(tag + 5, enex.find("</tag>", tag) - tag - 5));
    }
  }
  return notes;
}

TEST(CategoryTagsTest, UnfiledGivesNoTagAndPrivateStaysInBothExports) {
  const TPMemoPad pad = TaggedMemos();
  StringLineWriter enex;
  WriteEnex(enex, pad, EveryMemo(), {}, "20270101T000000Z");
  EXPECT_EQ(EnexTags(enex.Text()), (std::vector<std::vector<std::string>>{
                                       {}, {"private"}, {"Work"}, {"Work", "private"}}));

  TempDir dir;
  WriteMarkdownFolder(dir.File("Notes.md"), pad, EveryMemo(), {});
  EXPECT_EQ(ReadTestFile(dir.File("Notes/Unfiled/Loose.md")), "---\ntags: []\n---\n\nLoose\n");
  EXPECT_EQ(ReadTestFile(dir.File("Notes/Unfiled/Pin.md")),
            "---\ntags:\n  - private\n---\n\nPin\n");
  EXPECT_EQ(ReadTestFile(dir.File("Notes/Work/Pay.md")),
            "---\ntags:\n  - \"Work\"\n  - private\n---\n\nPay\n");
}

}  // namespace
}  // namespace scrivlet
