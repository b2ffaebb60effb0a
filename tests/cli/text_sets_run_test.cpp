// Whole runs over archives and memo databases in the handheld's other character sets: each
// set told from the text without the option and the same with it, every title, tag, name and
// line written as UTF-8, a title cut at a whole character, and the bytes a set can't read
// shown as U+FFFD and counted.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::ArchiveMemo;
using testing::CliResult;
using testing::HandheldMemo;
using testing::MemoDatabase;
using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

// A category and a memo of a few lines in one set: the bytes, and the text as written.
struct Language {
  const char* Encoding;
  std::string Category, ShownCategory;
  std::string Title, ShownTitle;
  std::vector<std::string> Lines, ShownLines;
};

// The trip-ups: Shift_JIS second bytes 0x5C (ソ 83 5C, 表 95 5C, 能 94 5C) in the title and
// a category in katakana; Big5's 0x5C (功 A5 5C) in the title.
const std::vector<Language> kLanguages = {
    {"shift_jis",
     "\x83\x72\x83\x57\x83\x6C\x83\x58",
     "ビジネス",
     "\x83\x5C\x83\x74\x83\x67\x95\x5C\x82\xCC\x94\x5C\x97\xCD",
     "ソフト表の能力",
     {"\x8B\x8D\x93\xFB\x82\xC6\x83\x70\x83\x93\x82\xF0\x94\x83\x82\xA4\x81\x42",
      "\x96\xBE\x93\xFA\x82\xCC\x89\xEF\x8B\x63\x82\xCD\x8F\x5C\x8E\x9E\x82\xA9\x82\xE7\x8E\x6E"
      "\x82\xDC\x82\xE8\x82\xDC\x82\xB7\x81\x42",
      "\x8E\x91\x97\xBF\x82\xF0\x96\x59\x82\xEA\x82\xC8\x82\xA2\x82\xC5\x82\xAD\x82\xBE\x82\xB3"
      "\x82\xA2\x81\x42"},
     {"牛乳とパンを買う。", "明日の会議は十時から始まります。", "資料を忘れないでください。"}},
    {"windows-1251",
     "\xD0\xE0\xE1\xEE\xF2\xE0",
     "Работа",
     "\xD1\xEF\xE8\xF1\xEE\xEA\x20\xEF\xEE\xEA\xF3\xEF\xEE\xEA",
     "Список покупок",
     {"\xCA\xF3\xEF\xE8\xF2\xFC\x20\xEC\xEE\xEB\xEE\xEA\xEE\x20\xE8\x20\xF5\xEB\xE5\xE1\x2E",
      "\xC7\xE0\xE2\xF2\xF0\xE0\x20\xE2\xF1\xF2\xF0\xE5\xF7\xE0\x20\xE2\x20\xE4\xE5\xF1\xFF\xF2"
      "\xFC\x20\xF7\xE0\xF1\xEE\xE2\x2E",
      "\xCD\xE5\x20\xE7\xE0\xE1\xF3\xE4\xFC\xF2\xE5\x20\xE4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB\x2E"},
     {"Купить молоко и хлеб.", "Завтра встреча в десять часов.", "Не забудьте документы."}},
    {"windows-1253",
     "\xC5\xF1\xE3\xE1\xF3\xDF\xE1",
     "Εργασία",
     "\xCB\xDF\xF3\xF4\xE1\x20\xE1\xE3\xEF\xF1\xFE\xED",
     "Λίστα αγορών",
     {"\xC1\xE3\xEF\xF1\xDC\xF3\xF4\xE5\x20\xE3\xDC\xEB\xE1\x20\xEA\xE1\xE9\x20\xF8\xF9\xEC\xDF"
      "\x2E",
      "\xC1\xFD\xF1\xE9\xEF\x20\xE7\x20\xF3\xF5\xED\xDC\xED\xF4\xE7\xF3\xE7\x20\xE5\xDF\xED\xE1"
      "\xE9\x20\xF3\xF4\xE9\xF2\x20\xE4\xDD\xEA\xE1\x2E",
      "\xCC\xE7\xED\x20\xEE\xE5\xF7\xDC\xF3\xE5\xF4\xE5\x20\xF4\xE1\x20\xDD\xE3\xE3\xF1\xE1\xF6"
      "\xE1\x2E"},
     {"Αγοράστε γάλα και ψωμί.", "Αύριο η συνάντηση είναι στις δέκα.", "Μην ξεχάσετε τα έγγραφα."}},
    {"big5",
     "\xA4\x75\xA7\x40",
     "工作",
     "\xA5\x5C\xBD\xD2\xAA\xED",
     "功課表",
     {"\xB6\x52\xA4\xFB\xA5\xA4\xA9\x4D\xC4\xD1\xA5\x5D\xA1\x43",
      "\xA9\xFA\xA4\xD1\xAA\xBA\xB7\x7C\xC4\xB3\xA4\x51\xC2\x49\xB6\x7D\xA9\x6C\xA1\x43",
      "\xBD\xD0\xA4\xA3\xAD\x6E\xA7\xD1\xB0\x4F\xA4\xE5\xA5\xF3\xA1\x43"},
     {"買牛奶和麵包。", "明天的會議十點開始。", "請不要忘記文件。"}},
    {"gbk",
     "\xB9\xA4\xD7\xF7",
     "工作",
     "\xB9\xBA\xCE\xEF\xC7\xE5\xB5\xA5",
     "购物清单",
     {"\xC2\xF2\xC5\xA3\xC4\xCC\xBA\xCD\xC3\xE6\xB0\xFC\xA1\xA3",
      "\xC3\xF7\xCC\xEC\xB5\xC4\xBB\xE1\xD2\xE9\xCA\xAE\xB5\xE3\xBF\xAA\xCA\xBC\xA1\xA3",
      "\xC7\xEB\xB2\xBB\xD2\xAA\xCD\xFC\xBC\xC7\xCE\xC4\xBC\xFE\xA1\xA3"},
     {"买牛奶和面包。", "明天的会议十点开始。", "请不要忘记文件。"}},
};

std::string Joined(const std::string& title, const std::vector<std::string>& lines,
                   const std::string& line_end) {
  std::string text = title;
  for (const std::string& line : lines) text += line_end + line;
  return text;
}

std::string Archive(const Language& language) {
  return MemoPadBuilder()
      .Category(1, language.Category)
      .Memo({.record_id = 1,
             .text = Joined(language.Title, language.Lines, "\r\n"),
             .category_index = 1})
      .Build();
}

std::string Database(const Language& language) {
  return MemoDatabase(
      {"Unfiled", language.Category},
      {{.text = Joined(language.Title, language.Lines, "\n"), .category_index = 1}});
}

// The ENEX file without its export date, which differs from run to run.
std::string WithoutDate(std::string enex) {
  const std::size_t at = enex.find("export-date=\"");
  if (at != std::string::npos) enex.erase(at, enex.find('"', at + 13) + 1 - at);
  return enex;
}

class TextSetsRunTest : public ::testing::TestWithParam<Language> {
 protected:
  CliResult Run(const std::vector<std::string>& arguments) {
    return RunCli(arguments, dir_.Path(), "");
  }
  // A file named in UTF-8 (a note's name), as both platforms open it.
  std::string Read(const std::string& name) {
    const std::string path = dir_.File(name);
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())),
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempDir dir_;
};

TEST_P(TextSetsRunTest, AnArchiveAndADatabaseConvertAsWrittenDetectedOrChosen) {
  const Language& language = GetParam();
  const std::string encoding = language.Encoding;
  for (const auto& [input, bytes] :
       {std::pair{"Memopad.dat", Archive(language)}, std::pair{"MemoDB.pdb", Database(language)}}) {
    SCOPED_TRACE(input);
    WriteTestFile(dir_.File(input), bytes);
    const CliResult detected = Run({input, "-o", "detected.enex"});
    ASSERT_EQ(detected.exit_status, 0) << detected.err;
    EXPECT_NE(detected.out.find("Text: " + encoding + " (detected"), std::string::npos)
        << detected.out;
    const CliResult chosen = Run({"--encoding", encoding, input, "-o", "chosen.enex"});
    ASSERT_EQ(chosen.exit_status, 0) << chosen.err;
    EXPECT_NE(chosen.out.find("Text: " + encoding + " (chosen)"), std::string::npos);
    const std::string enex = Read("detected.enex");
    EXPECT_EQ(WithoutDate(Read("chosen.enex")), WithoutDate(enex));
    EXPECT_NE(enex.find("<title>" + language.ShownTitle + "</title>"), std::string::npos) << enex;
    EXPECT_NE(enex.find("<tag>" + language.ShownCategory + "</tag>"), std::string::npos) << enex;
    for (const std::string& line : language.ShownLines) {
      EXPECT_NE(enex.find("<div>" + line + "</div>"), std::string::npos) << line;
    }

    ASSERT_EQ(Run({input, "-o", "notes.md"}).exit_status, 0);
    const std::string note =
        Read("notes/" + language.ShownCategory + "/" + language.ShownTitle + ".md");
    EXPECT_NE(note.find("  - \"" + language.ShownCategory + "\"\n"), std::string::npos) << note;
    EXPECT_NE(note.find(language.ShownLines.back() + "\n"), std::string::npos) << note;
    EXPECT_NE(Read("notes.md").find("[" + language.ShownTitle + "]"), std::string::npos);

    ASSERT_EQ(Run({input, "-o", "page.htm"}).exit_status, 0);
    const std::string page = Read("page.htm");
    EXPECT_EQ(page.rfind("<HTML>\r\n<HEAD><meta charset=\"utf-8\"></HEAD>\r\n", 0), 0u);
    EXPECT_NE(page.find(language.ShownTitle), std::string::npos);
    EXPECT_NE(page.find(language.ShownLines.front()), std::string::npos);
  }
}

// The memo database written from an archive keeps the text in its set, byte for byte: read
// back, it gives the archive's own export.
TEST_P(TextSetsRunTest, AMemoDatabaseWrittenFromTheArchiveKeepsItsSet) {
  const Language& language = GetParam();
  WriteTestFile(dir_.File("Memopad.dat"), Archive(language));
  ASSERT_EQ(Run({"Memopad.dat", "-o", "MemoDB.pdb"}).exit_status, 0);
  EXPECT_NE(Read("MemoDB.pdb").find(Joined(language.Title, language.Lines, "\n") + '\0'),
            std::string::npos);
  ASSERT_EQ(Run({"Memopad.dat", "-o", "archive.enex"}).exit_status, 0);
  ASSERT_EQ(Run({"MemoDB.pdb", "-o", "database.enex"}).exit_status, 0);
  EXPECT_EQ(WithoutDate(Read("database.enex")), WithoutDate(Read("archive.enex")));
}

#ifndef _WIN32
// Windows writes a redirected list in its ANSI code page; its console gets Unicode.
TEST_P(TextSetsRunTest, TheListShowsTheDecodedNames) {
  const Language& language = GetParam();
  WriteTestFile(dir_.File("Memopad.dat"), Archive(language));
  const CliResult list = Run({"--list", "Memopad.dat"});
  ASSERT_EQ(list.exit_status, 0) << list.err;
  EXPECT_EQ(list.out, "Unfiled\t0\n" + language.ShownCategory + "\t1\n");
  // And --category takes the name as it reads.
  const CliResult one = Run({"-c", language.ShownCategory, "Memopad.dat", "-o", "one.enex"});
  ASSERT_EQ(one.exit_status, 0) << one.err;
  EXPECT_NE(Read("one.enex").find("<note>"), std::string::npos);
}
#endif

INSTANTIATE_TEST_SUITE_P(Languages, TextSetsRunTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) {
                           std::string name;
                           for (const char c : std::string(param.param.Encoding)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// A title cut at 50 bytes ends at the whole character before the limit (the 25th あ, 82 A0,
// straddles it), and a lead byte that ends a text is one U+FFFD, counted in the log.
TEST(TextSetsTitleTest, ATitleEndsAtAWholeCharacterAndALoneLeadByteIsShownAndCounted) {
  TempDir dir;
  std::string long_line = "a";
  for (int i = 0; i < 30; ++i) long_line += "\x82\xA0";
  WriteTestFile(dir.File("Memopad.dat"),
                MemoPadBuilder()
                    .Memo({.record_id = 1, .text = long_line})
                    .Memo({.record_id = 2, .text = "\x8B\x8D\x93\xFB\x83"})  // 牛乳, then a lead
                    .Build());
  const CliResult run =
      RunCli({"--encoding", "shift_jis", "Memopad.dat", "-o", "out.enex"}, dir.Path(), "");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // (Redirected on Windows, the log is in the ANSI code page, which has no U+FFFD.)
  EXPECT_NE(run.out.find("1 byte sequence not valid shift_jis, shown as "), std::string::npos)
      << run.out;
  const std::string enex = ReadTestFile(dir.File("out.enex"));
  std::string title = "a";
  for (int i = 0; i < 24; ++i) title += "あ";
  EXPECT_NE(enex.find("<title>" + title + "</title>"), std::string::npos) << enex;
  EXPECT_NE(enex.find("<div>牛乳\uFFFD</div>"), std::string::npos) << enex;
}

}  // namespace
}  // namespace scrivlet
