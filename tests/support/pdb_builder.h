// Builds Palm OS databases byte by byte, for tests and sample files: Memo PLUS backups and
// the handheld's memo database.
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

// One record as the record list describes it, and its data.
struct PalmRecord {
  std::string data;
  std::uint8_t attributes = 0;  // 0x80 deleted, 0x40 dirty, 0x10 secret, low 4 bits category
  std::uint32_t unique_id = 0;  // 24 bits
};

// A Palm OS database as the handheld's backups lay it out: the 78-byte header (name, type
// and creator, the application-info offset when there is a block), the record list with
// each record's true data offset, the 2-byte gap, the application-info block (none when
// empty), then the records' data back to back.
std::string PalmDatabase(std::string_view name, std::string_view type_and_creator,
                         std::string_view app_info, const std::vector<PalmRecord>& records);

// Offsets of the header's fields and of the record list, for tests that damage a database.
inline constexpr std::size_t kAppInfoOffsetField = 52;
inline constexpr std::size_t kRecordCountField = 76;
inline constexpr std::size_t RecordOffsetField(std::size_t index) { return 78 + 8 * index; }
// Overwrites 4 bytes of a built file with a big-endian number.
void PatchU32BE(std::string& file, std::size_t offset, std::uint32_t value);

// The handheld's memo database (type "DATA", creator "memo", or "PMem" for the later Memos
// application).
inline constexpr std::string_view kMemoPadDatabase = "DATAmemo";
inline constexpr std::string_view kMemosDatabase = "DATAPMem";

// The standard category block as the Memo Pad application writes it: renamed bits, the
// names of indexes 0 to 15 (NUL-padded to 16 bytes, so a 16-byte name has no NUL; missing
// ones empty), ids 0 to 15, the last unique id 15, a padding byte, then the application's
// own 6 bytes (reserved, sort order), all 0.
std::string MemoAppInfo(const std::vector<std::string>& names);

// One memo as the handheld keeps it.
struct HandheldMemo {
  std::string text;  // stored with a NUL after it, as the handheld does
  std::uint8_t category_index = 0;
  bool secret = false;
  bool deleted = false;
  std::uint32_t unique_id = 0;
};

// A memo database named "MemoDB" with the given category names and memos, in that order.
std::string MemoDatabase(const std::vector<std::string>& category_names,
                         const std::vector<HandheldMemo>& memos,
                         std::string_view type_and_creator = kMemoPadDatabase);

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

// The project's demo memo database (samples/demo/Backup/MemoDB.PDB): the demo archive's
// memos as the handheld keeps them, lines ended by LF, each with its record id as unique id,
// so that the demo drawing database's drawings belong to them too. The archive's deleted
// (status 4) and archived (status 128) memos are deleted records, its private memo secret;
// category index 9, which no category carries, stays 9, which has no name. Converted with
// the same settings, it gives the demo archive's page.
std::string DemoMemoDatabase();

}  // namespace scrivlet::testing
