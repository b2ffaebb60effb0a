// Tests of writing the drawings' JPEG files: a file left alone when it holds the same
// bytes, replaced when it doesn't, and the first failure ending the export.
#include "core/writers/common/drawing_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/errors.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

MonochromeBitmap Drawing(int black_pixels) {
  MonochromeBitmap drawing;
  for (int x = 0; x < black_pixels; ++x) drawing.SetBlack(x, x % 140);
  return drawing;
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

TEST(DrawingExportTest, AFileHoldingTheSameJpegIsLeftAloneAndAnotherReplaced) {
  TempDir dir;
  const std::string path = dir.File("MPD7.jpg");
  DrawingJpegEncoder encoder;
  const std::string first(encoder.Encode(Drawing(10)));
  const std::string second(encoder.Encode(Drawing(20)));
  ASSERT_NE(first, second);

  WriteDrawingFile(path, first);
  EXPECT_EQ(ReadTestFile(path), first);
  const struct stat written = StatOf(path);

  WriteDrawingFile(path, first);
  const struct stat kept = StatOf(path);
  EXPECT_EQ(kept.st_ino, written.st_ino);  // the same file, not a new one of the same bytes

  WriteDrawingFile(path, second);
  EXPECT_EQ(ReadTestFile(path), second);
  // Same length, other bytes: compared, not just measured.
  std::string same_length = second;
  same_length[same_length.size() / 2] ^= 1;
  WriteTestFile(path, same_length);
  WriteDrawingFile(path, second);
  EXPECT_EQ(ReadTestFile(path), second);
}

TEST(DrawingExportTest, TheFirstFailureEndsTheExportAndNoLaterFileIsWritten) {
  TempDir dir;
  const std::string missing_folder = dir.File("gone/MPD2.jpg");
  DrawingExporter drawings;
  drawings.Export(Drawing(1), dir.File("MPD1.jpg"));
  drawings.Export(Drawing(2), missing_folder);
  drawings.Export(Drawing(3), dir.File("MPD3.jpg"));  // may be queued before the failure shows
  EXPECT_THROW_MSG(drawings.Finish(), ScrivletError, "Path not found: " + missing_folder);
  struct stat info {};
  EXPECT_EQ(stat(dir.File("MPD1.jpg").c_str(), &info), 0);
  EXPECT_NE(stat(dir.File("MPD3.jpg").c_str(), &info), 0);
  EXPECT_THROW_MSG(drawings.Export(Drawing(4), dir.File("MPD4.jpg")), ScrivletError,
                   "Path not found: " + missing_folder);
}

}  // namespace
}  // namespace scrivlet
