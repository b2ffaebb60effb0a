// Windows-1252 decoding to UTF-8 and encoding back, with character references for the rest.
#include "core/text/windows_1252.h"

#include <array>
#include <cstdint>
#include <optional>

#include "core/text/utf8.h"

namespace scrivlet {
namespace {

// The characters of bytes 0x80..0x9F; the rest of the code page is Latin-1. The undefined
// bytes keep their own number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char32_t kReplacement = 0xFFFD;

// The next character of UTF-8 text at `pos`, advancing past it; a malformed sequence yields
// U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  if (const std::optional<char32_t> c = DecodeUtf8At(text, pos)) return *c;
  ++pos;
  return kReplacement;
}

// The Windows-1252 byte of a character, or -1 when the code page has none.
int ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

std::string DecodeWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const auto value = static_cast<std::uint8_t>(b);
    if (value >= 0x80 && value < 0xA0) {
      AppendUtf8(out, kHighControls[value - 0x80]);
    } else {
      AppendUtf8(out, value);
    }
  }
  return out;
}

std::string EncodeWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = NextCodePoint(utf8, pos);
    if (const int b = ByteOf(c); b >= 0) {
      out += static_cast<char>(b);
    } else {
      out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
    }
  }
  return out;
}

}  // namespace scrivlet
