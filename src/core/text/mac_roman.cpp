// Mac Roman's characters.
#include "core/text/mac_roman.h"

#include "core/text/text_encoding_tables.h"

namespace scrivlet {

char32_t MacRomanCharacter(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{text_tables::kMacRomanHigh[byte - 0x80]};
}

}  // namespace scrivlet
