// Writes a Memo PLUS drawing as a grayscale JPEG file through libjpeg.
#include "core/drawing_export.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "core/errors.h"
#include "core/file_io.h"

namespace scrivlet {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return. It jumps back
// here instead of unwinding C++ frames through the C library.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void JumpOnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// Only plain C values live in this frame, so the longjmp skips no destructor.
bool Compress(const MonochromeBitmap& drawing, unsigned char** out, unsigned long* out_size) {
  jpeg_compress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpOnError;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, out_size);

  // Black and white rows as gray samples; the same image as 24-bit rows of 0,0,0 and
  // 255,255,255 converted to the gray colour space.
  info.image_width = MonochromeBitmap::kWidth;
  info.image_height = MonochromeBitmap::kHeight;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 70, TRUE);
  jpeg_set_colorspace(&info, JCS_GRAYSCALE);
  info.write_JFIF_header = TRUE;

  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < MonochromeBitmap::kHeight; ++y) {
    auto row = drawing.GrayRow(y);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::string EncodeDrawingJpeg(const MonochromeBitmap& drawing) {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // After a failure the buffer is not ours to free: libjpeg's memory destination may have
  // grown it already, freeing the one `buffer` names, and keeps the new one to itself.
  if (!Compress(drawing, &buffer, &size)) {
    throw ScrivletError("The drawing could not be compressed");
  }
  std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
  return std::string(reinterpret_cast<const char*>(buffer), size);
}

void ExportDrawing(const MonochromeBitmap& drawing, const std::string& path) {
  const std::string jpeg = EncodeDrawingJpeg(drawing);
  try {
    AtomicFileWriter file(path);
    // Like the page, the images are made anew by every run: a crash costs a run again, so
    // thousands of them need not each wait for the disk.
    file.SetSyncOnCommit(false);
    file.Write(jpeg);
    file.Commit();
  } catch (const ScrivletError&) {
    throw CannotCreateFile(path);
  }
}

}  // namespace scrivlet
