// Base64 encoding.
#include "core/text/base64.h"

#include <cstdint>

namespace scrivlet {

void AppendBase64(std::string& out, std::string_view bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  out.reserve(out.size() + (size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v =
        (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 0x3F];
    out += kDigits[(v >> 6) & 0x3F];
    out += kDigits[v & 0x3F];
  }
  if (i + 1 == size) {
    const std::uint32_t v = std::uint32_t{data[i]} << 16;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 0x3F];
    out += "==";
  } else if (i + 2 == size) {
    const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 0x3F];
    out += kDigits[(v >> 6) & 0x3F];
    out += '=';
  }
}

}  // namespace scrivlet
