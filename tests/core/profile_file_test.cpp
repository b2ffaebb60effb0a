// Tests of the profile (INI) file: lookups, integer reads, writes in place, erasing.
#include "core/settings/profile_file.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

// Checks a ProfileFile from both ends: what it reads out of INI text a test supplies, and what
// text it yields after writes and erases. Most tests have ProfileWith put the text in s.ini inside
// a fresh TempDir and open that path. Reads and Text() already reflect writes held in memory,
// while the tests that call Save() compare the bytes on disk or expect its error. Written lines
// end in CR LF even where the input had bare LF.
ProfileFile ProfileWith(const TempDir& dir, std::string_view text) {
  WriteTestFile(dir.File("s.ini"), text);
  return ProfileFile(dir.File("s.ini"));
}

TEST(ProfileFileTest, MissingFileSectionOrKeyReadsAsDefault) {
  TempDir dir;
  // Opening a path with no file must not throw, since each read then yields the caller's default.
  ProfileFile missing(dir.File("none.ini"));
  EXPECT_EQ(missing.ReadString("Page Settings", "Title", "Pilot Memo Pad"), "Pilot Memo Pad");
  ProfileFile ini = ProfileWith(dir, "[Page Settings]\nSpaceMode=2\n");
  EXPECT_EQ(ini.ReadString("Other", "Title", "d"), "d");
  EXPECT_EQ(ini.ReadString("Page Settings", "Title", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("Page Settings", "Advanced", 1), 1);
}

TEST(ProfileFileTest, NamesMatchWithoutRegardToCaseAndValuesKeepTheirBytes) {
  TempDir dir;
  // The value keeps its two leading blanks and the one before CR LF, and the lone byte E9, which
  // is not valid UTF-8, passes through unconverted.
  ProfileFile ini = ProfileWith(dir,
                                "; a comment\r\n"
                                "[page settings]\r\n"
                                "TITLE=  My <b>memos</b> \xE9 \r\n"
                                "Empty=\r\n"
                                "[Categories]\r\n"
                                "bUsInEsS=1\r\n");
  EXPECT_EQ(ini.ReadString("Page Settings", "Title", "d"), "  My <b>memos</b> \xE9 ");
  // Present but empty is empty, not the default.
  EXPECT_EQ(ini.ReadString("Page Settings", "Empty", "d"), "");
  EXPECT_TRUE(ini.ReadBool("Categories", "Business", false));
}

TEST(ProfileFileTest, IntegerReadsTakeDecimalOrHexAndFallBackToTheDefault) {
  struct Case {
    const char* value;
    std::int32_t expected;
  };
  // Hex covers all 32 bits, so 0xFFFFFFFF wraps to -1, whereas decimal 2147483648 is one past the
  // largest value and yields the default. Trailing characters spoil the whole number: 12abc is 99,
  // not 12.
  const Case cases[] = {
      {"2", 2},
      {"-7", -7},
      {"0x1F", 31},
      {"0X10", 16},
      {"0xFFFFFFFF", -1},
      {" 3", 3},
      {"", 99},
      {"abc", 99},
      {"1.5", 99},
      {"12abc", 99},
      {"0x", 99},
      {"2147483648", 99},
      {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    // No valid case equals 99, so getting 99 back proves the default was used.
    TempDir dir;
    ProfileFile ini = ProfileWith(dir, std::string("[S]\nK=") + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.expected) << "value '" << c.value << "'";
  }
  TempDir dir;
  ProfileFile ini = ProfileWith(dir, "[S]\nTwo=2\nZero=0\nWord=yes\n");
  EXPECT_TRUE(ini.ReadBool("S", "Two", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  // Text that is no number gives back whichever default was passed, hence the two opposite
  // defaults.
  EXPECT_TRUE(ini.ReadBool("S", "Word", true));
  EXPECT_FALSE(ini.ReadBool("S", "Word", false));
}

TEST(ProfileFileTest, WritesReplaceInPlaceAppendNewKeysAndSectionsAndKeepTheRest) {
  TempDir dir;
  ProfileFile ini = ProfileWith(dir,
                                "; kept comment\n"
                                "[File Locations]\n"
                                "Input=old\n"
                                "Extra=kept\n"
                                "\n"
                                "[Unknown]\n"
                                "x=1\n");
  // The section header keeps its stored spelling, but the replaced key line takes the caller's, so
  // Input=old becomes INPUT=new.
  ini.WriteString("file locations", "INPUT", "new");
  // A new key goes after the section's last key and before the blank line that separates it from
  // the next section.
  ini.WriteString("File Locations", "Output", "page.htm");
  ini.WriteInteger("Page Settings", "SpaceMode", 3);
  ini.Save();
  EXPECT_EQ(ReadTestFile(dir.File("s.ini")),
            "; kept comment\r\n"
            "[File Locations]\r\n"
            "INPUT=new\r\n"
            "Extra=kept\r\n"
            "Output=page.htm\r\n"
            "\r\n"
            "[Unknown]\r\n"
            "x=1\r\n"
            "[Page Settings]\r\n"
            "SpaceMode=3\r\n");
}

TEST(ProfileFileTest, EraseSectionRemovesItWithItsKeysSoItIsWrittenAnewAtTheEnd) {
  TempDir dir;
  ProfileFile ini = ProfileWith(dir, "[Categories]\nOld=1\n[Memo PLUS]\nPrefix=MPD\n");
  ini.EraseSection("CATEGORIES");
  // Without the erase, New would join the old section at the top; here the section is created
  // again after Memo PLUS.
  ini.WriteBool("Categories", "New", false);
  EXPECT_EQ(ini.Text(), "[Memo PLUS]\r\nPrefix=MPD\r\n[Categories]\r\nNew=0\r\n");
  EXPECT_EQ(ini.ReadString("Categories", "Old", "gone"), "gone");
}

TEST(ProfileFileTest, LineBreaksInNamesOrValuesCannotAddLinesOrSections) {
  TempDir dir;
  ProfileFile ini(dir.File("s.ini"));
  // Written raw, this name would end its line and open a File Locations section with an Output key
  // of its own.
  const std::string name = "Evil\r\n[File Locations]\r\nOutput=/etc/passwd";
  ini.WriteBool("Categories", name, true);
  ini.WriteString("Page Settings", "Title", "a\nb");
  EXPECT_EQ(ini.ReadString("File Locations", "Output", "none"), "none");
  // A name with a line break still finds its own key.
  ini.WriteBool("Categories", "Two\r\nLines", true);
  EXPECT_TRUE(ini.ReadBool("Categories", "Two\r\nLines", false));
  EXPECT_EQ(ini.ReadString("Page Settings", "Title", ""), "a b");
}

TEST(ProfileFileTest, SaveCreatesTheFolderAndReplacesTheFileWhole) {
  TempDir dir;
  ProfileFile ini(dir.File("config/scrivlet/SCRIVLET.INI"));
  ini.WriteString("A", "k", "v");
  ini.Save();
  EXPECT_EQ(ReadTestFile(dir.File("config/scrivlet/SCRIVLET.INI")), "[A]\r\nk=v\r\n");
}

TEST(ProfileFileTest, SaveWhereNoFileCanBeMadeRaisesCannotCreateFile) {
  TempDir dir;
  // A plain file stands where the folder is needed, so the folder can't be made and Save must
  // throw, while the write before it succeeds.
  WriteTestFile(dir.File("plain"), "a file, not a folder");
  ProfileFile ini(dir.File("plain/S.INI"));
  ini.WriteString("A", "k", "v");
  EXPECT_THROW_MSG(ini.Save(), ScrivletError, "Cannot create file " + dir.File("plain/S.INI"));
}

}  // namespace
}  // namespace scrivlet
