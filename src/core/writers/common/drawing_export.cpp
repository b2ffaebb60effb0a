// Writes Memo PLUS drawings as grayscale JPEG files through libjpeg.
#include "core/writers/common/drawing_export.h"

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
#include "core/writers/common/file_output.h"

namespace scrivlet {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return. It jumps back
// to the setjmp in Compress instead of unwinding C++ frames through the C library.
struct JpegErrorManager {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
};

void JumpOnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  std::longjmp(manager->Jump, 1);
}

// A destination that collects the bytes in one buffer kept from drawing to drawing. It is
// malloc'd and grown with realloc: the callbacks run inside libjpeg, where nothing may
// throw. A drawing's JPEG is a few kilobytes, so the buffer rarely grows at all.
struct ReusedBufferDestination {
  jpeg_destination_mgr Base;
  unsigned char* Data = nullptr;
  std::size_t Capacity = 0;
  std::size_t Size = 0;  // of the last finished image
};

constexpr std::size_t kFirstCapacity = 32 * 1024;

void StartImage(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ReusedBufferDestination*>(info->dest);
  destination->Base.next_output_byte = destination->Data;
  destination->Base.free_in_buffer = destination->Capacity;
}

boolean GrowBuffer(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ReusedBufferDestination*>(info->dest);
  // libjpeg calls this when the buffer is full, whatever free_in_buffer said.
  const std::size_t used = destination->Capacity;
  void* larger = std::realloc(destination->Data, used * 2);
  if (larger == nullptr) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  destination->Data = static_cast<unsigned char*>(larger);
  destination->Capacity = used * 2;
  destination->Base.next_output_byte = destination->Data + used;
  destination->Base.free_in_buffer = destination->Capacity - used;
  return TRUE;
}

void FinishImage(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ReusedBufferDestination*>(info->dest);
  destination->Size = destination->Capacity - destination->Base.free_in_buffer;
}

}  // namespace

struct DrawingJpegEncoder::Compressor {
  jpeg_compress_struct Info{};
  JpegErrorManager Errors{};
  ReusedBufferDestination Destination{};
  // Row pointers into `Gray`, which holds the drawing as one gray byte per pixel.
  JSAMPROW Rows[MonochromeBitmap::kHeight]{};
  alignas(64) unsigned char Gray[MonochromeBitmap::kHeight][MonochromeBitmap::kWidth]{};
};

DrawingJpegEncoder::DrawingJpegEncoder() : compressor_(std::make_unique<Compressor>()) {
  Compressor& c = *compressor_;
  c.Destination.Data = static_cast<unsigned char*>(std::malloc(kFirstCapacity));
  if (c.Destination.Data == nullptr) throw std::bad_alloc();
  c.Destination.Capacity = kFirstCapacity;
  c.Destination.Base.init_destination = StartImage;
  c.Destination.Base.empty_output_buffer = GrowBuffer;
  c.Destination.Base.term_destination = FinishImage;
  for (int y = 0; y < MonochromeBitmap::kHeight; ++y) c.Rows[y] = c.Gray[y];
  c.Info.err = jpeg_std_error(&c.Errors.Base);
  c.Errors.Base.error_exit = JumpOnError;
  if (setjmp(c.Errors.Jump) != 0) {
    std::free(c.Destination.Data);
    throw ScrivletError("The drawing could not be compressed");
  }
  jpeg_create_compress(&c.Info);
  c.Info.dest = &c.Destination.Base;
}

DrawingJpegEncoder::~DrawingJpegEncoder() {
  jpeg_destroy_compress(&compressor_->Info);
  std::free(compressor_->Destination.Data);
}

namespace {

// Only plain C values live in this frame, so the longjmp skips no destructor. After a
// failure the compressor is reset and can take the next drawing.
bool Compress(jpeg_compress_struct& info, JpegErrorManager& errors, JSAMPARRAY rows) {
  if (setjmp(errors.Jump) != 0) {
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
      &c.Gray[0][0], MonochromeBitmap::kGraySize));
  if (!Compress(c.Info, c.Errors, c.Rows)) {
    throw ScrivletError("The drawing could not be compressed");
  }
  return {reinterpret_cast<const char*>(c.Destination.Data), c.Destination.Size};
}

std::string DrawingImageName(std::string_view prefix, std::int32_t record_id) {
  return TrimControls(prefix) + std::to_string(record_id) + std::string(kDrawingImageExtension);
}

void WriteDrawingFile(const std::string& path, std::string_view jpeg) {
  // A run that refreshes the page finds most drawings as the run before left them.
  WriteUnlessUnchanged(path, jpeg);
}

DrawingExporter::DrawingExporter(Files files)
    : files_(files == Files::kReplacedAtOnce
                 ? BackgroundFileWriter::WriteFile(WriteDrawingFile)
                 : [this](const std::string& path, std::string_view jpeg) {
                     StagedFile staged = StageUnlessUnchanged(path, jpeg);
                     if (!staged.Empty()) staged_.push_back(std::move(staged));
                   }) {}

void DrawingExporter::Export(const MonochromeBitmap& drawing, std::string path) {
  files_.Add(std::move(path), std::string(encoder_.Encode(drawing)));
}

void DrawingExporter::Finish() { files_.Finish(); }

void DrawingExporter::ReplaceStaged() {
  for (StagedFile& file : staged_) file.Replace();
  staged_.clear();
}

}  // namespace scrivlet
