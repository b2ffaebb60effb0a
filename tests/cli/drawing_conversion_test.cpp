// Memo PLUS drawings end to end: scrivlet-cli in a folder laid out like a desktop install,
// the image lines of the page and the JPEG files beside it, decoded again with libjpeg.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "core/run/front_end.h"
#include "core/run/scrivlet_app.h"
#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/recording_front_end.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::CliResult;
using testing::DrawingCanvas;
using testing::MemoPadBuilder;
using testing::PalmDatabase;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::Variant1Record;
using testing::Variant2Record;
using testing::WriteTestFile;

// ---- Decoding the JPEG files ----

// What a JPEG file holds, as libjpeg reads it back.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  int components = 0;
  J_COLOR_SPACE color_space = JCS_UNKNOWN;
  bool progressive = false;
  bool jfif = false;
  int frame_marker = 0;                   // the SOFn marker's second byte: C0 for baseline
  std::vector<unsigned> luminance_table;  // quantisation table 0, natural order
  std::vector<JSAMPLE> samples;           // one per pixel, rows top first

  int At(int x, int y) const { return samples[static_cast<std::size_t>(y * width + x)]; }
};

struct JumpingErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JumpBack(j_common_ptr info) {
  auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// The second byte of the first start-of-frame marker, walking the segments from SOI.
int FrameMarker(const std::string& bytes) {
  std::size_t at = 2;
  while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
    const int marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return marker;
    }
    if (marker == 0xDA) break;  // start of scan: no frame before it
    at += 2 + (static_cast<unsigned char>(bytes[at + 2]) << 8 |
               static_cast<unsigned char>(bytes[at + 3]));
  }
  return 0;
}

// Only plain C values live in this frame, so the longjmp skips no destructor.
bool Decompress(const std::string& bytes, DecodedJpeg& out, char* message) {
  jpeg_decompress_struct info;
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpBack;
  if (setjmp(errors.jump) != 0) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  out.width = static_cast<int>(info.image_width);
  out.height = static_cast<int>(info.image_height);
  out.components = info.num_components;
  out.color_space = info.jpeg_color_space;
  out.progressive = info.progressive_mode != 0;
  out.jfif = info.saw_JFIF_marker != 0;
  if (info.quant_tbl_ptrs[0] != nullptr) {
    out.luminance_table.assign(info.quant_tbl_ptrs[0]->quantval,
                               info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
  }
  info.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&info);
  out.samples.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.samples.data() + static_cast<std::size_t>(info.output_scanline) *
                                            static_cast<std::size_t>(out.width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

DecodedJpeg DecodeJpegFile(const std::string& path) {
  const std::string bytes = ReadTestFile(path);
  DecodedJpeg decoded;
  char message[JMSG_LENGTH_MAX] = "";
  if (!Decompress(bytes, decoded, message)) ADD_FAILURE() << path << ": " << message;
  decoded.frame_marker = FrameMarker(bytes);
  return decoded;
}

// Every file the run writes shares this form: 160 x 140, one 8-bit gray component,
// baseline sequential, quality 70, JFIF.
void ExpectDrawingJpegForm(const DecodedJpeg& jpeg) {
  EXPECT_EQ(jpeg.width, 160);
  EXPECT_EQ(jpeg.height, 140);
  EXPECT_EQ(jpeg.components, 1);
  EXPECT_EQ(jpeg.color_space, JCS_GRAYSCALE);
  EXPECT_FALSE(jpeg.progressive);
  EXPECT_EQ(jpeg.frame_marker, 0xC0);
  EXPECT_TRUE(jpeg.jfif);
  // The standard luminance table scaled to 60 % (quality 70): 16 -> 10 for DC, 99 -> 59 last.
  ASSERT_EQ(jpeg.luminance_table.size(), 64u);
  EXPECT_EQ(jpeg.luminance_table[0], 10u);
  EXPECT_EQ(jpeg.luminance_table[63], 59u);
}

// ---- Fixtures ----

// Solid blocks on 8-pixel boundaries, so that their insides and the white around them come
// back from JPEG as flat gray levels. One block per corner tells the drawings apart and
// shows a flipped or mirrored image.
const std::string kTopLeftBlock = DrawingCanvas().FillRectangle(16, 16, 55, 47).Bytes();
const std::string kBottomRightBlock = DrawingCanvas().FillRectangle(104, 88, 143, 127).Bytes();

struct Spot {
  int x;
  int y;
};
constexpr Spot kTopLeft{36, 32};
constexpr Spot kTopRight{123, 32};
constexpr Spot kBottomLeft{36, 107};
constexpr Spot kBottomRight{123, 107};

// Black exactly in the given corner's block, white in the other three corners.
void ExpectBlackOnlyAt(const DecodedJpeg& jpeg, Spot black) {
  if (jpeg.samples.empty()) return;
  for (Spot spot : {kTopLeft, kTopRight, kBottomLeft, kBottomRight}) {
    const int level = jpeg.At(spot.x, spot.y);
    if (spot.x == black.x && spot.y == black.y) {
      EXPECT_LT(level, 64) << "at (" << spot.x << ", " << spot.y << ")";
    } else {
      EXPECT_GT(level, 192) << "at (" << spot.x << ", " << spot.y << ")";
    }
  }
}

// Categories Work (1) and Home (2); sorted Unfiled, Home, Work.
std::string SevenMemoArchive() {
  return MemoPadBuilder()
      .Category(1, "Work")
      .Category(2, "Home")
      .Memo({.record_id = 101, .text = "Drawn\r\nwith a block", .category_index = 1})
      .Memo({.record_id = 102, .text = "No entry in the database", .category_index = 1})
      .Memo({.record_id = 103, .text = "In unticked Home", .category_index = 2})
      .Memo({.record_id = 104, .text = "Private", .private_flag = 1, .category_index = 1})
      .Memo({.record_id = 105, .status = 4, .text = "Deleted", .category_index = 1})
      .Memo({.record_id = 106, .text = "Entry without a drawing", .category_index = 1})
      .Memo({.record_id = 107, .text = "Unfiled, drawn"})
      .Build();
}

// Drawings for every memo above but 102 and 106 (whose record has none), and one for a
// record id that no memo has.
std::string SevenMemoDatabase() {
  return PalmDatabase(testing::kMemoPlusVariant1,
                      {
                          Variant1Record(101, "one", kTopLeftBlock),
                          Variant1Record(103, "three", kTopLeftBlock),
                          Variant1Record(104, "four", kTopLeftBlock),
                          Variant1Record(105, "five", kTopLeftBlock),
                          Variant1Record(106, "six"),
                          Variant1Record(107, "seven", kBottomRightBlock),
                          Variant1Record(999, "orphan", kTopLeftBlock),
                      });
}

// A desktop install in a temporary folder: the archive in <dir>/Pilot/User/Memopad/, the
// backup database in <dir>/Pilot/User/Backup/, the page in <dir>/site/, the settings file
// and the templates in <dir>.
class DesktopInstall {
 public:
  explicit DesktopInstall(const std::string& archive,
                          const std::optional<std::string>& database = std::nullopt) {
    WriteTestFile(ArchivePath(), archive);
    if (database) WriteTestFile(DatabasePath(), *database);
    std::filesystem::create_directories(dir_.File("site"));
  }

  std::string ArchivePath() const { return dir_.File("Pilot/User/Memopad/Memopad.dat"); }
  std::string DatabasePath() const { return dir_.File("Pilot/User/Backup/MemoPlusDrawingDB.PDB"); }
  std::string PagePath() const { return Site("page.htm"); }
  std::string Site(const std::string& name) const { return dir_.File("site/" + name); }
  std::string Ini() const { return dir_.File("SCRIVLET.INI"); }

  // Unfiled and Work ticked, Home not; private memos left out; then the "Memo PLUS" lines.
  void WriteSettings(const std::string& memo_plus_lines) const {
    WriteTestFile(Ini(), "[File Locations]\r\nInput=" + ArchivePath() + "\r\nOutput=" + PagePath() +
                             "\r\n[Page Settings]\r\nExcludePrivate=1\r\n"
                             "[Categories]\r\nUnfiled=1\r\nHome=0\r\nWork=1\r\n"
                             "[Memo PLUS]\r\n" +
                             memo_plus_lines);
  }

  CliResult Run() const { return RunCli({"/AUTO"}, dir_.Path(), Ini()); }

  // The names in the page's folder, sorted; temporary files would show up here too.
  std::vector<std::string> SiteFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("site"))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempDir dir_;
};

std::vector<std::string> ImageLines(const std::string& page) {
  std::vector<std::string> lines;
  for (std::size_t at = page.find("<img"); at != std::string::npos;
       at = page.find("<img", at + 1)) {
    const std::size_t start = page.rfind("\r\n", at);
    const std::size_t end = page.find("\r\n", at);
    lines.push_back(page.substr(start + 2, end - start - 2));
  }
  return lines;
}

// ---- The run ----

TEST(DrawingConversionTest, ShownMemosWithADrawingGetAnImageLineAndAJpegBesideThePage) {
  DesktopInstall install(SevenMemoArchive(), SevenMemoDatabase());
  install.WriteSettings("DoDrawings=1\r\n");
  WriteTestFile(install.Site("MPD101.jpg"), "an older file of the same name");

  const CliResult result = install.Run();
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "Loading MemoPad File...\nLoading Memo PLUS Drawings...\n"
            "Starting Conversion...\nConversion Complete.\n" +
                install.PagePath() + " has been created.\n");

  // Only 101 and 107: 102 has no entry, 106's record has no drawing, 103 is in an unticked
  // category, 104 is private and 105 deleted; 999 belongs to no memo.
  const std::string page = ReadTestFile(install.PagePath());
  EXPECT_EQ(ImageLines(page), (std::vector<std::string>{"<P><img src=\"MPD101.jpg\">",
                                                        "<P><img src=\"MPD107.jpg\">"}));
  // The line follows the memo's text and comes before its way back.
  EXPECT_NE(
      page.find("with a block\r\n<P><img src=\"MPD101.jpg\">\r\n<P>Back to <a href=\"#Cat2\">"),
      std::string::npos);
  EXPECT_EQ(install.SiteFiles(),
            (std::vector<std::string>{"MPD101.jpg", "MPD107.jpg", "page.htm"}));

  const DecodedJpeg first = DecodeJpegFile(install.Site("MPD101.jpg"));
  ExpectDrawingJpegForm(first);
  ExpectBlackOnlyAt(first, kTopLeft);
  const DecodedJpeg second = DecodeJpegFile(install.Site("MPD107.jpg"));
  ExpectDrawingJpegForm(second);
  ExpectBlackOnlyAt(second, kBottomRight);

  EXPECT_NE(ReadTestFile(install.Ini()).find("[Memo PLUS]\r\nDoDrawings=1\r\nPrefix=MPD\r\n"),
            std::string::npos);
}

TEST(DrawingConversionTest, PrefixIsTrimmedAndMadeSafeInFileNamesAndStoredAsTyped) {
  const std::string archive = MemoPadBuilder().Memo({.record_id = 123, .text = "Drawn"}).Build();
  const std::string database =
      PalmDatabase(testing::kMemoPlusVariant1, {Variant1Record(123, "drawn", kTopLeftBlock)});
  const struct {
    std::string prefix_line;  // as it stands in the settings file
    std::string file_name;
    std::string stored_line;
  } cases[] = {
      {"", "MPD123.jpg", "Prefix=MPD"},
      {"Prefix=  MPD \r\n", "MPD123.jpg", "Prefix=  MPD "},
      {"Prefix=\t\x01pic-\x1f\r\n", "pic-123.jpg", "Prefix=\t\x01pic-\x1f"},
      {"Prefix=\r\n", "123.jpg", "Prefix="},
      {"Prefix=   \r\n", "123.jpg", "Prefix=   "},
      // A name, never a path: the image stays in the page's folder.
      {"Prefix=../../x\r\n", "_.._x123.jpg", "Prefix=../../x"},
      {"Prefix=/tmp/victim\r\n", "_tmp_victim123.jpg", "Prefix=/tmp/victim"},
      {"Prefix=..\\other\\\r\n", "_other_123.jpg", "Prefix=..\\other\\"},
      {"Prefix=C:x\r\n", "C_x123.jpg", "Prefix=C:x"},
      {"Prefix=NUL.\r\n", "NUL_.123.jpg", "Prefix=NUL."},
      {"Prefix=a<b>|\"?*\r\n", "a_b_____123.jpg", "Prefix=a<b>|\"?*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.prefix_line + "\"");
    DesktopInstall install(archive, database);
    install.WriteSettings("DoDrawings=1\r\n" + c.prefix_line);
    const CliResult result = install.Run();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(ImageLines(ReadTestFile(install.PagePath())),
              std::vector<std::string>{"<P><img src=\"" + c.file_name + "\">"});
    EXPECT_THAT(install.SiteFiles(), ::testing::UnorderedElementsAre(c.file_name, "page.htm"));
    EXPECT_NE(ReadTestFile(install.Ini()).find("\r\n" + c.stored_line + "\r\n"), std::string::npos);
  }
}

TEST(DrawingConversionTest, WithTheOptionOffOrTheDatabaseGoneNoDrawingIsWritten) {
  const struct {
    bool database_present;
    std::string memo_plus_lines;
    bool message;
  } cases[] = {
      {true, "DoDrawings=0\r\n", false},
      // Ticked, but no database beside the archive: a message naming where it was looked
      // for, then the run goes on without drawings and stores the option unticked.
      {false, "DoDrawings=1\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memo_plus_lines);
    DesktopInstall install(SevenMemoArchive(),
                           c.database_present ? std::optional(SevenMemoDatabase()) : std::nullopt);
    install.WriteSettings(c.memo_plus_lines);
    const CliResult result = install.Run();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, c.message
                              ? "Error: Memo PLUS Drawings File Not Found: " +
                                    testing::AsFoundBesideTheArchive(install.DatabasePath()) + "\n"
                              : "");
    EXPECT_EQ(result.out,
              "Loading MemoPad File...\nStarting Conversion...\nConversion Complete.\n" +
                  install.PagePath() + " has been created.\n");
    EXPECT_EQ(ImageLines(ReadTestFile(install.PagePath())), std::vector<std::string>{});
    EXPECT_EQ(install.SiteFiles(), std::vector<std::string>{"page.htm"});
    EXPECT_NE(ReadTestFile(install.Ini()).find("[Memo PLUS]\r\nDoDrawings=0\r\nPrefix=MPD\r\n"),
              std::string::npos);
  }
}

TEST(DrawingConversionTest, DatabaseWithoutRecordIdsGivesItsLastDrawingToRecordIdZeroOnly) {
  const std::string archive = MemoPadBuilder()
                                  .Memo({.record_id = 0, .text = "Record id zero"})
                                  .Memo({.record_id = 101, .text = "Any other id"})
                                  .Build();
  const std::string database = PalmDatabase(
      testing::kMemoPlusVariant2,
      {Variant2Record("first", kTopLeftBlock), Variant2Record("last", kBottomRightBlock)});
  DesktopInstall install(archive, database);
  install.WriteSettings("DoDrawings=1\r\n");
  const CliResult result = install.Run();
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ImageLines(ReadTestFile(install.PagePath())),
            std::vector<std::string>{"<P><img src=\"MPD0.jpg\">"});
  EXPECT_EQ(install.SiteFiles(), (std::vector<std::string>{"MPD0.jpg", "page.htm"}));
  const DecodedJpeg jpeg = DecodeJpegFile(install.Site("MPD0.jpg"));
  ExpectDrawingJpegForm(jpeg);
  ExpectBlackOnlyAt(jpeg, kBottomRight);
}

// Errors in the drawing steps end the run: the earlier page stays, no JPEG or temporary
// file is left, and the settings were stored before.
TEST(DrawingConversionTest, ErrorsInTheDrawingStepsEndTheRunAndLeaveTheEarlierPage) {
  const struct {
    std::string name;
    std::string database_type;  // type and creator of the backup database
    std::string prefix_line;
    std::string error;  // after the folder of the page, when it names a file there
    std::string log;
  } cases[] = {
      {"not a Memo PLUS database", "DATAmemo", "", "Not a Memo PLUS File",
       "Loading MemoPad File...\nLoading Memo PLUS Drawings...\n"},
      {"signature in other letter case", "g010g201", "", "Not a Memo PLUS File",
       "Loading MemoPad File...\nLoading Memo PLUS Drawings...\n"},
      // A folder where the image goes.
      {"JPEG that cannot be created", "G010G201", "", "File access denied: SITE/MPD101.jpg",
       "Loading MemoPad File...\nLoading Memo PLUS Drawings...\nStarting Conversion...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopInstall install(
        SevenMemoArchive(),
        PalmDatabase(c.database_type, {Variant1Record(101, "one", kTopLeftBlock)}));
    install.WriteSettings("DoDrawings=1\r\n" + c.prefix_line);
    WriteTestFile(install.PagePath(), "the earlier page\r\n");
    if (c.error.starts_with("File access"))
      std::filesystem::create_directory(install.Site("MPD101.jpg"));

    const CliResult result = install.Run();
    std::string error = c.error;
    if (error.find("SITE/") != std::string::npos) {
      error.replace(error.find("SITE/"), 5, install.Site(""));
    }
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "Pilot Scrivlet: " + error + "\n");
    EXPECT_EQ(result.out, c.log);
    EXPECT_EQ(ReadTestFile(install.PagePath()), "the earlier page\r\n");
    const std::vector<std::string> left = c.error.starts_with("File access")
                                              ? std::vector<std::string>{"MPD101.jpg", "page.htm"}
                                              : std::vector<std::string>{"page.htm"};
    EXPECT_EQ(install.SiteFiles(), left);
    const std::string ini = ReadTestFile(install.Ini());
    EXPECT_NE(ini.find("Advanced=1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[Memo PLUS]\r\nDoDrawings=1\r\n"), std::string::npos);
  }
}

// The windowed program keeps running between conversions: a database that appears after
// start-up looked for it is read from that place at the next run, and a later run with the
// option unticked writes no drawing although the reader still holds them.
TEST(DrawingConversionTest, WindowedRunsReadALateDatabaseAndHonourTheOptionEachTime) {
  DesktopInstall install(SevenMemoArchive());
  install.WriteSettings("DoDrawings=1\r\n");
  const std::filesystem::path old_folder = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(install.Ini()).parent_path());
  testing::RecordingFrontEnd front_end;
  ScrivletApp app(front_end, install.Ini());
  app.Startup("");
  // The folder part as given, then the platform's own separator before the file's name.
  std::string expected = install.DatabasePath();
#ifdef _WIN32
  expected.replace(expected.rfind('/'), 1, "\\");
#endif
  EXPECT_EQ(app.DrawingFile, expected);
  EXPECT_FALSE(app.DrawingFileFound);

  WriteTestFile(install.DatabasePath(), SevenMemoDatabase());
  EXPECT_EQ(app.RunConversion(), RunOutcome::kComplete);
  EXPECT_EQ(install.SiteFiles(),
            (std::vector<std::string>{"MPD101.jpg", "MPD107.jpg", "page.htm"}));

  std::filesystem::remove(install.Site("MPD101.jpg"));
  std::filesystem::remove(install.Site("MPD107.jpg"));
  app.Settings.DoDrawings = false;
  EXPECT_EQ(app.RunConversion(), RunOutcome::kComplete);
  std::filesystem::current_path(old_folder);
  EXPECT_EQ(front_end.messages, std::vector<std::string>{});
  EXPECT_EQ(ImageLines(ReadTestFile(install.PagePath())), std::vector<std::string>{});
  EXPECT_EQ(install.SiteFiles(), std::vector<std::string>{"page.htm"});
}

// ---- The demo files ----

TEST(DemoDrawingDatabaseTest, CommittedFileIsTheBuildersOutput) {
  EXPECT_EQ(ReadTestFile(SCRIVLET_SOURCE_DIR "/samples/demo/Backup/MemoPlusDrawingDB.PDB"),
            testing::DemoMemoPlusDatabase());
}

TEST(DemoDrawingDatabaseTest, DemoLayoutConvertsItsFourDrawings) {
  DesktopInstall install(
      ReadTestFile(SCRIVLET_SOURCE_DIR "/samples/demo/Memopad/Memopad.dat"),
      ReadTestFile(SCRIVLET_SOURCE_DIR "/samples/demo/Backup/MemoPlusDrawingDB.PDB"));
  WriteTestFile(install.Ini(), "[File Locations]\r\nInput=" + install.ArchivePath() +
                                   "\r\nOutput=" + install.PagePath() +
                                   "\r\n[Categories]\r\nUnfiled=1\r\nBooks=1\r\nBusiness=1\r\n"
                                   "errands=1\r\nPersonal=1\r\nRecipes=1\r\n_Archive=1\r\n"
                                   "[Memo PLUS]\r\nDoDrawings=1\r\n");
  const CliResult result = install.Run();
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(install.SiteFiles(),
            (std::vector<std::string>{"MPD9000001.jpg", "MPD9000002.jpg", "MPD9000010.jpg",
                                      "MPD9000014.jpg", "page.htm"}));
  // The cross: black where its bars meet, white in the corners.
  const DecodedJpeg cross = DecodeJpegFile(install.Site("MPD9000002.jpg"));
  ExpectDrawingJpegForm(cross);
  if (!cross.samples.empty()) {
    EXPECT_LT(cross.At(79, 59), 64);
    EXPECT_GT(cross.At(10, 10), 192);
    EXPECT_GT(cross.At(150, 130), 192);
  }
}

}  // namespace
}  // namespace scrivlet
