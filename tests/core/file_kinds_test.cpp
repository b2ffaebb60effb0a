// Files of other kinds brought to the readers: each refused with a message naming what it is,
// from made-up headers and from real files of other programs.
#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/readers/pilot_memo_pad.h"
#include "support/error_text.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/real_samples.h"

namespace scrivlet {
namespace {

using testing::ErrorText;
using testing::MemoPadBuilder;

const std::string kName = "in.dat";
constexpr const char* kFromBackup =
    ", not a memo database: convert MemoDB.pdb (or MemosDB-PMem.pdb) from the same backup "
    "folder";
constexpr const char* kFromUserFolder =
    ", not a Memo Pad archive: convert memopad.dat from the memopad folder beside its folder";
constexpr const char* kExportAdvice =
    "in that software open Memos, choose File > Export, save them as comma-separated values "
    "(CSV) and convert that export";

// A desktop archive of another application: its tag, then a Memo Pad archive's bytes, so that
// only the tag tells them apart.
std::string ArchiveTagged(std::string tag) { return MemoPadBuilder().Tag(std::move(tag)).Build(); }

// A Palm OS database header and record list as the builder lays them out, named `name`.
std::string Database(std::string name, std::string_view type_and_creator) {
  return testing::PalmDatabase(name, type_and_creator, "", {{.data = "x", .unique_id = 1}});
}

// A Jet database's first bytes: the version, then its name at offset 4, padded to a page.
std::string JetPage(std::string_view name) {
  std::string page = std::string("\x00\x01\x00\x00", 4) + std::string(name);
  page.resize(2048, '\0');
  return page;
}

std::string RefusalOf(const std::string& bytes) {
  TPMemoPad pad;
  return ErrorText<ScrivletError>([&] { pad.LoadFromBytes(bytes, kName); });
}

TEST(FileKindsTest, EachKnownKindIsNamedWithWhatToDo) {
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } kCases[] = {
      {"Address Book archive", ArchiveTagged({"\x00\x01\x42\x41", 4}),
       "is the desktop software's Address Book archive" + std::string(kFromUserFolder)},
      {"Date Book archive", ArchiveTagged({"\x00\x01\x42\x44", 4}),
       "is the desktop software's Date Book archive" + std::string(kFromUserFolder)},
      {"To Do archive", ArchiveTagged({"\x00\x01\x44\x54", 4}),
       "is the desktop software's To Do archive" + std::string(kFromUserFolder)},
      {"newer apps' archive", std::string("\xCA\xFE\xBA\xBE\x01\x00\x00\x00", 8),
       "is an archive of the newer handheld apps (Memos, Contacts, Calendar, Tasks), whose "
       "layout isn't published: export the memos from the desktop software (File > Export, "
       "comma-separated values) and convert that export"},
      {"Jet 4 database", JetPage("Standard Jet DB"),
       "is a Jet/Access database, where the desktop software 6.x keeps its data: " +
           std::string(kExportAdvice)},
      {"ACE database", JetPage("Standard ACE DB"),
       "is an Access database, where the desktop software 6.x keeps its data: " +
           std::string(kExportAdvice)},
      {"Address Book database", Database("AddressDB", "DATAaddr"),
       "is the handheld's Address Book database" + std::string(kFromBackup)},
      {"Date Book database", Database("DatebookDB", "DATAdate"),
       "is the handheld's Date Book database" + std::string(kFromBackup)},
      {"To Do database", Database("ToDoDB", "DATAtodo"),
       "is the handheld's To Do database" + std::string(kFromBackup)},
      {"Note Pad database", Database("NotePadDB", "DATAnpad"),
       "is the handheld's Note Pad database" + std::string(kFromBackup)},
      {"Contacts database", Database("ContactsDB-PAdd", "DATAPAdd"),
       "is the handheld's Contacts database" + std::string(kFromBackup)},
      {"Calendar database", Database("CalendarDB-PDat", "DATAPDat"),
       "is the handheld's Calendar database" + std::string(kFromBackup)},
      {"Tasks database", Database("TasksDB-PTod", "DATAPTod"),
       "is the handheld's Tasks database" + std::string(kFromBackup)},
      {"another handheld database", Database("Saved Preferences", "sprfpsys"),
       "is a handheld database named \"Saved Preferences\" of type \"sprf\" and creator "
       "\"psys\"" +
           std::string(kFromBackup)},
      // A database header of unprintable type is no database this can name.
      {"database header of unprintable type", Database("Odd", std::string("\x01PMemPMem", 8)),
       "is not a Memo Pad archive, memo database or memo export"},
      {"text", "Call Bob\r\nabout lunch\r\n",
       "is not a Memo Pad archive, memo database or memo export"},
      {"three bytes", "abc", "is not a Memo Pad archive, memo database or memo export"},
      // The Memo Pad tag's first byte alone, not cut inside the tag.
      {"another archive-like tag", ArchiveTagged({"\x00\x02\x50\x4D", 4}),
       "is not a Memo Pad archive, memo database or memo export"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RefusalOf(c.bytes), kName + " " + c.message);
  }
}

// Past the tag a Jet page's name is searched for only where no reader took the file: an
// archive whose memo says "Standard Jet DB" reads as an archive.
TEST(FileKindsTest, SignaturesInsideAMemoFileDoNotRefuseIt) {
  TPMemoPad pad;
  pad.LoadFromBytes(MemoPadBuilder().Memo({.record_id = 1, .text = "Standard Jet DB"}).Build(),
                    kName);
  ASSERT_EQ(pad.MemoCount(), 1);
  EXPECT_EQ(pad.Memo(0).Text, "Standard Jet DB");
}

TEST(FileKindsTest, MemoDatabasesOfTheOtherMemoAppsRead) {
  for (std::string_view signature : {"DATApn32", "DATAPMem", "DATAmemo"}) {
    SCOPED_TRACE(std::string(signature));
    TPMemoPad pad;
    pad.LoadFromBytes(
        testing::MemoDatabase({"Unfiled", "Work"},
                              {{.text = "Long memo\n", .category_index = 1, .unique_id = 7}},
                              signature),
        kName);
    EXPECT_EQ(pad.CategoryList(), (std::vector<std::string>{"Unfiled", "Work"}));
    ASSERT_EQ(pad.MemoCount(), 1);
    EXPECT_EQ(pad.Memo(0).Text, "Long memo\r\n");
    EXPECT_EQ(pad.Memo(0).RecordId, 7);
  }
}

TEST(FileKindsRealSamplesTest, OtherProgramsDatabasesAreNamed) {
  SCRIVLET_SKIP_WITHOUT_REAL_SAMPLES();
  const struct {
    const char* file;
    const char* message;
  } kCases[] = {
      {"addressdb-jp.pdb", "is the handheld's Address Book database"},
      {"addressdb-fr.pdb", "is the handheld's Address Book database"},
      {"datebookdb.pdb", "is the handheld's Date Book database"},
      {"tododb.pdb", "is the handheld's To Do database"},
      {"contactsdb-padd-empty.pdb", "is the handheld's Contacts database"},
      {"calendardb-pdat-empty.pdb", "is the handheld's Calendar database"},
      {"tasksdb-ptod-empty.pdb", "is the handheld's Tasks database"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    TPMemoPad pad;
    pad.SetInputFile(testing::RealSamplePath(c.file));
    EXPECT_EQ(ErrorText<ScrivletError>([&] { pad.Load(); }),
              pad.InputFile() + " " + c.message + kFromBackup);
    EXPECT_EQ(pad.MemoCount(), 0);
  }
}

TEST(FileKindsRealSamplesTest, EmptyMemoDatabasesOfTheOtherMemoAppsRead) {
  SCRIVLET_SKIP_WITHOUT_REAL_SAMPLES();
  for (const char* file : {"memo32db-empty.pdb", "memosdb-pmem-empty.pdb"}) {
    SCOPED_TRACE(file);
    TPMemoPad pad;
    pad.SetInputFile(testing::RealSamplePath(file));
    pad.Load();
    EXPECT_EQ(pad.CategoryList().front(), "Unfiled");
    EXPECT_EQ(pad.MemoCount(), 0);
  }
}

}  // namespace
}  // namespace scrivlet
