// A 160 x 140 one-bit image, black on white: the size of every Memo PLUS drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace scrivlet {

class MonochromeBitmap {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 140;
  static constexpr std::size_t kRowBytes = kWidth / 8;
  // Rows top first, kRowBytes each, the most significant bit of a byte leftmost, a set bit
  // black: pixel (x, y) is bit 7 - (x mod 8) of byte 20y + (x div 8).
  static constexpr std::size_t kPackedSize = kRowBytes * kHeight;

  // All white.
  MonochromeBitmap() = default;

  // From exactly kPackedSize bytes of packed rows; any other size is std::invalid_argument.
  static MonochromeBitmap FromPacked(std::string_view packed);

  // Pixel access; coordinates outside the image are std::out_of_range.
  bool IsBlack(int x, int y) const;
  void SetBlack(int x, int y, bool black = true);

  void FillWhite();
  bool IsAllWhite() const;

  // The image as one grayscale byte per pixel, 0 black and 255 white, rows top first, as a
  // JPEG encoder takes it.
  static constexpr std::size_t kGraySize = std::size_t{kWidth} * kHeight;
  void GrayImage(std::span<std::uint8_t, kGraySize> gray) const;

  bool operator==(const MonochromeBitmap&) const = default;

 private:
  std::array<std::uint8_t, kPackedSize> packed_{};
};

}  // namespace scrivlet
