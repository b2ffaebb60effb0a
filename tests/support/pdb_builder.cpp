// Builds Memo PLUS backup databases byte by byte.
#include "support/pdb_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace scrivlet::testing {
namespace {

constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kRecordListEntrySize = 8;
constexpr std::size_t kGapSize = 2;
constexpr int kWidth = 160;
constexpr int kHeight = 140;

void AppendU16BE(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

void AppendU32BE(std::string& out, std::uint32_t value) {
  AppendU16BE(out, value >> 16);
  AppendU16BE(out, value & 0xFFFF);
}

std::string NulPadded(std::string_view text, std::size_t size) {
  std::string field(text);
  field.resize(size, '\0');
  return field;
}

std::string Variant1Header(std::int32_t record_id, bool has_drawing) {
  std::string header;
  AppendU32BE(header, static_cast<std::uint32_t>(record_id));
  header.push_back('\0');
  header.push_back(has_drawing ? '\x01' : '\0');
  header.append(8, '\0');
  return header;
}

}  // namespace

std::string PalmDatabase(std::string_view type_and_creator,
                         const std::vector<std::string>& records) {
  if (type_and_creator.size() != 8) throw std::invalid_argument("type and creator take 8 bytes");
  if (records.size() > 0xFFFF) throw std::invalid_argument("a database holds 65535 records");
  std::string out = NulPadded("MemoPlusDrawingDB", 32);
  out.append(60 - 32, '\0');  // attributes, version, dates, counters, info offsets
  out.append(type_and_creator);
  AppendU32BE(out, 0);  // unique-id seed
  AppendU32BE(out, 0);  // next record list
  AppendU16BE(out, static_cast<std::uint32_t>(records.size()));

  std::size_t offset = kHeaderSize + kRecordListEntrySize * records.size() + kGapSize;
  for (std::size_t i = 0; i < records.size(); ++i) {
    AppendU32BE(out, static_cast<std::uint32_t>(offset));
    // Attributes 0 in the high byte, then the 3-byte unique id, counting from 1.
    AppendU32BE(out, static_cast<std::uint32_t>(i + 1));
    offset += records[i].size();
  }
  out.append(kGapSize, '\0');
  for (const std::string& record : records) out.append(record);
  return out;
}

std::string DrawingBytes(const std::vector<Pixel>& black_pixels) {
  std::string bytes(kWidth / 8 * kHeight, '\0');
  for (const Pixel& pixel : black_pixels) {
    if (pixel.x < 0 || pixel.x >= kWidth || pixel.y < 0 || pixel.y >= kHeight) {
      throw std::invalid_argument("pixel outside the drawing");
    }
    std::size_t byte = static_cast<std::size_t>(pixel.y * (kWidth / 8) + pixel.x / 8);
    bytes[byte] = static_cast<char>(static_cast<unsigned char>(bytes[byte]) | 0x80 >> pixel.x % 8);
  }
  return bytes;
}

std::string TitleField(std::string_view title) {
  if (title.size() > 16) throw std::invalid_argument("a title field holds 16 bytes");
  return NulPadded(title, 16);
}

std::string Variant1Record(std::int32_t record_id, std::string_view title) {
  return Variant1Header(record_id, false) + std::string(title) + '\0';
}

std::string Variant1Record(std::int32_t record_id, std::string_view title,
                           std::string_view drawing) {
  return Variant1Header(record_id, true) + std::string(title) + '\0' + std::string(drawing);
}

std::string Variant2Record(std::string_view title, std::string_view drawing) {
  return TitleField(title) + std::string(drawing);
}

std::string Variant3Record(std::string_view title, std::string_view drawing) {
  return '\x01' + TitleField(title) + std::string(drawing);
}

std::string Variant3NoteRecord(std::string_view title, std::string_view note, std::uint8_t flag) {
  if (flag == 1) throw std::invalid_argument("flag 1 means a drawing follows");
  return static_cast<char>(flag) + TitleField(title) + std::string(note) + '\0';
}

std::string Variant4Record(std::string_view title, std::string_view note) {
  return TitleField(title) + std::string(note) + '\0';
}

DrawingCanvas& DrawingCanvas::Pen(int width) {
  if (width < 1) throw std::invalid_argument("a pen is at least one pixel wide");
  pen_ = width;
  return *this;
}

DrawingCanvas& DrawingCanvas::Dot(int x, int y) {
  for (int dy = 0; dy < pen_; ++dy) {
    for (int dx = 0; dx < pen_; ++dx) pixels_.push_back({x + dx, y + dy});
  }
  return *this;
}

DrawingCanvas& DrawingCanvas::Line(int x0, int y0, int x1, int y1) {
  // Bresenham: one step along the longer axis per pixel.
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Dot(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
  return *this;
}

DrawingCanvas& DrawingCanvas::Rectangle(int left, int top, int right, int bottom) {
  return Line(left, top, right, top)
      .Line(right, top, right, bottom)
      .Line(right, bottom, left, bottom)
      .Line(left, bottom, left, top);
}

DrawingCanvas& DrawingCanvas::FillRectangle(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) Line(left, y, right, y);
  return *this;
}

DrawingCanvas& DrawingCanvas::Arc(int center_x, int center_y, int radius, int from, int to) {
  // Enough steps that neighbouring points touch, joined by lines all the same.
  const int steps = std::max(8, 8 * radius * (to - from) / 360);
  int last_x = 0;
  int last_y = 0;
  for (int i = 0; i <= steps; ++i) {
    const double angle =
        (from + (to - from) * static_cast<double>(i) / steps) * std::numbers::pi / 180.0;
    const int x = center_x + static_cast<int>(std::lround(radius * std::cos(angle)));
    const int y = center_y - static_cast<int>(std::lround(radius * std::sin(angle)));
    if (i == 0) {
      Dot(x, y);
    } else {
      Line(last_x, last_y, x, y);
    }
    last_x = x;
    last_y = y;
  }
  return *this;
}

DrawingCanvas& DrawingCanvas::Circle(int center_x, int center_y, int radius) {
  return Arc(center_x, center_y, radius, 0, 360);
}

std::string DemoMemoPlusDatabase() {
  // A cube: the front face, the back face up and to the right, the edges between them.
  const std::string box = DrawingCanvas()
                              .Pen(2)
                              .Rectangle(30, 50, 100, 120)
                              .Rectangle(60, 20, 130, 90)
                              .Line(30, 50, 60, 20)
                              .Line(100, 50, 130, 20)
                              .Line(100, 120, 130, 90)
                              .Line(30, 120, 60, 90)
                              .Bytes();
  const std::string cross =
      DrawingCanvas().FillRectangle(70, 15, 89, 124).FillRectangle(35, 50, 124, 69).Bytes();
  const std::string smiley = DrawingCanvas()
                                 .Pen(3)
                                 .Circle(79, 69, 60)
                                 .Arc(79, 72, 35, 200, 340)
                                 .Pen(1)
                                 .FillRectangle(55, 40, 64, 54)
                                 .FillRectangle(95, 40, 104, 54)
                                 .Bytes();
  const std::string house = DrawingCanvas()
                                .Pen(2)
                                .Rectangle(35, 65, 124, 130)
                                .Line(25, 67, 79, 15)
                                .Line(79, 15, 133, 67)
                                .Rectangle(50, 90, 74, 130)
                                .Rectangle(90, 80, 114, 104)
                                .Line(90, 92, 114, 92)
                                .Line(102, 80, 102, 104)
                                .Bytes();
  return PalmDatabase(kMemoPlusVariant1, {
                                             Variant1Record(9000001, "Box", box),
                                             Variant1Record(9000002, "Cross", cross),
                                             Variant1Record(9000009, "No drawing"),
                                             Variant1Record(9000010, "Smiley", smiley),
                                             Variant1Record(9000014, "House", house),
                                         });
}

}  // namespace scrivlet::testing
