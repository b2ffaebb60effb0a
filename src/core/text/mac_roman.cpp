// Mac Roman's characters.
#include "core/text/mac_roman.h"

#include <array>

namespace scrivlet {
namespace {

constexpr std::array<char32_t, 128> kHighHalf = {
#include "core/text/mac_roman_table.inc"
};

}  // namespace

char32_t MacRomanCharacter(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : kHighHalf[byte - 0x80];
}

}  // namespace scrivlet
