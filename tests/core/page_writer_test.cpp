// Tests of the page writer: memo text conversion, what is shown where, the page's order.
#include "core/writers/page/page_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "core/errors.h"
#include "core/run/text_set.h"
#include "core/writers/common/file_change_hook.h"
#include "core/writers/page/page_images.h"
#include "support/error_text.h"
#include "support/language_samples.h"
#include "support/memo_pad_builder.h"
#include "support/string_line_writer.h"
#include "support/synthetic_archive.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::ArchiveMemo;
using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

TEST(ConvertMemoTextTest, SpacingInForceIsTheChosenOneOnlyInTheAdvancedLayout) {
  ConversionSettings settings;
  settings.SpaceMode = SpaceModes::kPre;
  EXPECT_EQ(SpacingInForce(settings), SpaceModes::kNbsp);
  settings.AdvancedLayout = true;
  EXPECT_EQ(SpacingInForce(settings), SpaceModes::kPre);
}

// Categories A (index 1) and B (index 2); memos: 0 in B, 1 Unfiled and private, 2 in A,
// 3 omitted in A, 4 in B.
TPMemoPad SmallArchive() {
  std::string bytes =
      MemoPadBuilder()
          .Category(1, "A")
          .Category(2, "B")
          .Memo({.record_id = 10, .text = "in B\r\nsecond line", .category_index = 2})
          .Memo({.record_id = 11, .text = "secret", .private_flag = 1})
          .Memo({.record_id = 12, .text = "in A <i>x</i> & y", .category_index = 1})
          .Memo({.record_id = 13, .status = 4, .text = "gone", .category_index = 1})
          .Memo({.record_id = 14, .text = "also B", .category_index = 2})
          .Build();
  TPMemoPad pad;
  pad.LoadFromBytes(bytes, "small.dat");
  return pad;
}

// The ticks, private memos shown.
ConversionSettings Ticks(std::initializer_list<bool> ticks) {
  ConversionSettings settings;
  for (bool t : ticks) settings.CategoryTicks.push_back({"", t});
  settings.ExcludePrivate = false;
  return settings;
}

std::string Page(const TPMemoPad& pad, ConversionSettings settings, bool exclude_private) {
  settings.ExcludePrivate = exclude_private;
  testing::StringLineWriter page;
  WritePage(page, pad, settings);
  return page.Text();
}

TEST(WritePageTest, WholePageOfASmallArchiveMatchesTheExpectedFile) {
  TPMemoPad pad = SmallArchive();
  const std::string page = Page(pad, Ticks({true, true, true}), /*exclude_private=*/false);
  const std::string expected_path = SCRIVLET_SOURCE_DIR "/tests/data/small-archive.htm";
  if (std::getenv("SCRIVLET_UPDATE_EXPECTED") != nullptr) WriteTestFile(expected_path, page);
  EXPECT_EQ(page, ReadTestFile(expected_path));
}

TEST(WritePageTest, UnfiledStandsLastInTheIndexAndFirstAmongTheSections) {
  TPMemoPad pad = SmallArchive();
  const std::string page = Page(pad, Ticks({true, true, true}), false);
  const auto at = [&](const std::string& s) { return page.find(s); };
  EXPECT_LT(at("<a href=\"#Cat1\">A</a>"), at("<a href=\"#Cat2\">B</a>"));
  EXPECT_LT(at("<a href=\"#Cat2\">B</a>"), at("<a href=\"#Cat0\">Unfiled</a>"));
  EXPECT_LT(at("<a name=\"Cat0\">"), at("<a name=\"Cat1\">"));
  EXPECT_LT(at("<a name=\"Cat1\">"), at("<a name=\"Cat2\">"));
  EXPECT_LT(at("<a name=\"Cat2\">"), at("<a name=\"CatAll\">"));
}

TEST(WritePageTest, HiddenMemosAppearNowhereAndKeepTheirNumbersGaps) {
  struct Case {
    std::string name;
    ConversionSettings settings;
    bool exclude_private;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"all ticked, private shown", Ticks({true, true, true}), false, {0, 1, 2, 4}},
      {"private excluded", Ticks({true, true, true}), true, {0, 2, 4}},
      {"B unticked", Ticks({true, true, false}), false, {1, 2}},
      {"nothing ticked", Ticks({false, false, false}), false, {}},
  };
  for (const Case& c : cases) {
    TPMemoPad pad = SmallArchive();
    const std::string page = Page(pad, c.settings, c.exclude_private);
    for (int j = 0; j < 5; ++j) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), j) != c.shown.end();
      const std::string anchor = "<a name=\"Memo" + std::to_string(j) + "\">";
      const std::string link = "<a href=\"#Memo" + std::to_string(j) + "\">";
      EXPECT_EQ(page.find(anchor) != std::string::npos, expected) << c.name << " memo " << j;
      EXPECT_EQ(page.find(link) != std::string::npos, expected) << c.name << " memo " << j;
    }
  }
}

TEST(WritePageTest, NothingTickedLeavesOnlyTheFrame) {
  TPMemoPad pad = SmallArchive();
  ConversionSettings settings = Ticks({false, false, false});
  settings.AdvancedLayout = true;  // empty header and footer lines
  EXPECT_EQ(Page(pad, settings, false),
            "<h2><a name=\"Categories\"> Categories </a></h2><h3>\r\n"
            "&nbsp;&nbsp;&nbsp;<a href=\"#CatAll\"> All </a><BR>\r\n"
            "</h3><P><HR><P>\r\n"
            "<h2><a name=\"CatAll\"> All </a></h2><P>\r\n"
            "<P>Back to <a href=\"#Categories\"> Categories </a>\r\n"
            "<P><HR><P>\r\n");
}

TEST(WritePageTest, AdvancedLayoutUsesTheTemplateLinesAndTheChosenSpacing) {
  TPMemoPad pad = SmallArchive();
  ConversionSettings settings = Ticks({false, true, false});
  settings.AdvancedLayout = true;
  settings.SpaceMode = SpaceModes::kPre;
  settings.PageTitle = "not used";
  settings.HeaderLines = {"<HTML><Body>", ""};
  settings.FooterLines = {"</Body></HTML>"};
  const std::string page = Page(pad, settings, false);
  EXPECT_EQ(page.rfind("<HTML><Body>\r\n\r\n<h2>", 0), 0u);
  EXPECT_NE(page.find("</a></center></h3><P>\r\n<PRE>\r\nin A <i>x</i> & y\r\n</PRE>\r\n"
                      "<P>Back to <a href=\"#Cat1\">A </a>\r\n"),
            std::string::npos);
  EXPECT_EQ(page.find("not used"), std::string::npos);
  EXPECT_TRUE(page.ends_with("<BR><HR><P>\r\n</Body></HTML>\r\n"));
}

TEST(WritePageTest, ACategoryWithoutATickFailsWithItsPosition) {
  TPMemoPad pad = SmallArchive();
  EXPECT_THROW_MSG(Page(pad, Ticks({true, true}), false), ListIndexError,
                   "List index out of bounds (2)");
}

TEST(WritePageTest, AFailedPageLeavesTheEarlierPageIntactAndNoTemporaryFile) {
  TempDir dir;
  WriteTestFile(dir.File("page.htm"), "earlier page");
  TPMemoPad pad = SmallArchive();
  EXPECT_THROW(WritePage(dir.File("page.htm"), pad, Ticks({true})), ListIndexError);
  EXPECT_EQ(ReadTestFile(dir.File("page.htm")), "earlier page");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST(WritePageTest, APageThatCannotBeCreatedNamesTheReasonAndTheFile) {
  TempDir dir;
  TPMemoPad pad = SmallArchive();
  const std::string path = dir.File("no-such-folder/page.htm");
  EXPECT_THROW_MSG(WritePage(path, pad, Ticks({true, true, true})), ScrivletError,
                   "Path not found: " + path);
}

// A drawing for memo 2 (record 12) alone: its section gets the image line after its text,
// and its JPEG lies beside the page; with the option off the page is the one without
// drawings. A JPEG that can't be written is the failure raised, and the earlier page stays.
TEST(WritePageTest, AMemosDrawingGetsAnImageLineInItsSectionAndAJpegBesideThePage) {
  TempDir dir;
  const std::string path = dir.File("page.htm");
  TPMemoPad pad = SmallArchive();
  MonochromeBitmap drawing;
  drawing.SetBlack(3, 4);
  const DrawingLookup drawings = [&](std::int32_t record_id) {
    return record_id == 12 ? &drawing : nullptr;
  };
  ConversionSettings settings = Ticks({true, true, true});
  settings.DrawingPrefix = "MPD";
  const std::string without = Page(pad, settings, false);

  // No lookup, no drawings: the run gives one only when drawings are written.
  WritePage(path, pad, settings, {});
  EXPECT_EQ(ReadTestFile(path), without);
  EXPECT_FALSE(std::filesystem::exists(dir.File("MPD12.jpg")));

  WritePage(path, pad, settings, drawings);
  std::string expected = without;
  const std::size_t back = expected.find("<P>Back to", expected.find("name=\"Memo2\""));
  ASSERT_NE(back, std::string::npos);
  expected.insert(back, "<P><img src=\"MPD12.jpg\">\r\n");
  EXPECT_EQ(ReadTestFile(path), expected);
  EXPECT_EQ(ReadTestFile(dir.File("MPD12.jpg")), DrawingJpegEncoder().Encode(drawing));

  std::filesystem::remove(dir.File("MPD12.jpg"));
  std::filesystem::create_directory(dir.File("MPD12.jpg"));
  WriteTestFile(path, "earlier page");
  EXPECT_THROW_MSG(WritePage(path, pad, settings, drawings), ScrivletError,
                   "File access denied: " + dir.File("MPD12.jpg"));
  EXPECT_EQ(ReadTestFile(path), "earlier page");
}

struct Killed {};
std::atomic<int> changes_left{-1};
std::atomic<int> changes_seen{0};
std::atomic<bool> stop_as_failure{false};
void StopAtTheChosenChange(const std::string& path) {
  changes_seen.fetch_add(1);
  if (changes_left.fetch_sub(1) != 0) return;
  if (stop_as_failure) throw ScrivletError("Disk full: " + path);
  throw Killed{};
}

// Every file in `folder`, with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadTestFile(entry.path().string());
  }
  return files;
}

// A page run with drawings stopped before each of its writes in turn (the images, one of
// them unchanged, and the page), by a failure or as a kill would, leaves the earlier run's
// page and images and no temporary file; the run that goes through leaves the new ones.
TEST(WritePageTest, ARunStoppedBeforeAnyWriteLeavesTheEarlierPageWithItsEarlierImages) {
  TPMemoPad pad = SmallArchive();
  MonochromeBitmap first;
  first.SetBlack(1, 1);
  MonochromeBitmap second;
  second.SetBlack(2, 2);
  MonochromeBitmap kept;
  kept.SetBlack(3, 3);
  // Earlier: memos 10 and 14 drawn; later: 10 and 12 drawn anew, 14 the same.
  const DrawingLookup earlier = [&](std::int32_t id) {
    return id == 10 ? &first : id == 14 ? &kept : nullptr;
  };
  const DrawingLookup later = [&](std::int32_t id) {
    return id == 10 ? &second : id == 12 ? &second : id == 14 ? &kept : nullptr;
  };
  ConversionSettings settings = Ticks({true, true, true});
  settings.DrawingPrefix = "MPD";
  const auto run = [&](const TempDir& dir, const DrawingLookup& drawings) {
    WritePage(dir.File("page.htm"), pad, settings, drawings);
  };

  TempDir clean;
  run(clean, earlier);
  const auto earlier_files = Files(clean.Path());
  changes_seen = 0;
  changes_left = -1;
  SetFileChangeHook(StopAtTheChosenChange);
  run(clean, later);
  SetFileChangeHook(nullptr);
  const auto later_files = Files(clean.Path());
  ASSERT_EQ(later_files.size(), 4u);
  ASSERT_NE(later_files.at("MPD10.jpg"), earlier_files.at("MPD10.jpg"));
  ASSERT_NE(later_files.at("page.htm"), earlier_files.at("page.htm"));
  const int changes = changes_seen;
  ASSERT_EQ(changes, 4);  // three images and the page

  for (const bool as_failure : {true, false}) {
    for (int stop_at = 0; stop_at < changes; ++stop_at) {
      SCOPED_TRACE(std::string(as_failure ? "failure" : "kill") + " before change " +
                   std::to_string(stop_at));
      TempDir dir;
      run(dir, earlier);
      stop_as_failure = as_failure;
      changes_left = stop_at;
      SetFileChangeHook(StopAtTheChosenChange);
      bool stopped = false;
      try {
        run(dir, later);
      } catch (const ScrivletError&) {
        stopped = as_failure;
      } catch (const Killed&) {
        stopped = !as_failure;
      }
      SetFileChangeHook(nullptr);
      EXPECT_TRUE(stopped);
      EXPECT_EQ(Files(dir.Path()), earlier_files);
      run(dir, later);
      EXPECT_EQ(Files(dir.Path()), later_files);
    }
  }
}

// 64-bit FNV-1a: a fingerprint of a whole page.
std::uint64_t Fingerprint(std::string_view bytes) {
  std::uint64_t hash = 1469598103934665603u;
  for (const char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211u;
  }
  return hash;
}

// Pages of a large archive (long memos, runs of spaces, tabs, line breaks, private and
// deleted memos, an unticked category) in each layout and spacing, against fingerprints of
// the pages as first written: faster writing must not change a byte.
TEST(WritePageTest, PagesOfALargeArchiveKeepTheirBytes) {
  TPMemoPad pad;
  pad.LoadFromBytes(testing::SyntheticArchive(3000), "synthetic.dat");
  struct Case {
    std::optional<SpaceModes> spacing;  // none: the Basic layout
    std::size_t size;
    std::uint64_t fingerprint;
  };
  const Case cases[] = {
      {std::nullopt, 3365852, 0xb4fbf804184cfccc},
      {SpaceModes::kNbsp, 3365546, 0x21b46c0ea64845c9},
      {SpaceModes::kPre, 1891271, 0xb8e133bcac3126c1},
      {SpaceModes::kNone, 2090866, 0xd7f4287848fc8c31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing ? static_cast<int>(*c.spacing) : 0);
    ConversionSettings settings;
    for (int p = 0; p < pad.CategoryCount(); ++p) settings.CategoryTicks.push_back({"", p != 3});
    if (c.spacing) {
      settings.AdvancedLayout = true;
      settings.SpaceMode = *c.spacing;
      settings.HeaderLines = {"<HTML>"};
      settings.FooterLines = {"</HTML>"};
    }
    const std::string page = Page(pad, settings, /*exclude_private=*/c.spacing == SpaceModes::kPre);
    EXPECT_EQ(page.size(), c.size);
    EXPECT_EQ(Fingerprint(page), c.fingerprint);
  }
}

// The title lists of an archive whose lists run to thousands of lines each (the memos in two
// categories), over many of the page's blocks: the pages keep their bytes, with every memo
// shown and with a category unticked and private memos left out.
TEST(WritePageTest, LongTitleListsKeepTheirBytes) {
  TPMemoPad pad;
  pad.LoadFromBytes(testing::SyntheticArchive(7001, 1), "synthetic.dat");
  struct Case {
    bool first_unticked;
    std::size_t size;
    std::uint64_t fingerprint;
  };
  const Case cases[] = {
      {false, 8411632, 0x2ba61098f4a77f05},
      {true, 3886279, 0x5def2716cba05776},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_unticked);
    ConversionSettings settings;
    for (int p = 0; p < pad.CategoryCount(); ++p) {
      settings.CategoryTicks.push_back({"", !(c.first_unticked && p == 0)});
    }
    const std::string page = Page(pad, settings, /*exclude_private=*/c.first_unticked);
    EXPECT_EQ(page.size(), c.size);
    EXPECT_EQ(Fingerprint(page), c.fingerprint);
  }
}

ConversionSettings EveryMemoShown(const TPMemoPad& pad) {
  ConversionSettings settings;
  for (int p = 0; p < pad.CategoryCount(); ++p) settings.CategoryTicks.push_back({"", true});
  settings.ExcludePrivate = false;
  return settings;
}

// A page of many blocks whose writing fails part way, at the first write (the page's start)
// and at writes of the title lists and memo sections: the writer's own failure is raised,
// with its message, and what was written before it is the page's start.
TEST(WritePageTest, AFailedWriteOfALargePageRaisesTheWritersOwnFailure) {
  TPMemoPad pad;
  pad.LoadFromBytes(testing::SyntheticArchive(3000), "synthetic.dat");
  const ConversionSettings settings = EveryMemoShown(pad);
  const std::string whole = Page(pad, settings, false);

  class FailingWriter final : public testing::StringLineWriter {
   public:
    explicit FailingWriter(int failing) : failing_(failing) {}
    void Write(std::string_view bytes) override {
      if (++writes_ == failing_) throw ScrivletError("Disk full: page.htm");
      StringLineWriter::Write(bytes);
    }
    int Writes() const { return writes_; }

   private:
    int failing_;
    int writes_ = 0;
  };
  FailingWriter counted(0);
  WritePage(counted, pad, settings);
  const int writes = counted.Writes();
  ASSERT_GT(writes, 4);
  for (int failing : {1, 2, writes / 2, writes}) {
    SCOPED_TRACE(failing);
    FailingWriter out(failing);
    EXPECT_THROW_MSG(WritePage(out, pad, settings), ScrivletError, "Disk full: page.htm");
    EXPECT_EQ(out.Text(), whole.substr(0, out.Text().size()));
  }
}

#ifndef _WIN32  // file modes and hard links are POSIX's
// The page replaces the earlier one as a new file: a hard link to the earlier page still
// reads it whole, and nothing else is left in the folder.
TEST(WritePageTest, ANewPageReplacesTheEarlierFileWithoutWritingIntoIt) {
  TempDir dir;
  const std::string path = dir.File("page.htm");
  WriteTestFile(path, "earlier page");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(link(path.c_str(), dir.File("kept.htm").c_str()), 0);
  TPMemoPad pad = SmallArchive();

  WritePage(path, pad, Ticks({true, true, true}));

  EXPECT_EQ(ReadTestFile(path), Page(pad, Ticks({true, true, true}), false));
  EXPECT_EQ(ReadTestFile(dir.File("kept.htm")), "earlier page");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 2u);
}
#endif

// A prefix's own bytes stay in the image's name, whether the settings file was written as
// UTF-8 or as Windows-1252; only what would make it a path or a device changes.
TEST(PageImageNameTest, KeepsThePrefixsBytesAndMakesPathsPlainNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"MPD", "MPD42.jpg"},
      {"caf\xC3\xA9 ",
       "caf\xC3\xA9"
       "42.jpg"},
      {"caf\xE9/", "caf\xE9_42.jpg"},
      {"../../", "_.._42.jpg"},
      {"\\\\server\\share\\", "__server_share_42.jpg"},
      {"COM1.", "COM1_.42.jpg"},
  };
  for (const auto& [prefix, name] : cases) EXPECT_EQ(PageImageName(prefix, 42), name) << prefix;
}

// Text decoded from another set makes a UTF-8 page that says so: in the Basic layout's head,
// before the Advanced layout's template unless the template names a charset itself; the
// settings' Windows-1252 text ("Caf\xE9") is then written in UTF-8 too.
TEST(WritePageTest, APageOfDecodedTextIsUtf8AndSaysSo) {
  const testing::Language& greek = *testing::FindLanguage("windows-1253");
  TPMemoPad read;
  read.LoadFromBytes(testing::LanguageArchive(greek), "input");
  std::size_t replaced = 0;
  const TPMemoPad pad = DecodedMemos(read, TextEncoding::kWindows1253, replaced);
  ConversionSettings settings = Ticks({true, true});
  settings.PageTitle = "Caf\xE9";
  std::string page = Page(pad, settings, false);
  EXPECT_EQ(page.rfind("<HTML>\r\n<HEAD><meta charset=\"utf-8\"></HEAD>\r\n", 0), 0u);
  EXPECT_NE(page.find("<H1>Caf\u00E9</H1>"), std::string::npos);
  EXPECT_NE(page.find(greek.ShownTitle), std::string::npos);
  EXPECT_NE(page.find(greek.ShownLines[1]), std::string::npos);

  settings.AdvancedLayout = true;
  settings.HeaderLines = {"<HTML><BODY>", "<H1>Caf\xE9</H1>"};
  page = Page(pad, settings, false);
  EXPECT_EQ(page.rfind("<meta charset=\"utf-8\">\r\n<HTML><BODY>\r\n<H1>Caf\u00E9</H1>\r\n", 0),
            0u);
  settings.HeaderLines = {"<HTML><HEAD><META content=\"text/html; CHARSET=utf-8\"></HEAD>"};
  page = Page(pad, settings, false);
  EXPECT_EQ(page.rfind(settings.HeaderLines[0] + "\r\n", 0), 0u);
}

}  // namespace
}  // namespace scrivlet
