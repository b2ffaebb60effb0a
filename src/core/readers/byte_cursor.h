// A bounds-checked forward reader over bytes in memory; every binary reader goes through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivlet {

// Thrown by ByteCursor when a read asks for more bytes than are left. Readers catch it
// and raise the file-naming "ends early" error, so no read ever passes the end.
struct CursorOverrun {};

class ByteCursor {
 public:
  explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Remaining() const { return bytes_.size() - position_; }

  // Steps back over bytes already read.
  void StepBack(std::size_t count) {
    if (count > position_) throw CursorOverrun{};
    position_ -= count;
  }

  std::string_view Take(std::size_t count) {
    if (count > Remaining()) throw CursorOverrun{};
    std::string_view taken = bytes_.substr(position_, count);
    position_ += count;
    return taken;
  }
  void Skip(std::size_t count) { Take(count); }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)[0]); }
  std::uint16_t U16LE() {
    std::string_view b = Take(2);
    return static_cast<std::uint16_t>(Byte(b, 0) | Byte(b, 1) << 8);
  }
  std::uint32_t U32LE() {
    std::string_view b = Take(4);
    return Byte(b, 0) | Byte(b, 1) << 8 | Byte(b, 2) << 16 | Byte(b, 3) << 24;
  }
  std::uint16_t U16BE() {
    std::string_view b = Take(2);
    return static_cast<std::uint16_t>(Byte(b, 0) << 8 | Byte(b, 1));
  }
  std::uint32_t U32BE() {
    std::string_view b = Take(4);
    return Byte(b, 0) << 24 | Byte(b, 1) << 16 | Byte(b, 2) << 8 | Byte(b, 3);
  }

  // Bytes up to the next NUL, which is consumed; stops at the end of the data without error.
  std::string_view UntilNulOrEnd() {
    std::string_view rest = bytes_.substr(position_);
    std::size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) {
      position_ = bytes_.size();
      return rest;
    }
    position_ += nul + 1;
    return rest.substr(0, nul);
  }

 private:
  static std::uint32_t Byte(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace scrivlet
