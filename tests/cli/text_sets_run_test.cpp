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
#include "support/language_samples.h"
#include "support/memo_pad_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::CliResult;
using testing::Language;
using testing::LanguageArchive;
using testing::LanguageDatabase;
using testing::Languages;
using testing::LanguageText;
using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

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
  for (const auto& [input, bytes] : {std::pair{"Memopad.dat", LanguageArchive(language)},
                                     std::pair{"MemoDB.pdb", LanguageDatabase(language)}}) {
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
  WriteTestFile(dir_.File("Memopad.dat"), LanguageArchive(language));
  ASSERT_EQ(Run({"Memopad.dat", "-o", "MemoDB.pdb"}).exit_status, 0);
  EXPECT_NE(Read("MemoDB.pdb").find(LanguageText(language, "\n") + '\0'), std::string::npos);
  ASSERT_EQ(Run({"Memopad.dat", "-o", "archive.enex"}).exit_status, 0);
  ASSERT_EQ(Run({"MemoDB.pdb", "-o", "database.enex"}).exit_status, 0);
  EXPECT_EQ(WithoutDate(Read("database.enex")), WithoutDate(Read("archive.enex")));
}

#ifndef _WIN32
// Windows writes a redirected list in its ANSI code page; its console gets Unicode.
TEST_P(TextSetsRunTest, TheListShowsTheDecodedNames) {
  const Language& language = GetParam();
  WriteTestFile(dir_.File("Memopad.dat"), LanguageArchive(language));
  const CliResult list = Run({"--list", "Memopad.dat"});
  ASSERT_EQ(list.exit_status, 0) << list.err;
  EXPECT_EQ(list.out, "Unfiled\t0\n" + language.ShownCategory + "\t1\n");
}
#endif

// --category takes the name as it reads, on Windows too, where the argument comes from the
// wide command line: a name the ANSI code page can't spell still names its category.
TEST_P(TextSetsRunTest, ACategoryIsNamedAsItReads) {
  const Language& language = GetParam();
  WriteTestFile(dir_.File("Memopad.dat"), LanguageArchive(language));
  const CliResult one = Run({"-c", language.ShownCategory, "Memopad.dat", "-o", "one.enex"});
  ASSERT_EQ(one.exit_status, 0) << one.err;
  EXPECT_NE(Read("one.enex").find("<note>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextSetsRunTest, ::testing::ValuesIn(Languages()),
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
