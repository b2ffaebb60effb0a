// Writes Memo PLUS drawings as grayscale JPEG files through libjpeg.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_writer.h"
#include "core/readers/monochrome_bitmap.h"
#include "core/writers/common/background_file_writer.h"

namespace scrivlet {

// The drawing of the memo with this record id, or null when it has none. The writers ask
// for one only when the settings export drawings.
using DrawingLookup = std::function<const MonochromeBitmap*(std::int32_t record_id)>;

// Compresses drawings one after another with one compressor and one output buffer, as a
// run that exports thousands of them does: setting up a compressor for each drawing costs
// more than a tenth of compressing it.
//
// The JPEG bytes of a drawing: 160 x 140, one 8-bit gray component, baseline, quality 70,
// JFIF marker, libjpeg's defaults for everything else.
class DrawingJpegEncoder {
 public:
  DrawingJpegEncoder();
  ~DrawingJpegEncoder();
  DrawingJpegEncoder(const DrawingJpegEncoder&) = delete;
  DrawingJpegEncoder& operator=(const DrawingJpegEncoder&) = delete;

  // The drawing's JPEG bytes, valid until the next Encode. Raises "The drawing could not be
  // compressed" when libjpeg fails; the encoder can go on with the next drawing.
  std::string_view Encode(const MonochromeBitmap& drawing);

 private:
  struct Compressor;
  std::unique_ptr<Compressor> compressor_;
};

inline constexpr std::string_view kDrawingImageExtension = ".jpg";

// The name of a memo's image file, beside the page: the prefix without its leading and
// trailing blanks and control characters, the memo's record id, ".jpg".
std::string DrawingImageName(std::string_view prefix, std::int32_t record_id);

// Writes a drawing's JPEG bytes to `path`, replacing a file of that name atomically; a file
// that holds the same bytes already is left as it is. Raises the system's reason when the
// file can't be written ("Disk full: <path>").
void WriteDrawingFile(const std::string& path, std::string_view jpeg);

// A run's drawings: each is compressed when it is given, and its file written on a thread of
// its own meanwhile (background_file_writer.h). The first failure is raised by a later
// Export or by Finish, and no file after it is written.
//
// Each file either replaces the old one as soon as it is written (the Markdown folder's
// images), or is staged (StagedFile) and replaced only by ReplaceStaged, so that the page's
// images are replaced together with the page: a run that fails before leaves every old image
// as it was, and destroying the exporter removes the staged files.
class DrawingExporter {
 public:
  enum class Files { kReplacedAtOnce, kStaged };

  explicit DrawingExporter(Files files = Files::kReplacedAtOnce);

  void Export(const MonochromeBitmap& drawing, std::string path);
  // Waits until every file is written (or staged); raises the first failure.
  void Finish();
  // After Finish: puts the staged files in place, in the order exported. Raises the first
  // failure; the files after it stay as they were.
  void ReplaceStaged();

 private:
  DrawingJpegEncoder encoder_;
  // Filled by the writer's thread, read after Finish; destroyed after the thread has ended.
  std::vector<StagedFile> staged_;
  BackgroundFileWriter files_;
};

}  // namespace scrivlet
