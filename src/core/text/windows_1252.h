// Windows-1252 text: the archive's and the page's single-byte text against the UTF-8 of the rest.
#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

// UTF-8 for Windows-1252 bytes. Every byte has a character, so no text is lost: the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control characters of the same number, as Windows itself maps them.
std::string DecodeWindows1252(std::string_view bytes);

// Windows-1252 bytes for UTF-8 text. A character the code page can't hold becomes an HTML
// numeric character reference ("&#12354;"), so a page written from the bytes still shows
// it; a byte that is not valid UTF-8 counts as U+FFFD. Decoding and encoding again gives
// back the bytes unchanged.
std::string EncodeWindows1252(std::string_view utf8);

}  // namespace scrivlet
