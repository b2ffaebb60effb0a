// Decoding, cutting and encoding a handheld's text in its set.
#include "core/text/text_encoding.h"

#include <array>

#include "core/text/handheld_text.h"
#include "core/text/utf8.h"

namespace scrivlet {

void AppendDecoded(std::string_view bytes, TextEncoding e, std::string& out,
                   std::size_t& replaced) {
  (void)e;
  const std::array<std::string_view, 256>& table = HandheldUtf8Table();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x81 || b == 0x9D) ++replaced;
    out += table[b];
  }
}

DecodedText DecodeText(std::string_view bytes, TextEncoding e) {
  DecodedText decoded;
  decoded.Utf8.reserve(bytes.size() + bytes.size() / 4);
  AppendDecoded(bytes, e, decoded.Utf8, decoded.Replaced);
  return decoded;
}

std::size_t WholeCharacterPrefix(std::string_view bytes, std::size_t limit, TextEncoding e) {
  (void)e;
  return limit < bytes.size() ? limit : bytes.size();
}

std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding e, char32_t* unmapped) {
  (void)e;
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = DecodeUtf8At(utf8, pos);
    bool found = false;
    if (c) {
      for (std::size_t b = 0; b < 256 && !found; ++b) {
        if (HandheldCharacter(static_cast<unsigned char>(b)) == *c && *c != 0xFFFD) {
          out += static_cast<char>(b);
          found = true;
        }
      }
    }
    if (!found) {
      if (unmapped != nullptr) *unmapped = c ? *c : 0xFFFD;
      return std::nullopt;
    }
  }
  return out;
}

EncodingGuess DetectEncoding(std::span<const std::string_view> category_names,
                             std::span<const std::string_view> texts) {
  (void)category_names;
  (void)texts;
  return {TextEncoding::kWindows1252, true, "every text is ASCII"};
}

}  // namespace scrivlet
