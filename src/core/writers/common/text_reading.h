// The two ways the memo text conversion (writers/common/memo_text.h) can read a text.
#pragma once

namespace scrivlet {

// Byte by byte, which every build has and the 32-bit Windows build (no SSE2 there) uses;
// or, where the build has SSE2 (every x86-64 build), 64 bytes at a time, the runs that need
// no replacement copied whole. Both give the same bytes: tests and fuzzers hold them to it.
enum class TextReading { kPlain, kSse2 };

#if defined(__SSE2__)
inline constexpr TextReading kFastestTextReading = TextReading::kSse2;
#else
inline constexpr TextReading kFastestTextReading = TextReading::kPlain;
#endif

}  // namespace scrivlet
