// Decoding, cutting and encoding a handheld's text in its set: one table look-up per byte or
// pair, no allocation per character.
#include "core/text/text_encoding.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "core/text/handheld_text.h"
#include "core/text/text_encoding_tables.h"
#include "core/text/utf8.h"

namespace scrivlet {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

using text_tables::DoubleByteSet;

// A byte's character in UTF-8, padded to four bytes so that it is always copied as four.
struct Utf8Character {
  char Bytes[4] = {};
  std::uint8_t Size = 0;
  bool Replaced = false;  // the set has no character for the byte: U+FFFD
};
using SingleByteUtf8 = std::array<Utf8Character, 256>;

const char16_t* SingleByteHigh(TextEncoding e) {
  switch (e) {
    case TextEncoding::kWindows1250:
      return text_tables::kWindows1250High;
    case TextEncoding::kWindows1251:
      return text_tables::kWindows1251High;
    case TextEncoding::kWindows1253:
      return text_tables::kWindows1253High;
    case TextEncoding::kWindows1254:
      return text_tables::kWindows1254High;
    case TextEncoding::kWindows1255:
      return text_tables::kWindows1255High;
    case TextEncoding::kWindows1257:
      return text_tables::kWindows1257High;
    case TextEncoding::kWindows874:
      return text_tables::kWindows874High;
    default:
      return nullptr;  // windows-1252: the handheld's own table
  }
}

const DoubleByteSet* DoubleByte(TextEncoding e) {
  switch (e) {
    case TextEncoding::kShiftJis:
      return &text_tables::kShiftJis;
    case TextEncoding::kGbk:
      return &text_tables::kGbk;
    case TextEncoding::kBig5:
      return &text_tables::kBig5;
    case TextEncoding::kEucKr:
      return &text_tables::kCp949;
    default:
      return nullptr;
  }
}

// The character of a byte in a single-byte set; U+FFFD where the set has none.
char32_t SingleByteCharacter(TextEncoding e, unsigned char byte) {
  const char16_t* high = SingleByteHigh(e);
  if (high == nullptr) return HandheldCharacter(byte);
  if (byte < 0x80) return byte;
  return high[byte - 0x80] == 0 ? kReplacement : high[byte - 0x80];
}

SingleByteUtf8 MakeSingleByteUtf8(TextEncoding e) {
  SingleByteUtf8 table;
  for (unsigned b = 0; b < 256; ++b) {
    const char32_t c = SingleByteCharacter(e, static_cast<unsigned char>(b));
    std::string text;
    AppendUtf8(text, c);
    text.copy(table[b].Bytes, text.size());
    table[b].Size = static_cast<std::uint8_t>(text.size());
    table[b].Replaced = c == kReplacement;
  }
  return table;
}

// The sets in the order of TextEncoding; the index of a single-byte set's table.
constexpr std::size_t kSets = static_cast<std::size_t>(TextEncoding::kUtf8) + 1;

const SingleByteUtf8& SingleByteTable(TextEncoding e) {
  static const std::array<SingleByteUtf8, kSets> tables = [] {
    std::array<SingleByteUtf8, kSets> all;
    for (std::size_t i = 0; i < kSets; ++i) {
      const auto set = static_cast<TextEncoding>(i);
      if (IsSingleByte(set)) all[i] = MakeSingleByteUtf8(set);
    }
    return all;
  }();
  return tables[static_cast<std::size_t>(e)];
}

// The character of a pair, 0 when the set has none (a trail byte below the table's first is
// never part of a pair, so a lead before a line break or '<' leaves them to be read alone).
char16_t PairCharacter(const DoubleByteSet& set, unsigned char lead, unsigned char trail) {
  if (lead < 0x80 || trail < text_tables::kTrailFirst) return 0;
  return set.Pairs[(lead - 0x80u) * text_tables::kTrailCount + (trail - text_tables::kTrailFirst)];
}

// How many bytes the character at `i` takes as the decoder reads it: 2 for a pair, else 1
// (an invalid byte is one U+FFFD).
std::size_t CharacterLength(const DoubleByteSet& set, std::string_view bytes, std::size_t i) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  if (b < 0x80 || set.Single[b - 0x80] != 0 || i + 1 >= bytes.size()) return 1;
  return PairCharacter(set, b, static_cast<unsigned char>(bytes[i + 1])) != 0 ? 2 : 1;
}

void AppendDoubleByte(std::string_view bytes, const DoubleByteSet& set, std::string& out,
                      std::size_t& replaced) {
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (const char16_t c = set.Single[b - 0x80]; c != 0) {
      AppendUtf8(out, c);
      ++i;
      continue;
    }
    if (i + 1 < n) {
      if (const char16_t c = PairCharacter(set, b, static_cast<unsigned char>(bytes[i + 1]));
          c != 0) {
        AppendUtf8(out, c);
        i += 2;
        continue;
      }
    }
    out.append(kReplacementUtf8, 3);
    ++replaced;
    ++i;
  }
}

void AppendUtf8Checked(std::string_view bytes, std::string& out, std::size_t& replaced) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t start = i;
    if (DecodeUtf8At(bytes, i)) {
      out.append(bytes.substr(start, i - start));
    } else {
      out.append(kReplacementUtf8, 3);
      ++replaced;
      ++i;
    }
  }
}

// Each character's bytes in a set, looked up by the character (0 for none), built the first
// time a set is encoded.
class EncodeTable {
 public:
  explicit EncodeTable(TextEncoding e) : bytes_(0x10000, 0) {
    if (const DoubleByteSet* set = DoubleByte(e)) {
      const std::span<const std::uint16_t> decode_only(set->DecodeOnly, set->DecodeOnlyCount);
      const auto add = [&](std::uint16_t sequence, char16_t c) {
        if (c == 0 || bytes_[c] != 0) return;
        if (std::binary_search(decode_only.begin(), decode_only.end(), sequence)) return;
        bytes_[c] = sequence;
      };
      for (unsigned b = 0x80; b < 0x100; ++b)
        add(static_cast<std::uint16_t>(b), set->Single[b - 0x80]);
      for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        for (unsigned trail = text_tables::kTrailFirst; trail < 0x100; ++trail) {
          add(static_cast<std::uint16_t>(lead << 8 | trail),
              PairCharacter(*set, static_cast<unsigned char>(lead),
                            static_cast<unsigned char>(trail)));
        }
      }
    } else {
      // Bytes 0x20 and up first: windows-1252's 0x18 repeats 0x85's ellipsis, and the
      // handheld writes 0x85.
      for (unsigned b = 0x80; b < 0x100; ++b) Add(e, b);
      for (unsigned b = 0; b < 0x20; ++b) Add(e, b);
    }
  }

  std::uint16_t Bytes(char32_t c) const { return c < 0x10000 ? bytes_[c] : 0; }

 private:
  void Add(TextEncoding e, unsigned b) {
    const char32_t c = SingleByteCharacter(e, static_cast<unsigned char>(b));
    if (c == kReplacement || c < 0x80 || bytes_[c] != 0) return;
    bytes_[c] = static_cast<std::uint16_t>(b);
  }

  std::vector<std::uint16_t> bytes_;
};

const EncodeTable& EncodeTableOf(TextEncoding e) {
  static std::array<std::unique_ptr<EncodeTable>, kSets> tables;
  static std::array<std::once_flag, kSets> built;
  const auto i = static_cast<std::size_t>(e);
  std::call_once(built[i], [&] { tables[i] = std::make_unique<EncodeTable>(e); });
  return *tables[i];
}

// What a text is read as: auto, never a text's set, reads as the default.
TextEncoding Concrete(TextEncoding e) {
  return e == TextEncoding::kAuto ? TextEncoding::kWindows1252 : e;
}

}  // namespace

void AppendDecoded(std::string_view bytes, TextEncoding e, std::string& out,
                   std::size_t& replaced) {
  e = Concrete(e);
  if (e == TextEncoding::kUtf8) return AppendUtf8Checked(bytes, out, replaced);
  if (const DoubleByteSet* set = DoubleByte(e)) return AppendDoubleByte(bytes, *set, out, replaced);
  const SingleByteUtf8& table = SingleByteTable(e);
  const std::size_t start = out.size();
  out.resize(start + bytes.size() * 4);
  char* to = out.data() + start;
  for (const char c : bytes) {
    const Utf8Character& character = table[static_cast<unsigned char>(c)];
    std::copy_n(character.Bytes, 4, to);
    to += character.Size;
    replaced += character.Replaced;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

DecodedText DecodeText(std::string_view bytes, TextEncoding e) {
  DecodedText decoded;
  decoded.Utf8.reserve(bytes.size() + bytes.size() / 2);
  AppendDecoded(bytes, e, decoded.Utf8, decoded.Replaced);
  return decoded;
}

std::size_t WholeCharacterPrefix(std::string_view bytes, std::size_t limit, TextEncoding e) {
  limit = std::min(limit, bytes.size());
  if (IsSingleByte(Concrete(e))) return limit;
  std::size_t pos = 0;
  while (pos < limit) {
    const std::size_t size = CharacterSize(bytes, pos, e);
    if (pos + size > limit) break;
    pos += size;
  }
  return pos;
}

std::size_t CharacterSize(std::string_view bytes, std::size_t pos, TextEncoding e) {
  e = Concrete(e);
  if (e == TextEncoding::kUtf8) {
    std::size_t next = pos;
    return DecodeUtf8At(bytes, next) ? next - pos : 1;
  }
  const DoubleByteSet* set = DoubleByte(e);
  return set == nullptr ? 1 : CharacterLength(*set, bytes, pos);
}

std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding e, char32_t* unmapped) {
  e = Concrete(e);
  const auto fail = [&](char32_t c) -> std::optional<std::string> {
    if (unmapped != nullptr) *unmapped = c;
    return std::nullopt;
  };
  if (e == TextEncoding::kUtf8) {
    if (!IsUtf8(utf8)) return fail(kReplacement);
    return std::string(utf8);
  }
  const EncodeTable& table = EncodeTableOf(e);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = DecodeUtf8At(utf8, pos);
    if (!c) return fail(kReplacement);
    if (*c < 0x80) {
      out += static_cast<char>(*c);
      continue;
    }
    const std::uint16_t bytes = table.Bytes(*c);
    if (bytes == 0) return fail(*c);
    if (bytes > 0xFF) out += static_cast<char>(bytes >> 8);
    out += static_cast<char>(bytes & 0xFF);
  }
  return out;
}

}  // namespace scrivlet
