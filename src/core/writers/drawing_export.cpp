// Writes Memo PLUS drawings as grayscale JPEG files through libjpeg.
#include "core/writers/drawing_export.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "core/errors.h"
#include "core/platform/file_writer.h"
#include "core/platform/paths.h"

namespace scrivlet {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return. It jumps back
// to the setjmp in Compress instead of unwinding C++ frames through the C library.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void JumpOnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// A destination that collects the bytes in one buffer kept from drawing to drawing. It is
// malloc'd and grown with realloc: the callbacks run inside libjpeg, where nothing may
// throw. A drawing's JPEG is a few kilobytes, so the buffer rarely grows at all.
struct ReusedBufferDestination {
  jpeg_destination_mgr base;
  unsigned char* data = nullptr;
  std::size_t capacity = 0;
  std::size_t size = 0;  // of the last finished image
};

constexpr std::size_t kFirstCapacity = 32 * 1024;

void StartImage(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ReusedBufferDestination*>(info->dest);
  destination->base.next_output_byte = destination->data;
  destination->base.free_in_buffer = destination->capacity;
}

boolean GrowBuffer(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ReusedBufferDestination*>(info->dest);
  // libjpeg calls this when the buffer is full, whatever free_in_buffer said.
  const std::size_t used = destination->capacity;
  void* larger = std::realloc(destination->data, used * 2);
  if (larger == nullptr) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  destination->data = static_cast<unsigned char*>(larger);
  destination->capacity = used * 2;
  destination->base.next_output_byte = destination->data + used;
  destination->base.free_in_buffer = destination->capacity - used;
  return TRUE;
}

void FinishImage(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ReusedBufferDestination*>(info->dest);
  destination->size = destination->capacity - destination->base.free_in_buffer;
}

}  // namespace

struct DrawingJpegEncoder::Compressor {
  jpeg_compress_struct info{};
  JpegErrorManager errors{};
  ReusedBufferDestination destination{};
  // Row pointers into `gray`, which holds the drawing as one gray byte per pixel.
  JSAMPROW rows[MonochromeBitmap::kHeight]{};
  alignas(64) unsigned char gray[MonochromeBitmap::kHeight][MonochromeBitmap::kWidth]{};
};

DrawingJpegEncoder::DrawingJpegEncoder() : compressor_(std::make_unique<Compressor>()) {
  Compressor& c = *compressor_;
  c.destination.data = static_cast<unsigned char*>(std::malloc(kFirstCapacity));
  if (c.destination.data == nullptr) throw std::bad_alloc();
  c.destination.capacity = kFirstCapacity;
  c.destination.base.init_destination = StartImage;
  c.destination.base.empty_output_buffer = GrowBuffer;
  c.destination.base.term_destination = FinishImage;
  for (int y = 0; y < MonochromeBitmap::kHeight; ++y) c.rows[y] = c.gray[y];
  c.info.err = jpeg_std_error(&c.errors.base);
  c.errors.base.error_exit = JumpOnError;
  if (setjmp(c.errors.jump) != 0) {
    std::free(c.destination.data);
    throw ScrivletError("The drawing could not be compressed");
  }
  jpeg_create_compress(&c.info);
  c.info.dest = &c.destination.base;
}

DrawingJpegEncoder::~DrawingJpegEncoder() {
  jpeg_destroy_compress(&compressor_->info);
  std::free(compressor_->destination.data);
}

namespace {

// Only plain C values live in this frame, so the longjmp skips no destructor. After a
// failure the compressor is reset and can take the next drawing.
bool Compress(jpeg_compress_struct& info, JpegErrorManager& errors, JSAMPARRAY rows) {
  if (setjmp(errors.jump) != 0) {
    jpeg_abort_compress(&info);
    return false;
  }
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
  jpeg_write_scanlines(&info, rows, MonochromeBitmap::kHeight);
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

std::string_view DrawingJpegEncoder::Encode(const MonochromeBitmap& drawing) {
  Compressor& c = *compressor_;
  drawing.GrayImage(std::span<std::uint8_t, MonochromeBitmap::kGraySize>(
      &c.gray[0][0], MonochromeBitmap::kGraySize));
  if (!Compress(c.info, c.errors, c.rows)) {
    throw ScrivletError("The drawing could not be compressed");
  }
  return {reinterpret_cast<const char*>(c.destination.data), c.destination.size};
}

std::string DrawingImageName(std::string_view prefix, std::int32_t record_id) {
  return TrimControls(prefix) + std::to_string(record_id) + ".jpg";
}

std::string EncodeDrawingJpeg(const MonochromeBitmap& drawing) {
  DrawingJpegEncoder encoder;
  return std::string(encoder.Encode(drawing));
}

void WriteDrawingFile(const std::string& path, std::string_view jpeg) {
  // A run that refreshes the page finds most drawings as the run before left them: a file
  // that holds these bytes already is left alone, which costs a read instead of a new
  // file, a rename and the old file's removal.
  if (HoldsExactly(path, jpeg)) return;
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

DrawingExporter::DrawingExporter() : files_(WriteDrawingFile) {}

void DrawingExporter::Export(const MonochromeBitmap& drawing, std::string path) {
  files_.Add(std::move(path), std::string(encoder_.Encode(drawing)));
}

void DrawingExporter::Finish() { files_.Finish(); }

}  // namespace scrivlet
