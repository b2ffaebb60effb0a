// A 160 x 140 one-bit image kept in the drawing format's own packed rows.
#include "core/readers/monochrome_bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace scrivlet {
namespace {

// Must pass before any indexing: x = 160 in row 0 would otherwise reach byte 20, the first of row
// 1, and touch the wrong pixel while still inside the array.
void CheckPixel(int x, int y) {
  if (x < 0 || x >= MonochromeBitmap::kWidth || y < 0 || y >= MonochromeBitmap::kHeight) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the 160 x 140 bitmap");
  }
}

// Expects coordinates CheckPixel has accepted, since a negative one would turn huge in the cast.
// Pixel (13, 2) lies in byte 2 * 20 + 13 / 8 = 41.
std::size_t ByteOf(int x, int y) {
  return static_cast<std::size_t>(y) * MonochromeBitmap::kRowBytes +
         static_cast<std::size_t>(x) / 8;
}

// For x = 13 the shift is 5 and the mask 0x04.
std::uint8_t MaskOf(int x) { return static_cast<std::uint8_t>(0x80u >> (x % 8)); }

}  // namespace

MonochromeBitmap MonochromeBitmap::FromPacked(std::string_view packed) {
  // The copy below checks no bounds: a longer input would write past the array.
  if (packed.size() != kPackedSize) {
    throw std::invalid_argument("a packed bitmap takes " + std::to_string(kPackedSize) +
                                " bytes, not " + std::to_string(packed.size()));
  }
  MonochromeBitmap bitmap;
  std::copy(packed.begin(), packed.end(), bitmap.packed_.begin());
  return bitmap;
}

bool MonochromeBitmap::IsBlack(int x, int y) const {
  CheckPixel(x, y);
  return (packed_[ByteOf(x, y)] & MaskOf(x)) != 0;
}

void MonochromeBitmap::SetBlack(int x, int y, bool black) {
  CheckPixel(x, y);
  std::uint8_t& byte = packed_[ByteOf(x, y)];
  // Changes one bit and keeps the byte's other seven pixels; the cast drops the high bits that ~
  // sets after promotion to int.
  byte = static_cast<std::uint8_t>(black ? byte | MaskOf(x) : byte & ~MaskOf(x));
}

void MonochromeBitmap::FillWhite() { packed_.fill(0); }

// Whole bytes can be compared because 160 pixels fill 20 bytes exactly, leaving no padding bits in
// a row.
bool MonochromeBitmap::IsAllWhite() const {
  return std::all_of(packed_.begin(), packed_.end(), [](std::uint8_t byte) { return byte == 0; });
}

namespace {

// The eight gray pixels of each packed byte, leftmost first: a table lookup per eight
// pixels instead of a test per pixel (a run's export unpacks every drawing).
using EightPixels = std::array<std::uint8_t, 8>;
// Entry 0xA0 (bits 1010 0000) becomes 0, 255, 0, then five times 255.
constexpr std::array<EightPixels, 256> GrayTable() {
  std::array<EightPixels, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned bit = 0; bit < 8; ++bit) {
      table[byte][bit] = (byte & (0x80u >> bit)) != 0 ? 0 : 255;
    }
  }
  return table;
}
constexpr std::array<EightPixels, 256> kGrayOf = GrayTable();

// Byte i fills gray[8i] to gray[8i + 7], so gray needs room for 8 * bytes.
void UnpackGray(const std::uint8_t* packed, std::size_t bytes, std::uint8_t* gray) {
  for (std::size_t i = 0; i < bytes; ++i) {
    std::memcpy(gray + 8 * i, kGrayOf[packed[i]].data(), 8);
  }
}

}  // namespace

void MonochromeBitmap::GrayImage(std::span<std::uint8_t, kGraySize> gray) const {
  // Rows follow each other without gaps, so one run covers the image: 2800 * 8 = 22400 bytes,
  // which is kGraySize.
  UnpackGray(packed_.data(), kPackedSize, gray.data());
}

}  // namespace scrivlet
