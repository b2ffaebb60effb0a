// The handheld's byte table and its decoding to UTF-8.
#include "core/text/handheld_text.h"

#include <cstdint>

#include "core/text/windows_1252.h"

namespace scrivlet {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Bytes 0x80..0x9F; the rest above 0x9F is Latin-1.
constexpr std::array<char32_t, 32> kHighCharacters = {
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026,       0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030,       0x0160, 0x2039, 0x0152, 0x2666,       0x017D, 0x2665,  // 0x88
    0x2660, 0x2018,       0x2019, 0x201C, 0x201D, 0x2022,       0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,  // 0x98
};

// Every byte's character in UTF-8, as it is and as XML text holds it: the one place that
// maps the handheld's bytes to UTF-8.
struct Utf8Tables {
  std::array<std::string, 256> bytes;
  std::array<std::string_view, 256> views;
  std::array<XmlCharacter, 256> xml;

  Utf8Tables() {
    for (std::size_t b = 0; b < 256; ++b) {
      const char32_t c = HandheldCharacter(static_cast<unsigned char>(b));
      AppendUtf8(bytes[b], c);
      views[b] = bytes[b];
      xml[b].Replaced = ForbiddenInXml(c);
      std::string text;
      AppendUtf8(text, xml[b].Replaced ? kReplacement : c);
      text.copy(xml[b].Utf8, text.size());
      xml[b].Size = static_cast<std::uint8_t>(text.size());
    }
  }
};

const Utf8Tables& Tables() {
  static const Utf8Tables tables;
  return tables;
}

}  // namespace

char32_t HandheldCharacter(unsigned char byte) {
  if (byte == 0x18) return 0x2026;
  if (byte == 0x19) return 0x2007;
  if (byte >= 0x80 && byte < 0xA0) return kHighCharacters[byte - 0x80];
  return byte;
}

const std::array<std::string_view, 256>& HandheldUtf8Table() { return Tables().views; }

const std::array<XmlCharacter, 256>& HandheldXmlTable() { return Tables().xml; }

std::string DecodeHandheldText(std::string_view bytes) {
  const std::array<std::string_view, 256>& table = HandheldUtf8Table();
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r') {
      out += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += table[b];
    }
  }
  return out;
}

std::string SettingText(std::string_view bytes) {
  return IsUtf8(bytes) ? std::string(bytes) : DecodeWindows1252(bytes);
}

}  // namespace scrivlet
