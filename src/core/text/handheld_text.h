// The handheld's single-byte text (memo texts, titles, category names) as Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/utf8.h"

namespace scrivlet {

// The character of each byte: Windows-1252, with the handheld's own characters where the
// code page has none or where the handheld differs: 0x18 "…", 0x19 a figure space, 0x8D
// "♦", 0x8F "♥", 0x90 "♠". 0x8E stays "Ž" (older handhelds had "♣" there; later ones use
// it as Windows-1252 does). 0x81 and 0x9D have no character and give U+FFFD. The other
// bytes below 0x20 are the control characters of the same number.
char32_t HandheldCharacter(unsigned char byte);

// The UTF-8 bytes of each byte's character, looked up by the byte.
const std::array<std::string_view, 256>& HandheldUtf8Table();

// A byte's character as XML text holds it: its UTF-8, or U+FFFD's for a character XML
// forbids. Padded with NULs to four bytes, so that it can always be copied as four.
struct XmlCharacter {
  char Utf8[4] = {};
  std::uint8_t Size = 0;
  bool Replaced = false;  // a character XML forbids, which the exports count

  std::string_view View() const { return {Utf8, Size}; }
};

// Each byte's character as XML text holds it, looked up by the byte: what the exports write
// of a memo's text, its title and its category.
const std::array<XmlCharacter, 256>& HandheldXmlTable();

// The text as UTF-8, every CR LF, lone CR and lone LF made one LF.
std::string DecodeHandheldText(std::string_view bytes);

// Characters XML 1.0 has no place for: the C0 controls other than tab, LF and CR.
inline bool ForbiddenInXml(char32_t c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// A setting's text (a title, a file-name prefix) as UTF-8: as it is when it is UTF-8
// already (a settings file written on Linux), else decoded as Windows-1252 (a settings
// file written on Windows).
std::string SettingText(std::string_view bytes);

}  // namespace scrivlet
