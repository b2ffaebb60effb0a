// Builds Palm OS databases byte by byte: Memo PLUS backups and the handheld's memo database.
#include "support/pdb_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "support/memo_pad_builder.h"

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

std::string PalmDatabase(std::string_view name, std::string_view type_and_creator,
                         std::string_view app_info, const std::vector<PalmRecord>& records) {
  if (type_and_creator.size() != 8) throw std::invalid_argument("type and creator take 8 bytes");
  if (records.size() > 0xFFFF) throw std::invalid_argument("a database holds 65535 records");
  if (name.size() > 31) throw std::invalid_argument("a database name takes at most 31 bytes");
  const std::size_t app_info_offset =
      kHeaderSize + kRecordListEntrySize * records.size() + kGapSize;
  std::string out = NulPadded(name, 32);
  out.append(52 - 32, '\0');  // attributes, version, dates, modification number
  AppendU32BE(out, app_info.empty() ? 0 : static_cast<std::uint32_t>(app_info_offset));
  AppendU32BE(out, 0);  // sort-info offset
  out.append(type_and_creator);
  AppendU32BE(out, 0);  // unique-id seed
  AppendU32BE(out, 0);  // next record list
  AppendU16BE(out, static_cast<std::uint32_t>(records.size()));

  std::size_t offset = app_info_offset + app_info.size();
  for (const PalmRecord& record : records) {
    if (record.unique_id > 0xFFFFFF) throw std::invalid_argument("a unique id takes 3 bytes");
    AppendU32BE(out, static_cast<std::uint32_t>(offset));
    AppendU32BE(out, static_cast<std::uint32_t>(record.attributes) << 24 | record.unique_id);
    offset += record.data.size();
  }
  out.append(kGapSize, '\0');
  out.append(app_info);
  for (const PalmRecord& record : records) out.append(record.data);
  return out;
}

std::string PalmDatabase(std::string_view type_and_creator,
                         const std::vector<std::string>& records) {
  std::vector<PalmRecord> numbered;
  numbered.reserve(records.size());
  // Attributes 0, unique ids counting from 1.
  for (const std::string& data : records) {
    numbered.push_back({data, 0, static_cast<std::uint32_t>(numbered.size() + 1)});
  }
  return PalmDatabase("MemoPlusDrawingDB", type_and_creator, "", numbered);
}

void PatchU32BE(std::string& file, std::size_t offset, std::uint32_t value) {
  std::string bytes;
  AppendU32BE(bytes, value);
  file.replace(offset, 4, bytes);
}

std::string MemoAppInfo(const std::vector<std::string>& names) {
  if (names.size() > 16) throw std::invalid_argument("a category block holds 16 names");
  std::string block;
  std::uint32_t renamed = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i].empty()) renamed |= 1u << i;
  }
  AppendU16BE(block, renamed);
  for (std::size_t i = 0; i < 16; ++i) {
    const std::string name = i < names.size() ? names[i] : std::string();
    if (name.size() > 16) throw std::invalid_argument("a category name takes 16 bytes");
    block.append(NulPadded(name, 16));
  }
  for (char id = 0; id < 16; ++id) block.push_back(id);
  block.push_back('\x0F');  // last unique id
  block.push_back('\0');    // padding
  block.append(6, '\0');    // the application's own: reserved bytes and sort order
  return block;
}

std::string MemoDatabase(const std::vector<std::string>& category_names,
                         const std::vector<HandheldMemo>& memos,
                         std::string_view type_and_creator) {
  std::vector<PalmRecord> records;
  records.reserve(memos.size());
  for (const HandheldMemo& memo : memos) {
    if (memo.category_index > 15) throw std::invalid_argument("category indexes run to 15");
    const auto attributes = static_cast<std::uint8_t>(
        (memo.deleted ? 0x80 : 0) | (memo.secret ? 0x10 : 0) | memo.category_index);
    records.push_back({memo.text + '\0', attributes, memo.unique_id});
  }
  return PalmDatabase("MemoDB", type_and_creator, MemoAppInfo(category_names), records);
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

std::string DemoMemoDatabase() {
  std::vector<std::string> names(16);
  names[0] = "Unfiled";
  for (const DemoCategory& category : DemoCategories()) names[category.index] = category.name;
  std::vector<HandheldMemo> memos;
  for (const ArchiveMemo& memo : DemoMemos()) {
    std::string text;
    for (char c : memo.text) {
      if (c != '\r') text.push_back(c);  // the handheld ends lines with LF alone
    }
    memos.push_back({.text = std::move(text),
                     .category_index = memo.category_index,
                     .secret = memo.private_flag == 1,
                     .deleted = memo.status == 4 || memo.status == 128,
                     .unique_id = static_cast<std::uint32_t>(memo.record_id)});
  }
  return MemoDatabase(names, memos);
}

}  // namespace scrivlet::testing
