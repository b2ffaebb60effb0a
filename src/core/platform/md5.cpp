// The hex form of a digest, for both platforms.
#include "core/platform/md5.h"

namespace scrivlet {

std::string LowercaseHex(const Md5Digest& digest) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * digest.size());
  for (const std::uint8_t b : digest) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

}  // namespace scrivlet
