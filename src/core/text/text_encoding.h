// The character sets a handheld's text can be in, and their reading as UTF-8: one decoder
// for every export, name and list, and the detection of an input's set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace scrivlet {

// The character sets a handheld's text can be in. Auto is a choice, never a text's set.
enum class TextEncoding : std::uint8_t {
  kAuto,
  kWindows1252,
  kShiftJis,
  kGbk,
  kBig5,
  kEucKr,
  kWindows1250,
  kWindows1251,
  kWindows1253,
  kWindows1254,
  kWindows1255,
  kWindows1257,
  kWindows874,
  kUtf8
};
// kUtf8 is not offered to users: it is the set of exports whose text is known to be Unicode.

// The set's usual label: "auto", "windows-1252", "shift_jis", "gbk", "big5", "euc-kr",
// "windows-1250" ... "windows-874", "utf-8".
std::string_view EncodingName(TextEncoding e);

// The set a label names, in any letter case, also by its usual aliases (cp932, sjis, cp936,
// cp950, cp949, uhc, cp1251, ...); nullopt for a label of no set.
std::optional<TextEncoding> EncodingFromName(std::string_view name);

// What a user may choose: auto, then the twelve sets in the order of TextEncoding.
std::span<const TextEncoding> ChoosableEncodings();

// True for the sets of one byte per character (windows-1252 and the other code pages).
bool IsSingleByte(TextEncoding e);

struct DecodedText {
  std::string Utf8;
  std::size_t Replaced = 0;  // invalid sequences, each written as U+FFFD
};

// The bytes as UTF-8. Line breaks and every other byte below 0x20 are kept as they are (the
// callers decide about them); windows-1252 is the handheld's own set (HandheldCharacter: its
// glyphs at 0x18, 0x19, 0x8D, 0x8F, 0x90), and auto reads as it. The two-byte sets read as
// the handheld did: shift_jis as code page 932 (0x5C a backslash), gbk as 936, big5 as 950,
// euc-kr as 949. A lead byte without a valid trail becomes one U+FFFD and the byte after it
// is read afresh, so an ASCII byte is never swallowed.
DecodedText DecodeText(std::string_view bytes, TextEncoding e);

// The same, appended to `out`, `replaced` counting on.
void AppendDecoded(std::string_view bytes, TextEncoding e, std::string& out, std::size_t& replaced);

// The length of the longest prefix of `bytes` of at most `limit` bytes that ends at a whole
// character (a lead byte whose trail byte lies beyond the limit is left out).
std::size_t WholeCharacterPrefix(std::string_view bytes, std::size_t limit, TextEncoding e);

// The bytes the character at `pos` (inside `bytes`) takes as DecodeText reads it: two for a
// pair of a two-byte set, else one (an invalid byte is one U+FFFD); UTF-8's whole sequence.
std::size_t CharacterSize(std::string_view bytes, std::size_t pos, TextEncoding e);

// UTF-8 back to the set's bytes, for writing a handheld database: nullopt names nothing;
// `unmapped` receives the first character that has no bytes in the set (U+FFFD for
// malformed UTF-8). A character two sequences read as is written as Windows writes it.
std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding e,
                                      char32_t* unmapped = nullptr);

// Decides the set of one input from all its category names and memo texts.
struct EncodingGuess {
  TextEncoding Encoding = TextEncoding::kWindows1252;
  bool Sure = false;
  std::string Reason;  // a short English phrase for the log
};
EncodingGuess DetectEncoding(std::span<const std::string_view> category_names,
                             std::span<const std::string_view> texts);

}  // namespace scrivlet
