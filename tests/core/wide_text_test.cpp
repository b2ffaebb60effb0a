// Windows only: paths as UTF-8 through the W functions, the settings file's ANSI code page,
// and paths past the classic 260 characters.
#include "core/platform/wide_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_system.h"
#include "core/platform/file_writer.h"
#include "core/platform/path_text.h"
#include "core/platform/windows_api.h"
#include "core/settings/settings_file.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::TempDir;

// "Σημειώσεις" and "メモ" (notes, memo): letters no Western code page holds.
const std::string kGreek =
    "\xCE\xA3\xCE\xB7\xCE\xBC\xCE\xB5\xCE\xB9\xCF\x8E\xCF\x83\xCE\xB5\xCE\xB9\xCF\x82";
const std::string kJapanese = "\xE3\x83\xA1\xE3\x83\xA2";

std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A folder chain under `root` whose full path passes 260 characters.
std::string LongFolder(const std::string& root) {
  std::string folder = root;
  for (int i = 0; i < 7; ++i)
    folder += "\\a-folder-name-of-forty-characters-" + std::to_string(i) + "xxxx";
  return folder;
}

// The tests below assume the Western code page that wine gives en_US and C.UTF-8.
TEST(WideTextTest, TheAnsiCodePageIsWindows1252) { EXPECT_EQ(GetACP(), 1252u); }

TEST(WideTextTest, WidensAndNarrowsEveryCharacter) {
  const std::string texts[] = {"", "plain", "Caf\xC3\xA9", kGreek + "\\" + kJapanese,
                               "\xF0\x9F\x93\x9D"};  // beyond U+FFFF: a surrogate pair
  for (const std::string& text : texts) EXPECT_EQ(Utf8FromWide(WidePath(text)), text) << text;
  EXPECT_EQ(WidePath("\xF0\x9F\x93\x9D"), std::wstring(L"\xD83D\xDCDD"));
  // Bytes that aren't UTF-8 are a name in the ANSI code page, as the program took names
  // before.
  EXPECT_EQ(WidePath("Caf\xE9"), L"Caf\u00E9");
  EXPECT_EQ(Utf8FromPath("Caf\xE9"), "Caf\xC3\xA9");
}

TEST(WideTextTest, TheAnsiCodePageTakesOnlyWhatItHoldsExactly) {
  EXPECT_EQ(AnsiFromWide(L"C:\\Caf\u00E9\\\u20AC.dat"), "C:\\Caf\xE9\\\x80.dat");
  // No best fit: "α" is not "a", "ā" is not "a".
  EXPECT_EQ(AnsiFromWide(L"\u03B1"), std::nullopt);
  EXPECT_EQ(AnsiFromWide(L"\u0101"), std::nullopt);
  EXPECT_EQ(AnsiFromWide(WidePath(kJapanese)), std::nullopt);
  EXPECT_EQ(CodePageFromWide(L"x\u30E1y", CP_ACP), "x?y");
}

TEST(WideTextTest, LongPathsTakeTheExtendedFormOfTheirFullPath) {
  const std::string long_folder = LongFolder("C:\\base");
  ASSERT_GT(long_folder.size(), 260u);
  struct Case {
    std::string path;
    std::wstring form;
  };
  const Case cases[] = {
      {"C:\\short\\page.htm", L"C:\\short\\page.htm"},
      {"relative.htm", L"relative.htm"},
      // "/" and ".." are resolved before the prefix turns Windows' clean-up off.
      {"C:/base/x/../" + long_folder.substr(8) + "/page.htm",
       L"\\\\?\\" + WidePath(long_folder) + L"\\page.htm"},
      {"\\\\server\\share" + long_folder.substr(7),
       L"\\\\?\\UNC\\server\\share" + WidePath(long_folder.substr(7))},
      {"\\\\?\\C:\\already", L"\\\\?\\C:\\already"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileApiPath(c.path), c.form) << c.path;
}

TEST(WideTextTest, TellsANameTooLongForWindowsFromAMissingOne) {
  const std::string long_name(256, 'x');
  EXPECT_TRUE(TooLongForWindows(ERROR_FILENAME_EXCED_RANGE, "C:\\p"));
  EXPECT_TRUE(TooLongForWindows(ERROR_PATH_NOT_FOUND, "C:\\" + long_name + "\\p"));
  EXPECT_TRUE(TooLongForWindows(ERROR_FILE_NOT_FOUND, "C:\\" + long_name));
  EXPECT_FALSE(TooLongForWindows(ERROR_PATH_NOT_FOUND, "C:\\missing\\p"));
  EXPECT_FALSE(TooLongForWindows(ERROR_ACCESS_DENIED, "C:\\" + long_name));
  EXPECT_EQ(IoFailureMessage(ERROR_PATH_NOT_FOUND, "C:\\" + long_name),
            "Path too long for Windows: C:\\" + long_name);
}

// Every file operation with a name only Unicode can spell, and past 260 characters.
TEST(WideTextTest, FilesWhoseNamesOnlyUnicodeSpellsAndLongPathsWork) {
  TempDir dir;
  for (const std::string& folder :
       {Backslashed(dir.File(kGreek + "/" + kJapanese)), LongFolder(Backslashed(dir.Path()))}) {
    const std::string file = folder + "\\" + kJapanese + ".dat";
    ASSERT_TRUE(folder.find(kGreek) != std::string::npos || folder.size() > 260u);
    MakeFolders(folder);
    EXPECT_TRUE(PathExists(folder)) << folder;
    WriteFileAtomically(file, "bytes");
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(HoldsExactly(file, "bytes"));
    EXPECT_EQ(ReadFileBytes(file).View(), "bytes");
    EXPECT_TRUE(IsSameFile(file, folder + "\\.\\" + kJapanese + ".dat"));
    EXPECT_EQ(FileNamesIn(folder + "\\"), std::vector<std::string>{kJapanese + ".dat"});
    EXPECT_EQ(FindFileIgnoringCase(folder + "\\", kJapanese + ".DAT"), file);
    RemoveFileAndEmptyFolder(file);
    EXPECT_FALSE(PathExists(folder));
  }
  // What is left of the long chain, deepest first: the folder test's removal can't reach it.
  for (std::string folder = LongFolder(Backslashed(dir.Path())); folder.size() > dir.Path().size();
       folder.erase(folder.rfind('\\'))) {
    RemoveDirectoryW(FileApiPath(folder).c_str());
  }
}

TEST(WideTextTest, ANameTooLongEvenForWindowsSaysSo) {
  TempDir dir;
  const std::string page = Backslashed(dir.File(std::string(300, 'x') + ".htm"));
  try {
    AtomicFileWriter writer(page, AtomicFileWriter::CreateFailure::kSystemReason);
    FAIL() << "created " << page;
  } catch (const ScrivletError& error) {
    EXPECT_EQ(std::string(error.what()), "Path too long for Windows: " + page);
  }
  EXPECT_THROW(ReadFileBytes(page), ScrivletError);
}

// The settings file stays in the ANSI code page: a path it holds goes in as it is, one it
// can't hold by the short name of what exists of it, else not at all.
TEST(WideTextTest, TheSettingsFileKeepsPathsInTheAnsiCodePage) {
  TempDir dir;
  const SettingsFiles files{Backslashed(dir.File("SCRIVLET.INI")), ""};
  testing::WriteTestFile(files.Path, "[File Locations]\r\nInput=old\r\nOutput=old\r\n");
  const std::string greek_folder = Backslashed(dir.File(kGreek));
  MakeFolders(greek_folder);
  ConversionSettings settings;
  settings.InputPath = Backslashed(dir.File("Caf\xC3\xA9.dat"));
  settings.OutputPath = greek_folder + "\\page.htm";  // not written yet: its folder's short name
  std::vector<std::string> unstored;
  StoreSettings(files, settings, {}, &unstored);
  EXPECT_TRUE(unstored.empty());
  const std::string stored = testing::ReadTestFile(files.Path);
  EXPECT_NE(stored.find("Input=" + Backslashed(dir.File("Caf\xE9.dat")) + "\r\n"),
            std::string::npos)
      << stored;

  ConversionSettings restored;
  RestoreSettings(files, restored);
  const std::string short_output = restored.OutputPath;
  EXPECT_EQ(restored.InputPath, settings.InputPath);
  ASSERT_TRUE(AnsiFromWide(WidePath(restored.OutputPath))) << restored.OutputPath;
  WriteFileAtomically(settings.OutputPath, "page");
  EXPECT_TRUE(IsSameFile(restored.OutputPath, settings.OutputPath)) << restored.OutputPath;

  // Nothing of it exists: no short name, so the key keeps what it held, and the log says so.
  settings.OutputPath = Backslashed(dir.File(kJapanese + "/" + kGreek + "/page.htm"));
  StoreSettings(files, settings, {}, &unstored);
  EXPECT_EQ(unstored, std::vector<std::string>{settings.OutputPath +
                                               " is not stored in the settings file: the "
                                               "system's code page can't spell it"});
  RestoreSettings(files, restored);
  EXPECT_EQ(restored.OutputPath, short_output);
}

}  // namespace
}  // namespace scrivlet
