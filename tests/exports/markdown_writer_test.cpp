// Tests of the Markdown folder: names, the files written, their text as cmark renders it,
// links that resolve, and the manifest's tidying.
#include "core/writers/markdown/markdown_writer.h"

#include <cmark.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "core/platform/md5.h"
#include "core/run/text_set.h"
#include "core/writers/common/drawing_export.h"
#include "core/writers/common/file_change_hook.h"
#include "core/writers/markdown/markdown_names.h"
#include "core/writers/markdown/markdown_text.h"
#include "core/writers/output_table.h"
#include "support/export_memos.h"
#include "support/language_samples.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using testing::ExportDrawing;
using testing::ExportDrawingLookup;
using testing::ExportMemos;
using testing::ExportSettings;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

const std::string kNbsp = "\u00A0";

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// cmark's HTML of a note, its front matter (not CommonMark) left out.
std::string Rendered(const std::string& note) {
  std::string body = note;
  if (body.starts_with("---\n")) body.erase(0, body.find("\n---\n", 4) + 5);
  char* html = cmark_markdown_to_html(body.data(), body.size(), CMARK_OPT_DEFAULT);
  std::string out = html;
  free(html);
  return out;
}

std::set<std::string> FilesUnder(const std::string& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
  }
  return files;
}

std::string PercentDecoded(const std::string& link) {
  std::string out;
  for (std::size_t i = 0; i < link.size(); ++i) {
    if (link[i] == '%' && i + 2 < link.size()) {
      out += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += link[i];
    }
  }
  return out;
}

// The link targets of rendered HTML, decoded.
std::vector<std::string> Targets(const std::string& html) {
  std::vector<std::string> out;
  const std::regex link("(?:href|src)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator();
       ++it) {
    out.push_back(PercentDecoded((*it)[1]));
  }
  return out;
}

ExportCounts Export(const std::string& index, const ConversionSettings& settings) {
  const TPMemoPad pad = ExportMemos();
  const MonochromeBitmap drawing = ExportDrawing();
  return WriteMarkdownFolder(index, pad, settings, ExportDrawingLookup(settings, drawing));
}

TEST(MarkdownNamesTest, TextRendersAsWritten) {
  struct Case {
    std::string text;
    std::string html;
  };
  const Case cases[] = {
      {"Shopping\r\nmilk\r\n\r\n  eggs  two\tspaced\r\n\r\n",
       "<p>Shopping<br />\nmilk<br />\n" + kNbsp + "<br />\n" + kNbsp + kNbsp + "eggs " + kNbsp +
           "two" + Repeat(kNbsp, 10) + "spaced</p>\n"},
      {"# Not a heading\r\n1. not a list\r\n10) nor this\r\n- nor this\r\n+ no\r\n> no\r\n===",
       "<p># Not a heading<br />\n1. not a list<br />\n10) nor this<br />\n- nor this<br />\n"
       "+ no<br />\n&gt; no<br />\n===</p>\n"},
      {"*a* _b_ `c` [d](e) \\ f! <g> &amp; #tag ~h~ |i| $x$ ***",
       "<p>*a* _b_ `c` [d](e) \\ f! &lt;g&gt; &amp;amp; #tag ~h~ |i| $x$ ***</p>\n"},
      {"Edge ]]> and <script>alert(1)</script> & co",
       "<p>Edge ]]&gt; and &lt;script&gt;alert(1)&lt;/script&gt; &amp; co</p>\n"},
      {"\r\n    code?\r\n\tindented\rends \\", "<p>" + kNbsp + "<br />\n" + Repeat(kNbsp, 4) +
                                                   "code?<br />\n" + Repeat(kNbsp, 10) +
                                                   "indented<br />\nends \\</p>\n"},
      {"---", "<p>---</p>\n"},
      {"Caf\xE9 \x80 \x8D x\x01y", "<p>Café € ♦ x\uFFFDy</p>\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::size_t replaced = 0;
    EXPECT_EQ(Rendered(MarkdownText(c.text, replaced)), c.html) << c.text;
  }
}

TEST(MarkdownWriterTest, WritesOneNotePerShownMemoByCategory) {
  TempDir dir;
  const ExportCounts counts = Export(dir.File("Memos.md"), ExportSettings());
  EXPECT_EQ(counts.Notes, 10u);
  EXPECT_EQ(counts.Drawings, 1u);
  EXPECT_EQ(FilesUnder(dir.Path()), (std::set<std::string>{
                                        "Memos.md",
                                        "Memos/.scrivlet-manifest",
                                        "Memos/Errands, misc/Shopping.md",
                                        "Memos/Errands, misc/Shopping 2.md",
                                        "Memos/Unfiled/Untitled.md",
                                        "Memos/Unfiled/Sketch.md",
                                        "Memos/Work/Untitled.md",
                                        "Memos/Work/Café € ♦♥♠Ž …\u2007 \uFFFD\uFFFD xy.md",
                                        "Memos/Work/Edge ]]_ and _script_alert(1)__script_ & co.md",
                                        "Memos/Work/Secret plan.md",
                                        "Memos/con_/_.._etc_passwd.md",
                                        "Memos/con_/# Not a heading.md",
                                        "Memos/attachments/MPD108.jpg",
                                    }));
  EXPECT_EQ(ReadTestFile(dir.File("Memos/Unfiled/Sketch.md")),
            "---\ntags: []\n---\n\nSketch\n\n![](../attachments/MPD108.jpg)\n");
  EXPECT_EQ(ReadTestFile(dir.File("Memos/Work/Secret plan.md")),
            "---\ntags:\n  - \"Work\"\n  - private\n---\n\nSecret plan\n");
  EXPECT_EQ(ReadTestFile(dir.File("Memos/Errands, misc/Shopping 2.md")),
            "---\ntags:\n  - \"Errands\u201A misc\"\n---\n\nShopping\\\nagain\n");
  EXPECT_EQ(ReadTestFile(dir.File("Memos/attachments/MPD108.jpg")),
            std::string(DrawingJpegEncoder().Encode(ExportDrawing())));
}

TEST(MarkdownWriterTest, AnExportsDatesAndSecondCategoriesReachTheFrontMatter) {
  TempDir dir;
  const TPMemoPad pad = testing::MacExportMemos();
  WriteMarkdownFolder(dir.File("Memos.md"), pad, testing::MacExportSettings(), nullptr);
  EXPECT_EQ(ReadTestFile(dir.File("Memos/Work/Plan.md")),
            "---\ntags:\n  - \"Work\"\n  - \"Home\"\nupdated: 2009-06-27T12:00:00Z\n---\n\n"
            "Plan\\\nstep 1\n");
  // A private memo whose second category is "private" has the tag once.
  EXPECT_EQ(ReadTestFile(dir.File("Memos/Work/Secret.md")),
            "---\ntags:\n  - \"Work\"\n  - \"private\"\nupdated: 2009-06-27T15:45:00Z\n---\n\n"
            "Secret\n");
  EXPECT_EQ(ReadTestFile(dir.File("Memos/Home/Plain.md")),
            "---\ntags:\n  - \"Home\"\n---\n\nPlain\n");
}

TEST(MarkdownWriterTest, EveryLinkResolves) {
  TempDir dir;
  Export(dir.File("My Memos.md"), ExportSettings());
  const std::string index = Rendered(ReadTestFile(dir.File("My Memos.md")));
  EXPECT_EQ(index.rfind("<h1>Pilot Memo Pad</h1>\n<h2>Unfiled</h2>\n<ul>\n<li><a href=\"My%20Memos/"
                        "Unfiled/Untitled.md\">Untitled</a></li>\n",
                        0),
            0u)
      << index;
  const std::vector<std::string> notes = Targets(index);
  EXPECT_EQ(notes.size(), 10u);
  for (const std::string& note : notes) {
    ASSERT_TRUE(fs::is_regular_file(dir.File(note))) << note;
    const fs::path note_folder = fs::path(dir.File(note)).parent_path();
    for (const std::string& image : Targets(Rendered(ReadTestFile(dir.File(note))))) {
      EXPECT_TRUE(fs::is_regular_file(note_folder / image)) << note << " -> " << image;
    }
  }
}

TEST(MarkdownWriterTest, ARunRemovesOnlyWhatTheRunBeforeWrote) {
  TempDir dir;
  const std::string index = dir.File("Memos.md");
  Export(index, ExportSettings());
  WriteTestFile(dir.File("Memos/con_/mine.md"), "the user's own note");
  WriteTestFile(dir.File("outside.md"), "not in the folder");
  const std::string manifest = dir.File("Memos/.scrivlet-manifest");
  WriteTestFile(manifest, ReadTestFile(manifest) +
                              "../outside.md\nWork/../../outside.md\n/outside.md\nWork\\x.md\n");

  ConversionSettings settings = ExportSettings();
  settings.CategoryTicks[1].Ticked = false;  // "con"
  settings.CategoryTicks[0].Ticked = false;  // "Unfiled"
  Export(index, settings);
  const std::set<std::string> files = FilesUnder(dir.Path());
  EXPECT_EQ(files.count("Memos/con_/_.._etc_passwd.md"), 0u);
  EXPECT_EQ(files.count("Memos/Unfiled/Sketch.md"), 0u);
  EXPECT_EQ(files.count("Memos/attachments/MPD108.jpg"), 0u);
  EXPECT_FALSE(fs::exists(dir.File("Memos/Unfiled")));
  EXPECT_EQ(ReadTestFile(dir.File("Memos/con_/mine.md")), "the user's own note");
  EXPECT_EQ(ReadTestFile(dir.File("outside.md")), "not in the folder");
  EXPECT_EQ(files.count("Memos/Work/Secret plan.md"), 1u);
  EXPECT_EQ(ReadTestFile(manifest).find("outside"), std::string::npos);
}

TEST(MarkdownWriterTest, ARunAgainRewritesNothingAndTheManifestListsWhatItWrote) {
  TempDir dir;
  const std::string index = dir.File("Memos.md");
  const std::string manifest = dir.File("Memos/.scrivlet-manifest");
  Export(index, ExportSettings());
  const auto inode = [](const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  const std::vector<std::string> files = {index, manifest, dir.File("Memos/Work/Secret plan.md"),
                                          dir.File("Memos/attachments/MPD108.jpg")};
  std::vector<ino_t> before;
  for (const std::string& file : files) before.push_back(inode(file));
  Export(index, ExportSettings());
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(inode(files[i]), before[i]) << files[i];

  // Sorted byte by byte as whole entries: "Errands, misc/" before "Unfiled/", a folder's
  // names in order, "attachments/" after the capitals.
  std::string expected =
      "# The files the last run wrote here, each with the MD5 digest of what it wrote. The next\n"
      "# run replaces or removes only a file that still holds those bytes; no other file is\n"
      "# ever touched.\n../Memos.md\t" +
      LowercaseHex(Md5Of(ReadTestFile(index))) + "\n";
  for (const std::string& file : FilesUnder(dir.File("Memos"))) {
    if (file != ".scrivlet-manifest") {
      expected += file + "\t" + LowercaseHex(Md5Of(ReadTestFile(dir.File("Memos/" + file)))) + "\n";
    }
  }
  EXPECT_EQ(ReadTestFile(manifest), expected);
}

// A run stopped as a kill would stop it: the n-th file change and every one after it fail.
struct Killed {};
std::atomic<int> changes_left{-1};
void StopAtTheChosenChange(const std::string&) {
  if (changes_left.fetch_sub(1) <= 0) throw Killed{};
}

// A refresh stopped before each of its file changes in turn (a note, an image, the index,
// the manifest, a removal) leaves every file of either run listed in the manifest, and the
// next run then leaves exactly its own files.
TEST(MarkdownWriterTest, ARefreshStoppedAtAnyFileLeavesEveryFileItMadeInTheManifest) {
  ConversionSettings earlier = ExportSettings();
  earlier.CategoryTicks[0].Ticked = false;  // "Unfiled": its notes and drawing come new
  ConversionSettings later = ExportSettings();
  later.CategoryTicks[1].Ticked = false;  // "con": its notes go stale
  const auto notes = [](const std::string& folder) {
    std::set<std::string> files = FilesUnder(folder);
    files.erase(".scrivlet-manifest");
    return files;
  };
  std::set<std::string> clean;
  {
    TempDir dir;
    Export(dir.File("Memos.md"), later);
    clean = notes(dir.File("Memos"));
  }
  bool stopped = true;
  for (int stop_at = 0; stopped; ++stop_at) {
    SCOPED_TRACE(stop_at);
    TempDir dir;
    const std::string index = dir.File("Memos.md");
    Export(index, earlier);
    changes_left = stop_at;
    SetFileChangeHook(StopAtTheChosenChange);
    stopped = false;
    try {
      Export(index, later);
    } catch (const Killed&) {
      stopped = true;
    }
    SetFileChangeHook(nullptr);
    const std::string manifest = ReadTestFile(dir.File("Memos/.scrivlet-manifest"));
    for (const std::string& file : notes(dir.File("Memos"))) {
      EXPECT_NE(manifest.find("\n" + file + "\t"), std::string::npos) << file;
    }
    Export(index, later);
    EXPECT_EQ(notes(dir.File("Memos")), clean);
  }
}

// A manifest that can't be written ends the run with the system's reason.
TEST(MarkdownWriterTest, AFailedManifestSaysWhy) {
  for (const char* entry : {".scrivlet-manifest"}) {
    TempDir dir;
    const std::string blocked = dir.File(std::string("Memos/") + entry);
    fs::create_directories(blocked);
    try {
      Export(dir.File("Memos.md"), ExportSettings());
      ADD_FAILURE() << entry;
    } catch (const ScrivletError& error) {
      EXPECT_EQ(std::string(error.what()), "File access denied: " + blocked);
    }
  }
}

TEST(MarkdownWriterTest, AFailedRunLeavesTheEarlierIndex) {
  TempDir dir;
  const std::string index = dir.File("Memos.md");
  WriteTestFile(index, "earlier index");
  ConversionSettings settings = ExportSettings();
  settings.CategoryTicks.pop_back();  // the memos in "Work" have no tick
  EXPECT_THROW(Export(index, settings), ListIndexError);
  EXPECT_EQ(ReadTestFile(index), "earlier index");
  EXPECT_EQ(MarkdownFolderOf("/n/Palm.MD"), "/n/Palm");
  EXPECT_EQ(MarkdownFolderOf("/n.d/Palm"), "/n.d/Palm");
  EXPECT_EQ(MarkdownFolderOf("/n/.md"), "/n/notes");
}

// A memo with one text, then another: the notes a refresh leaves for each of the user's
// changes, the index note among them.
TEST(MarkdownWriterTest, ARefreshKeepsTheUsersEditsAndPutsTheMemosNewTextBeside) {
  const auto pad = [](const char* text) {
    TPMemoPad memos;
    memos.LoadFromBytes(testing::MemoPadBuilder()
                            .Category(1, "Bo\x01oks\x02")
                            .Memo({.record_id = 1, .text = text, .category_index = 1})
                            .Memo({.record_id = 2, .text = "Stays", .category_index = 1})
                            .Build(),
                        "refresh.dat");
    return memos;
  };
  ConversionSettings settings;
  settings.CategoryTicks = {{"Unfiled", true}, {"Books", true}};
  TempDir dir;
  const std::string index = dir.File("Palm.md");
  WriteMarkdownFolder(index, pad("List\r\none"), settings, {});
  // Control characters: gone from the folder's name, blanks in the tag.
  const std::string note = dir.File("Palm/Books/List.md");
  EXPECT_EQ(ReadTestFile(note), "---\ntags:\n  - \"Bo oks\"\n---\n\nList\\\none\n");
  WriteTestFile(note, "my list");
  WriteTestFile(index, "my index");
  fs::remove(dir.File("Palm/Books/Stays.md"));

  const ExportCounts counts = WriteMarkdownFolder(index, pad("List\r\ntwo"), settings, {});
  EXPECT_EQ(ReadTestFile(note), "my list");
  EXPECT_EQ(ReadTestFile(dir.File("Palm/Books/List (from Palm).md")),
            "---\ntags:\n  - \"Bo oks\"\n---\n\nList\\\ntwo\n");
  // The index is kept; the new one beside it lists the deleted note by its title alone.
  EXPECT_EQ(ReadTestFile(index), "my index");
  EXPECT_EQ(ReadTestFile(dir.File("Palm (from Palm).md")),
            "# Pilot Memo Pad\n\n## Bo\uFFFDoks\uFFFD\n\n- [List](Palm/Books/List.md)\n- Stays\n");
  EXPECT_FALSE(fs::exists(dir.File("Palm/Books/Stays.md")));
  EXPECT_EQ(counts.Notices.back(), "2 files changed since the last run were kept as they are.");

  // The user takes the new text and deletes the copy: it stays deleted while the memo stays.
  // The index note, the output named, is written again.
  WriteTestFile(note, ReadTestFile(dir.File("Palm/Books/List (from Palm).md")));
  fs::remove(dir.File("Palm/Books/List (from Palm).md"));
  fs::remove(index);
  WriteMarkdownFolder(index, pad("List\r\ntwo"), settings, {});
  EXPECT_EQ(FilesUnder(dir.Path()),
            (std::set<std::string>{"Palm.md", "Palm/.scrivlet-manifest", "Palm/Books/List.md"}));
  EXPECT_EQ(ReadTestFile(index).rfind("# Pilot Memo Pad\n", 0), 0u);
  // Now it holds what this run would write: the next change replaces it. A title changed
  // changes the index, whose edit is kept, its new text beside it.
  WriteTestFile(index, "my index");
  WriteMarkdownFolder(index, pad("List 2\r\nthree"), settings, {});
  EXPECT_EQ(FilesUnder(dir.Path()),
            (std::set<std::string>{"Palm.md", "Palm (from Palm).md", "Palm/.scrivlet-manifest",
                                   "Palm/Books/List 2.md"}));
  EXPECT_EQ(ReadTestFile(index), "my index");
  EXPECT_NE(ReadTestFile(dir.File("Palm (from Palm).md")).find("[List 2](Palm/Books/List%202.md)"),
            std::string::npos);
}

TEST(OutputKindTest, TheExtensionPicksTheKind) {
  const std::pair<const char*, OutputKind> cases[] = {
      {"Memos.enex", OutputKind::kEnex},
      {"C:\\Notes\\Palm.ENEX", OutputKind::kEnex},
      {"notes/Palm.md", OutputKind::kMarkdown},
      {"Palm.Md", OutputKind::kMarkdown},
      {"MemoPad.htm", OutputKind::kPage},
      {"memos.html", OutputKind::kPage},
      {"enex", OutputKind::kPage},
      {".md", OutputKind::kMarkdown},
      {"notes.md/page", OutputKind::kPage},
      {"Palm.md.htm", OutputKind::kPage},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(OutputKindOf(path), kind) << path;
}

// Each language's archive, decoded as a run decodes it: its folder and note named as written,
// and the note as cmark renders it, every line as written.
TEST(MarkdownWriterTest, EachLanguageIsNamedAndRendersAsWritten) {
  for (const testing::Language& language : testing::Languages()) {
    SCOPED_TRACE(language.Encoding);
    TempDir dir;
    TPMemoPad read;
    read.LoadFromBytes(testing::LanguageArchive(language), "input");
    std::size_t replaced = 0;
    const TPMemoPad pad = DecodedMemos(read, *EncodingFromName(language.Encoding), replaced);
    ConversionSettings settings = ExportSettings();
    settings.CategoryTicks = {{"Unfiled", true}, {pad.CategoryName(1), true}};
    WriteMarkdownFolder(dir.File("Memos.md"), pad, settings, {});
    const std::string note = language.ShownCategory + "/" + language.ShownTitle + ".md";
    EXPECT_EQ(FilesUnder(dir.Path()),
              (std::set<std::string>{"Memos.md", "Memos/.scrivlet-manifest", "Memos/" + note}));
    std::string html = "<p>" + language.ShownTitle + "<br />\n";
    for (const std::string& line : language.ShownLines) html += line + "<br />\n";
    html.replace(html.size() - 7, 7, "</p>\n");
    const fs::path path(std::u8string(dir.Path().begin(), dir.Path().end()) + u8"/Memos/" +
                        std::u8string(note.begin(), note.end()));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(Rendered({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}),
              html);
  }
}

}  // namespace
}  // namespace scrivlet
