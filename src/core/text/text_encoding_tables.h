// The character sets' tables, generated at build time from the locales package's character
// maps (text_encoding_tables.py). Used by the decoder (text_encoding.cpp) and, for Mac
// Roman, by the Mac exports' reader (mac_roman.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace scrivlet::text_tables {

// Bytes 0x80..0xFF of a single-byte set: each byte's character, 0 where the set has none.
// Bytes below 0x80 are ASCII in every set.
extern const char16_t kWindows1250High[128];
extern const char16_t kWindows1251High[128];
extern const char16_t kWindows1253High[128];
extern const char16_t kWindows1254High[128];
extern const char16_t kWindows1255High[128];
extern const char16_t kWindows1257High[128];
extern const char16_t kWindows874High[128];
extern const char16_t kMacRomanHigh[128];

// The first trail byte of every pair table; a byte below it never ends a pair.
inline constexpr unsigned kTrailFirst = 0x40;
inline constexpr unsigned kTrailCount = 0x100 - kTrailFirst;

// A set of one- and two-byte characters; bytes below 0x80 are ASCII.
struct DoubleByteSet {
  const char16_t* Single;  // [byte - 0x80]: the character of a byte alone, 0 for none
  const char16_t* Pairs;   // [(lead - 0x80) * kTrailCount + trail - kTrailFirst], 0 for none
  // Sequences (lead << 8 | trail, or a single byte) whose character another sequence also
  // has: read, but never written by EncodeText. Sorted.
  const std::uint16_t* DecodeOnly;
  std::size_t DecodeOnlyCount;
};

extern const DoubleByteSet kShiftJis;  // code page 932
extern const DoubleByteSet kGbk;       // code page 936
extern const DoubleByteSet kBig5;      // code page 950
extern const DoubleByteSet kCp949;     // Unified Hangul, code page 949

}  // namespace scrivlet::text_tables
