// Tests of the 160 x 140 one-bit image.
#include "core/readers/monochrome_bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace scrivlet {
namespace {

TEST(MonochromeBitmapTest, StartsWhiteAtTheDrawingSize) {
  MonochromeBitmap bitmap;
  EXPECT_EQ(MonochromeBitmap::kWidth, 160);
  EXPECT_EQ(MonochromeBitmap::kHeight, 140);
  EXPECT_TRUE(bitmap.IsAllWhite());
}

TEST(MonochromeBitmapTest, SetBlackTouchesOnlyThatPixel) {
  MonochromeBitmap bitmap;
  bitmap.SetBlack(9, 3);
  EXPECT_TRUE(bitmap.IsBlack(9, 3));
  EXPECT_FALSE(bitmap.IsBlack(8, 3));
  EXPECT_FALSE(bitmap.IsBlack(10, 3));
  EXPECT_FALSE(bitmap.IsBlack(9, 2));
  EXPECT_FALSE(bitmap.IsBlack(9, 4));

  std::array<std::uint8_t, MonochromeBitmap::kGraySize> gray{};
  bitmap.GrayImage(gray);
  for (int x = 0; x < 160; ++x) EXPECT_EQ(gray[3 * 160 + x], x == 9 ? 0 : 255) << "x = " << x;

  bitmap.SetBlack(9, 3, false);
  EXPECT_TRUE(bitmap.IsAllWhite());
  bitmap.SetBlack(159, 139);
  bitmap.FillWhite();
  EXPECT_TRUE(bitmap.IsAllWhite());
}

TEST(MonochromeBitmapTest, GrayImageIsEveryPixelRowByRow) {
  // Every byte value once or more, so each pattern of eight pixels is unpacked.
  std::string packed(MonochromeBitmap::kPackedSize, '\0');
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<char>(i * 7);
  const MonochromeBitmap bitmap = MonochromeBitmap::FromPacked(packed);
  std::array<std::uint8_t, MonochromeBitmap::kGraySize> gray{};
  bitmap.GrayImage(gray);
  for (int y = 0; y < 140; ++y) {
    for (int x = 0; x < 160; ++x) {
      ASSERT_EQ(gray[static_cast<std::size_t>(y * 160 + x)], bitmap.IsBlack(x, y) ? 0 : 255)
          << x << ", " << y;
    }
  }
}

TEST(MonochromeBitmapTest, FromPackedReadsRowsOfTwentyBytesMostSignificantBitLeft) {
  std::string packed(2800, '\0');
  packed[2 * 20 + 1] = '\x40';  // row 2, byte 1 (x 8 to 15), second bit from the left
  MonochromeBitmap bitmap = MonochromeBitmap::FromPacked(packed);
  int black = 0;
  for (int y = 0; y < 140; ++y) {
    for (int x = 0; x < 160; ++x) black += bitmap.IsBlack(x, y) ? 1 : 0;
  }
  EXPECT_EQ(black, 1);
  EXPECT_TRUE(bitmap.IsBlack(9, 2));

  EXPECT_THROW(MonochromeBitmap::FromPacked(std::string(2799, '\0')), std::invalid_argument);
  EXPECT_THROW(MonochromeBitmap::FromPacked(std::string(2801, '\0')), std::invalid_argument);
}

TEST(MonochromeBitmapTest, PixelsOutsideTheImageAreRefused) {
  struct Point {
    int x;
    int y;
  };
  MonochromeBitmap bitmap;
  for (Point p : {Point{-1, 0}, Point{160, 0}, Point{0, -1}, Point{0, 140}}) {
    EXPECT_THROW(bitmap.IsBlack(p.x, p.y), std::out_of_range) << p.x << ", " << p.y;
    EXPECT_THROW(bitmap.SetBlack(p.x, p.y), std::out_of_range) << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace scrivlet
