// Times exporting Memo PLUS drawings as JPEG files against a bare loop of libjpeg calls that
// compresses the same bitmaps with the same settings into memory: what the export adds to
// the compression (unpacking the bits, the encoder's set-up, writing and replacing files).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "core/readers/monochrome_bitmap.h"
#include "core/writers/common/drawing_export.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace {

using scrivlet::MonochromeBitmap;

// A large handheld's worth.
constexpr int kDrawings = 1000;
constexpr int kDistinct = 64;

// Line drawings as people make them: a few strokes, boxes and rounds with a wider pen now
// and then, different in each drawing.
const std::vector<MonochromeBitmap>& Drawings() {
  static const std::vector<MonochromeBitmap> drawings = [] {
    std::vector<MonochromeBitmap> made;
    std::uint32_t seed = 2024;
    auto next = [&seed](int limit) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(limit));
    };
    for (int d = 0; d < kDistinct; ++d) {
      scrivlet::testing::DrawingCanvas canvas;
      for (int stroke = 0; stroke < 6 + next(10); ++stroke) {
        canvas.Pen(1 + next(3));
        switch (next(4)) {
          case 0:
            canvas.Circle(40 + next(80), 35 + next(70), 5 + next(25));
            break;
          case 1:
            canvas.Rectangle(3 + next(77), 3 + next(67), 80 + next(77), 70 + next(67));
            break;
          default:
            canvas.Line(3 + next(154), 3 + next(134), 3 + next(154), 3 + next(134));
        }
      }
      made.push_back(MonochromeBitmap::FromPacked(canvas.Bytes()));
    }
    return made;
  }();
  return drawings;
}

// The same bitmaps as the gray rows libjpeg takes, made before timing.
const std::vector<std::vector<JSAMPLE>>& GrayImages() {
  static const std::vector<std::vector<JSAMPLE>> images = [] {
    std::vector<std::vector<JSAMPLE>> made;
    for (const MonochromeBitmap& drawing : Drawings()) {
      std::vector<JSAMPLE> gray(MonochromeBitmap::kGraySize);
      drawing.GrayImage(
          std::span<std::uint8_t, MonochromeBitmap::kGraySize>(gray.data(), gray.size()));
      made.push_back(std::move(gray));
    }
    return made;
  }();
  return images;
}

// The floor: one compressor for every image, output to one reused memory buffer large
// enough for any of them (so libjpeg never grows it), the same settings as the export
// (gray, baseline, quality 70, JFIF).
void BM_BareLibjpegLoop(benchmark::State& state) {
  const auto& images = GrayImages();
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  constexpr unsigned long kCapacity = 64 * 1024;
  auto* const reused = static_cast<unsigned char*>(std::malloc(kCapacity));
  std::array<JSAMPROW, MonochromeBitmap::kHeight> rows{};
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int d = 0; d < kDrawings; ++d) {
      const std::vector<JSAMPLE>& image = images[static_cast<std::size_t>(d % kDistinct)];
      unsigned char* buffer = reused;
      unsigned long size = kCapacity;
      jpeg_mem_dest(&info, &buffer, &size);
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
        rows[static_cast<std::size_t>(y)] =
            const_cast<JSAMPLE*>(image.data()) + y * MonochromeBitmap::kWidth;
      }
      jpeg_write_scanlines(&info, rows.data(), MonochromeBitmap::kHeight);
      jpeg_finish_compress(&info);
      if (buffer != reused) std::free(buffer);  // never: no drawing needs 64 KB
      bytes += size;
    }
  }
  jpeg_destroy_compress(&info);
  std::free(reused);
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kDrawings);
}
BENCHMARK(BM_BareLibjpegLoop)->Unit(benchmark::kMillisecond);

// The export as a conversion run does it: one encoder for the run, one JPEG file per
// drawing beside the page, the files written on DrawingExporter's worker while the next
// drawings are compressed; and, as the yardstick for that worker, each file written in turn
// after its drawing is compressed. Three cases each: a refresh, where the files of the run
// before hold the same drawings; a run where every drawing has changed since; and a first
// run into an empty folder.
enum class Before { kSameDrawings, kOtherDrawings, kNoFiles };
enum class Files { kOnTheWorker, kInTurn };

void ExportAll(const std::vector<std::string>& paths, int shift, Files files) {
  const auto& drawings = Drawings();
  auto drawing = [&](int d) { return drawings[static_cast<std::size_t>((d + shift) % kDistinct)]; };
  if (files == Files::kInTurn) {
    scrivlet::DrawingJpegEncoder encoder;
    for (int d = 0; d < kDrawings; ++d) {
      scrivlet::WriteDrawingFile(paths[static_cast<std::size_t>(d)], encoder.Encode(drawing(d)));
    }
    return;
  }
  scrivlet::DrawingExporter exporter;
  for (int d = 0; d < kDrawings; ++d)
    exporter.Export(drawing(d), paths[static_cast<std::size_t>(d)]);
  exporter.Finish();
}

void BM_ExportDrawings(benchmark::State& state) {
  const auto before = static_cast<Before>(state.range(0));
  const auto files = static_cast<Files>(state.range(1));
  scrivlet::testing::TempDir dir;
  std::vector<std::string> paths;
  for (int d = 0; d < kDrawings; ++d) paths.push_back(dir.File("MPD" + std::to_string(d) + ".jpg"));
  for (auto _ : state) {
    state.PauseTiming();
    if (before == Before::kNoFiles) {
      for (const std::string& path : paths) std::remove(path.c_str());
    } else {
      ExportAll(paths, before == Before::kSameDrawings ? 0 : 1, files);
    }
    state.ResumeTiming();
    ExportAll(paths, 0, files);
  }
  state.SetItemsProcessed(state.iterations() * kDrawings);
}
BENCHMARK(BM_ExportDrawings)
    // before: 0 the same drawings, 1 other drawings, 2 no files; files: 0 on the worker,
    // 1 in turn
    ->ArgNames({"before", "files"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Encoding alone, to memory, without the files.
void BM_EncodeDrawings(benchmark::State& state) {
  const auto& drawings = Drawings();
  scrivlet::DrawingJpegEncoder encoder;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int d = 0; d < kDrawings; ++d) {
      bytes += encoder.Encode(drawings[static_cast<std::size_t>(d % kDistinct)]).size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kDrawings);
}
BENCHMARK(BM_EncodeDrawings)->Unit(benchmark::kMillisecond);

}  // namespace
