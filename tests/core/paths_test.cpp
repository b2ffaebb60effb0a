// Tests of folder parts, the drawing database's place beside an archive, and trimming.
#include "core/platform/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlet {
namespace {

struct PathCase {
  std::string path;
  PathStyle style;
  std::string expected;
};

std::string StyleName(PathStyle style) { return style == PathStyle::kPosix ? "posix" : "windows"; }

TEST(PathsTest, DrawingFileIsBackupInTheParentOfTheArchivesFolder) {
  const PathCase cases[] = {
      {"C:\\Pilot\\UserName\\Memopad\\Memopad.dat", PathStyle::kWindows,
       "C:\\Pilot\\UserName\\Backup\\MemoPlusDrawingDB.PDB"},
      {"C:\\Memopad\\Memopad.dat", PathStyle::kWindows, "C:\\Backup\\MemoPlusDrawingDB.PDB"},
      // In the root: Backup in the current folder of drive C.
      {"C:\\Memopad.dat", PathStyle::kWindows, "C:Backup\\MemoPlusDrawingDB.PDB"},
      {"", PathStyle::kWindows, "Backup\\MemoPlusDrawingDB.PDB"},
      {"Memopad.dat", PathStyle::kWindows, "Backup\\MemoPlusDrawingDB.PDB"},
      // A drive letter ends a folder part too, and so does "/", which Windows takes as "\".
      {"C:Memopad\\Memopad.dat", PathStyle::kWindows, "C:Backup\\MemoPlusDrawingDB.PDB"},
      {"C:\\a/b\\Memopad.dat", PathStyle::kWindows, "C:\\a/Backup\\MemoPlusDrawingDB.PDB"},
      {"C:/Pilot/User/Memopad/Memopad.dat", PathStyle::kWindows,
       "C:/Pilot/User/Backup\\MemoPlusDrawingDB.PDB"},
      {"\\\\server\\Pilot\\Memopad\\Memopad.dat", PathStyle::kWindows,
       "\\\\server\\Pilot\\Backup\\MemoPlusDrawingDB.PDB"},

      {"/home/u/Pilot/User/Memopad/Memopad.dat", PathStyle::kPosix,
       "/home/u/Pilot/User/Backup/MemoPlusDrawingDB.PDB"},
      {"Memopad.dat", PathStyle::kPosix, "Backup/MemoPlusDrawingDB.PDB"},
      {"", PathStyle::kPosix, "Backup/MemoPlusDrawingDB.PDB"},
      {"Memopad/Memopad.dat", PathStyle::kPosix, "Backup/MemoPlusDrawingDB.PDB"},
      // The rule taken literally: an archive in "/" has no parent, so Backup is relative.
      {"/Memopad.dat", PathStyle::kPosix, "Backup/MemoPlusDrawingDB.PDB"},
      // "\" and ":" are ordinary characters in POSIX names.
      {"/home/u/C:\\Pilot/Memopad/Memopad.dat", PathStyle::kPosix,
       "/home/u/C:\\Pilot/Backup/MemoPlusDrawingDB.PDB"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(DrawingFileFor(c.path, c.style), c.expected)
        << StyleName(c.style) << " \"" << c.path << "\"";
  }
}

TEST(PathsTest, FolderPartEndsAtTheLastSeparatorOfItsStyle) {
  const PathCase cases[] = {
      {"C:\\web\\page.htm", PathStyle::kWindows, "C:\\web\\"},
      {"C:page.htm", PathStyle::kWindows, "C:"},
      {"web/page.htm", PathStyle::kWindows, "web/"},
      {"C:\\web/site\\page.htm", PathStyle::kWindows, "C:\\web/site\\"},
      {"/srv/web/page.htm", PathStyle::kPosix, "/srv/web/"},
      {"C:\\web\\page.htm", PathStyle::kPosix, ""},
      {"page.htm", PathStyle::kPosix, ""},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(FolderPart(c.path, c.style), c.expected)
        << StyleName(c.style) << " \"" << c.path << "\"";
  }
}

TEST(PathsTest, TrimControlsRemovesCodesZeroToThirtyTwoAtBothEndsOnly) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"  MPD ", "MPD"},
      {"", ""},
      {"   ", ""},
      {std::string("\0\x01\t\r\nMPD\x1f\x20\0", 11), "MPD"},
      {" M P D ", "M P D"},
      // 33 and up stay, and so do bytes of 128 and up (no sign slip: 0xA0 is not a blank).
      {"!MPD!", "!MPD!"},
      {"\xA0MPD\xFF", "\xA0MPD\xFF"},
      {"\x7F", "\x7F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimControls(c.text), c.expected) << "\"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace scrivlet
