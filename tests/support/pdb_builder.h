// Builds Memo PLUS backup databases byte by byte, for tests and sample files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet::testing {

// Type and creator of the four variants, in variant order.
inline constexpr std::string_view kMemoPlusVariant1 = "G010G201";
inline constexpr std::string_view kMemoPlusVariant2 = "G013G201";
inline constexpr std::string_view kMemoPlusVariant3 = "G015G201";
inline constexpr std::string_view kMemoPlusVariant4 = "G012G201";

// A Palm OS database: the 78-byte header with the given type and creator (8 bytes) and the
// record count, the record list with each record's true data offset, the 2-byte gap, then
// the records' data back to back.
std::string PalmDatabase(std::string_view type_and_creator,
                         const std::vector<std::string>& records);

struct Pixel {
  int x;
  int y;
};

// The 2800 bytes of a 160 x 140 drawing with the given pixels black and the rest white.
std::string DrawingBytes(const std::vector<Pixel>& black_pixels = {});

// A 16-byte title field: the title (at most 16 bytes), padded with NUL bytes.
std::string TitleField(std::string_view title);

// Variant 1: 14-byte header (record id, 0, drawing flag, 8 zero bytes), title and NUL, and
// the drawing when one is given.
std::string Variant1Record(std::int32_t record_id, std::string_view title);
std::string Variant1Record(std::int32_t record_id, std::string_view title,
                           std::string_view drawing);

// Variant 2: title field, drawing.
std::string Variant2Record(std::string_view title, std::string_view drawing);

// Variant 3: flag 1, title field, drawing; or flag (not 1), title field, note and NUL.
std::string Variant3Record(std::string_view title, std::string_view drawing);
std::string Variant3NoteRecord(std::string_view title, std::string_view note,
                               std::uint8_t flag = 0);

// Variant 4: title field, note and NUL.
std::string Variant4Record(std::string_view title, std::string_view note);

// Draws the 2800 bytes of a drawing from lines and shapes, black on white. The pen is a
// square of `width` pixels whose top left corner follows the shape; every pixel it covers
// must lie inside the 160 x 140 drawing (Bytes raises std::invalid_argument otherwise).
class DrawingCanvas {
 public:
  DrawingCanvas& Pen(int width);
  DrawingCanvas& Dot(int x, int y);
  // Both end points included.
  DrawingCanvas& Line(int x0, int y0, int x1, int y1);
  // Corners included: the outline, or every pixel from (left, top) to (right, bottom).
  DrawingCanvas& Rectangle(int left, int top, int right, int bottom);
  DrawingCanvas& FillRectangle(int left, int top, int right, int bottom);
  // The arc from angle `from` to `to` in degrees, counter-clockwise from three o'clock as
  // seen on the screen (y grows downwards); Circle is the whole round.
  DrawingCanvas& Arc(int center_x, int center_y, int radius, int from, int to);
  DrawingCanvas& Circle(int center_x, int center_y, int radius);

  std::string Bytes() const { return DrawingBytes(pixels_); }

 private:
  std::vector<Pixel> pixels_;
  int pen_ = 1;
};

// The project's demo drawing database (samples/demo/Backup/MemoPlusDrawingDB.PDB), variant 1,
// for the demo archive (DemoMemoPadArchive). In record order:
//   9000001 shopping list   a box (a cube in outline)
//   9000002 meeting notes   a cross
//   9000009 phone numbers   no drawing: the record is not kept
//   9000010 reading list    a smiley
//   9000014 gift ideas      a house with a door and a window
std::string DemoMemoPlusDatabase();

}  // namespace scrivlet::testing
