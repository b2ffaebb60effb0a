// Fuzzes the character-set decoder: the first byte picks the set, the rest is the text (and,
// split at NULs, an input's category names and texts for the detection). What must hold for
// any bytes: the decoding is UTF-8 whose U+FFFDs are counted; a text cut at a whole
// character decodes as the whole text's start; a text that decodes without a fault writes
// back to bytes that decode to the same text; the detection names a set a user can choose.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/text_encoding.h"
#include "core/text/utf8.h"

namespace {

using scrivlet::TextEncoding;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != text.npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto e = static_cast<TextEncoding>(data[0] % (static_cast<int>(TextEncoding::kUtf8) + 1));
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const scrivlet::DecodedText decoded = scrivlet::DecodeText(text, e);
  Check(scrivlet::IsUtf8(decoded.Utf8));
  Check(decoded.Replaced <= text.size());
  Check(decoded.Replaced <= Count(decoded.Utf8, "\uFFFD"));

  for (const std::size_t limit : {std::size_t{0}, text.size() / 3, text.size() / 2, text.size()}) {
    const std::size_t prefix = scrivlet::WholeCharacterPrefix(text, limit, e);
    Check(prefix <= limit && prefix <= text.size());
    // A cut leaves out at most the start of one character.
    const std::size_t longest = e == TextEncoding::kUtf8 ? 4 : scrivlet::IsSingleByte(e) ? 1 : 2;
    Check(prefix + longest > std::min(limit, text.size()));
    std::string halves;
    std::size_t replaced = 0;
    scrivlet::AppendDecoded(text.substr(0, prefix), e, halves, replaced);
    scrivlet::AppendDecoded(text.substr(prefix), e, halves, replaced);
    Check(halves == decoded.Utf8 && replaced == decoded.Replaced);
  }

  if (decoded.Replaced == 0 && e != TextEncoding::kUtf8) {
    char32_t unmapped = 0;
    const std::optional<std::string> bytes = scrivlet::EncodeText(decoded.Utf8, e, &unmapped);
    Check(bytes.has_value());
    Check(scrivlet::DecodeText(*bytes, e).Utf8 == decoded.Utf8);
  }

  // The first piece before a NUL is the category names' (split at 0x01), the rest the texts.
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string_view> names;
  for (std::size_t start = 0; start <= pieces[0].size();) {
    const std::size_t end = std::min(pieces[0].find('\x01', start), pieces[0].size());
    names.push_back(pieces[0].substr(start, end - start));
    start = end + 1;
  }
  const std::vector<std::string_view> texts(pieces.begin() + 1, pieces.end());
  const scrivlet::EncodingGuess guess = scrivlet::DetectEncoding(names, texts);
  const auto choosable = scrivlet::ChoosableEncodings();
  Check(guess.Encoding != TextEncoding::kAuto &&
        std::find(choosable.begin(), choosable.end(), guess.Encoding) != choosable.end());
  Check(!guess.Reason.empty());
  return 0;
}
