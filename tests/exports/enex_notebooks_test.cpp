// Tests of the ENEX notebooks' folder: one file per category, each parsed back with libxml2,
// safe and distinct names, and a refresh that keeps what the user changed.
#include "core/writers/enex/enex_notebooks.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/writers/enex/enex_writer.h"
#include "support/export_memos.h"
#include "support/memo_pad_builder.h"
#include "support/string_line_writer.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using testing::ExportDrawing;
using testing::ExportDrawingLookup;
using testing::ExportMemos;
using testing::ExportSettings;
using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

constexpr const char* kFirstDate = "20270101T000000Z";
constexpr const char* kLaterDate = "20270202T000000Z";

// A note as read back: its title, then its tags.
using ReadNote = std::vector<std::string>;

std::string Text(const xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

// The notes of an ENEX document; fails the test when it isn't well-formed.
std::vector<ReadNote> ReadNotes(const std::string& enex) {
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(enex.data(), static_cast<int>(enex.size()), "notebook.enex", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  EXPECT_NE(doc, nullptr) << enex;
  std::vector<ReadNote> notes;
  if (!doc) return notes;
  for (const xmlNode* note = xmlDocGetRootElement(doc.get())->children; note; note = note->next) {
    if (note->type != XML_ELEMENT_NODE) continue;
    ReadNote& read = notes.emplace_back();
    for (const xmlNode* part = note->children; part; part = part->next) {
      const std::string name = reinterpret_cast<const char*>(part->name);
      if (name == "title" || name == "tag") read.push_back(Text(part));
    }
  }
  return notes;
}

// Every file under `folder`, by its path inside it; no folders.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  std::map<std::string, std::string> files = testing::FilesUnder(folder);
  std::erase_if(
      files, [&](const auto& file) { return !fs::is_regular_file(fs::path(folder) / file.first); });
  return files;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

TEST(EnexNotebooksTest, OneFilePerCategoryHoldsItsShownMemosNotesAsTheSingleFileHasThem) {
  TempDir dir;
  const TPMemoPad pad = ExportMemos();
  const MonochromeBitmap drawing = ExportDrawing();
  const ConversionSettings settings = ExportSettings();
  const DrawingLookup drawings = ExportDrawingLookup(settings, drawing);
  const ExportCounts counts =
      WriteEnexNotebooks(dir.File("Memos.enex"), pad, settings, drawings, kFirstDate);

  const auto files = FilesUnder(dir.Path());
  EXPECT_EQ(Names(files),
            (std::vector<std::string>{"Memos/.scrivlet-manifest", "Memos/Errands, misc.enex",
                                      "Memos/Unfiled.enex", "Memos/Work.enex", "Memos/con_.enex"}));
  EXPECT_EQ(ReadNotes(files.at("Memos/Unfiled.enex")),
            (std::vector<ReadNote>{{"Untitled"}, {"Sketch"}}));
  EXPECT_EQ(ReadNotes(files.at("Memos/Work.enex")),
            (std::vector<ReadNote>{{"Untitled", "Work"},
                                   {"Café € ♦♥♠Ž …\u2007 \uFFFD\uFFFD x\uFFFDy", "Work"},
                                   {"Edge ]]> and <script>alert(1)</script> & co", "Work"},
                                   {"Secret plan", "Work", "private"}}));
  EXPECT_EQ(ReadNotes(files.at("Memos/con_.enex")).size(), 2u);
  EXPECT_EQ(ReadNotes(files.at("Memos/Errands, misc.enex")).size(), 2u);

  // The same notes as the single file's, byte for byte, only shared out.
  testing::StringLineWriter single;
  const ExportCounts single_counts = WriteEnex(single, pad, settings, drawings, kFirstDate);
  std::size_t note_bytes = 0;
  for (const auto& [name, bytes] : files) {
    for (std::size_t at = bytes.find("<note>"); at != std::string::npos;
         at = bytes.find("<note>", at + 1)) {
      const std::string note = bytes.substr(at, bytes.find("</note>\n", at) + 8 - at);
      EXPECT_NE(single.Text().find(note), std::string::npos) << name;
      note_bytes += note.size();
    }
  }
  const std::size_t head = single.Text().find("<note>");
  EXPECT_EQ(note_bytes, single.Text().size() - head - std::string("</en-export>\n").size());
  EXPECT_EQ(counts.Notes, single_counts.Notes);
  EXPECT_EQ(counts.Drawings, 1u);
  EXPECT_EQ(counts.Replaced, single_counts.Replaced);
  EXPECT_EQ(counts.Created, dir.File("Memos"));
  EXPECT_EQ(counts.Notices, std::vector<std::string>{"4 notebooks, one ENEX file per category."});
}

TEST(EnexNotebooksTest, OnlyShownMemosMakeANotebookAndABadCategoryWritesNothing) {
  TempDir dir;
  const TPMemoPad pad = ExportMemos();
  ConversionSettings settings = ExportSettings();
  settings.CategoryTicks[1].Ticked = false;  // "con"
  settings.ExcludePrivate = true;
  WriteEnexNotebooks(dir.File("Memos.enex"), pad, settings, {}, kFirstDate);
  EXPECT_EQ(Names(FilesUnder(dir.File("Memos"))),
            (std::vector<std::string>{".scrivlet-manifest", "Errands, misc.enex", "Unfiled.enex",
                                      "Work.enex"}));
  EXPECT_EQ(ReadNotes(ReadTestFile(dir.File("Memos/Work.enex"))).size(), 3u);

  settings.CategoryTicks.pop_back();  // the memos in "Work" have no tick
  EXPECT_THROW(WriteEnexNotebooks(dir.File("Other.enex"), pad, settings, {}, kFirstDate),
               ListIndexError);
  EXPECT_FALSE(fs::exists(dir.File("Other")));
}

TEST(EnexNotebooksTest, NamesAreSafeFileNamesToldApartLetterCaseAside) {
  TempDir dir;
  MemoPadBuilder builder;
  const std::vector<std::string> categories = {"Work", "work", "a/b:c?", "NUL", " .x. "};
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const auto index = static_cast<std::uint8_t>(i + 1);
    builder.Category(index, categories[i]);
    builder.Memo(
        {.record_id = static_cast<std::int32_t>(i + 1), .text = "m", .category_index = index});
  }
  TPMemoPad pad;
  pad.LoadFromBytes(builder.Build(), "names.dat");
  ConversionSettings settings;
  settings.CategoryTicks.assign(static_cast<std::size_t>(pad.CategoryCount()), {"", true});
  WriteEnexNotebooks(dir.File(".enex"), pad, settings, {}, kFirstDate);
  // Sorted as the archive's categories are: " .x. ", "a/b:c?", "NUL", "Work", "work".
  EXPECT_EQ(Names(FilesUnder(dir.File("notebooks"))),
            (std::vector<std::string>{".scrivlet-manifest", "NUL_.enex", "Work.enex", "a_b_c_.enex",
                                      "work 2.enex", "x.enex"}));
}

// Two versions of a small archive: Home's memo changes between them.
TPMemoPad SmallMemos(bool changed) {
  TPMemoPad pad;
  pad.LoadFromBytes(
      MemoPadBuilder()
          .Category(1, "Work")
          .Category(2, "Home")
          .Memo({.record_id = 1, .text = "Plan", .category_index = 1})
          .Memo({.record_id = 2, .text = changed ? "Call Bea" : "Call Al", .category_index = 2})
          .Build(),
      "small.dat");
  return pad;
}

ConversionSettings SmallSettings(bool home_ticked = true) {
  ConversionSettings settings;
  settings.CategoryTicks = {{"Unfiled", true}, {"Home", home_ticked}, {"Work", true}};
  return settings;
}

// The log counts the notebooks there are, and says that one the user deleted stays so.
TEST(EnexNotebooksTest, TheLogCountsANotebookTheUserDeletedApart) {
  TempDir dir;
  WriteEnexNotebooks(dir.File("Memos.enex"), SmallMemos(false), SmallSettings(), {}, kFirstDate);
  fs::remove(dir.File("Memos/Home.enex"));
  const ExportCounts counts = WriteEnexNotebooks(dir.File("Memos.enex"), SmallMemos(false),
                                                 SmallSettings(), {}, kLaterDate);
  EXPECT_EQ(counts.Notices, std::vector<std::string>{
                                "1 notebook, one ENEX file per category (1 deleted since the last "
                                "run stays deleted)."});
}

TEST(EnexNotebooksTest, ARefreshReplacesOnlyWhatTheLastRunWroteAndKeepsTheUsersChanges) {
  // The user's edit: a comment added, the rest of the file (its date too) as it was.
  const std::string kEdited = "edited";
  std::map<std::string, std::string> edits;
  const auto Edit = [&](const std::string& path) {
    edits[path] = ReadTestFile(path) + "<!-- the user's -->\n";
    WriteTestFile(path, edits[path]);
  };
  struct Case {
    std::string name;
    std::function<void(const TempDir&)> before_first;  // may be empty
    std::function<void(const TempDir&)> between;       // may be empty
    bool memo_changed;
    bool home_ticked;
    // After the second run: each file's content, or what it must hold.
    std::map<std::string, std::string> expected;
    std::vector<std::string> notices;
  };
  // Placeholders for what a file holds: the first run's Home or Work, the second run's Home
  // (the changed memo, the later date).
  const std::string kFirstHome = "first Home", kFirstWork = "first Work", kNewHome = "new Home";
  const std::vector<Case> cases = {
      {"nothing changed: every file as it was, its date too",
       {},
       {},
       false,
       true,
       {{"Home.enex", kFirstHome}, {"Work.enex", kFirstWork}},
       {}},
      {"a memo changed: only its notebook is new",
       {},
       {},
       true,
       true,
       {{"Home.enex", kNewHome}, {"Work.enex", kFirstWork}},
       {}},
      {"the user changed a notebook, its memos as they were: kept, nothing beside it",
       {},
       [&](const TempDir& dir) { Edit(dir.File("Memos/Home.enex")); },
       false,
       true,
       {{"Home.enex", kEdited}, {"Work.enex", kFirstWork}},
       {"Home.enex was changed since the last run: it is kept.",
        "1 file changed since the last run was kept as it is."}},
      {"the user changed a notebook and its memo changed: kept, the new one beside it",
       {},
       [&](const TempDir& dir) { Edit(dir.File("Memos/Home.enex")); },
       true,
       true,
       {{"Home.enex", kEdited}, {"Home (from Palm).enex", kNewHome}, {"Work.enex", kFirstWork}},
       {"Home.enex was changed since the last run: it is kept, and the notebook's new notes are "
        "in Home (from Palm).enex.",
        "1 file changed since the last run was kept as it is."}},
      {"the user deleted a notebook, its memos as they were: it stays deleted",
       {},
       [&](const TempDir& dir) { fs::remove(dir.File("Memos/Home.enex")); },
       false,
       true,
       {{"Work.enex", kFirstWork}},
       {}},
      {"the user deleted a notebook and its memo changed: it is written again",
       {},
       [&](const TempDir& dir) { fs::remove(dir.File("Memos/Home.enex")); },
       true,
       true,
       {{"Home.enex", kNewHome}, {"Work.enex", kFirstWork}},
       {}},
      {"a category unticked: the file the last run wrote goes, the user's own stay",
       [&](const TempDir& dir) { WriteTestFile(dir.File("Memos/Home.txt"), "mine"); },
       {},
       false,
       false,
       {{"Home.txt", "mine"}, {"Work.enex", kFirstWork}},
       {}},
      {"a category unticked whose file the user changed: kept",
       {},
       [&](const TempDir& dir) { Edit(dir.File("Memos/Home.enex")); },
       false,
       false,
       {{"Home.enex", kEdited}, {"Work.enex", kFirstWork}},
       {"Home.enex was changed since the last run: it is kept, though no category writes it "
        "any more.",
        "1 file changed since the last run was kept as it is."}},
      {"a file of the user's at a notebook's name: never touched, the notebook takes the next",
       [&](const TempDir& dir) { WriteTestFile(dir.File("Memos/Work.enex"), "mine"); },
       {},
       false,
       true,
       {{"Home.enex", kFirstHome}, {"Work 2.enex", kFirstWork}, {"Work.enex", "mine"}},
       {"Work.enex is not one the last run wrote: it is left as it is, and the notebook's file "
        "is Work 2.enex."}},
#ifndef _WIN32
      {"a link at a notebook's name: not followed, the notebook takes the next",
       [&](const TempDir& dir) {
         WriteTestFile(dir.File("outside.enex"), "outside");
         fs::create_directories(dir.File("Memos"));
         fs::create_symlink(dir.File("outside.enex"), dir.File("Memos/Work.enex"));
       },
       {},
       true,
       true,
       {{"Home.enex", kNewHome}, {"Work 2.enex", kFirstWork}, {"Work.enex", "outside"}},
       {"Work.enex is not one the last run wrote: it is left as it is, and the notebook's file "
        "is Work 2.enex."}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.before_first) c.before_first(dir);
    const TPMemoPad first = SmallMemos(false);
    WriteEnexNotebooks(dir.File("Memos.enex"), first, SmallSettings(), {}, kFirstDate);
    // What each placeholder stands for, taken from the runs' own documents.
    testing::StringLineWriter first_home, first_work, new_home;
    WriteEnexOf(first_home, first, SmallSettings(), {}, kFirstDate, std::vector<std::uint32_t>{1});
    WriteEnexOf(first_work, first, SmallSettings(), {}, kFirstDate, std::vector<std::uint32_t>{0});
    const TPMemoPad second = SmallMemos(c.memo_changed);
    WriteEnexOf(new_home, second, SmallSettings(), {}, kLaterDate, std::vector<std::uint32_t>{1});
    if (c.between) c.between(dir);
    const std::map<std::string, std::string> meaning = {
        {kFirstHome, first_home.Text()},
        {kFirstWork, first_work.Text()},
        {kNewHome, new_home.Text()},
        {kEdited, edits[dir.File("Memos/Home.enex")]}};

    const ExportCounts counts = WriteEnexNotebooks(dir.File("Memos.enex"), second,
                                                   SmallSettings(c.home_ticked), {}, kLaterDate);
    std::map<std::string, std::string> files = FilesUnder(dir.File("Memos"));
    files.erase(".scrivlet-manifest");
    std::map<std::string, std::string> expected;
    for (const auto& [name, held] : c.expected) {
      expected[name] = meaning.contains(held) ? meaning.at(held) : held;
    }
    EXPECT_EQ(files, expected);
    std::vector<std::string> notices(counts.Notices.begin() + 1, counts.Notices.end());
    // The files' paths as the folder names them.
    for (std::string& notice : notices) {
      const std::string folder = dir.File("Memos/");
      for (std::size_t at = notice.find(folder); at != std::string::npos; at = notice.find(folder))
        notice.erase(at, folder.size());
    }
    EXPECT_EQ(notices, c.notices);
    if (fs::exists(dir.File("outside.enex"))) {
      EXPECT_EQ(ReadTestFile(dir.File("outside.enex")), "outside");
    }
  }
}

}  // namespace
}  // namespace scrivlet
