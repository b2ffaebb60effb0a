// Memo text to HTML. Most of a page is memo text, so this is the conversion's inner loop.
// It looks at the text 64 bytes at a time: one mask marks the bytes that become more than
// themselves (with SSE2 wherever the compiler targets it, which every x86-64 build does),
// and the runs between them are copied whole, through a small local block in front of
// `out` (writers/staged_output.h).
#include "core/writers/memo_text_html.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/settings/conversion_settings.h"
#include "core/writers/staged_output.h"

namespace scrivlet {
namespace {

// The bytes one mask covers.
constexpr std::size_t kSlice = 64;

// What the bytes that need more than themselves become, each padded to a whole slice so
// that it is always copied as 64 bytes: fixed-size copies need no branches, and where a
// text has a byte to convert every few words, branches on sizes would be mispredicted.
struct Replacement {
  char Text[kSlice] = {};
  std::size_t Size = 0;
};

constexpr Replacement MakeReplacement(std::string_view text) {
  Replacement replacement;
  for (std::size_t i = 0; i < text.size(); ++i) replacement.Text[i] = text[i];
  replacement.Size = text.size();
  return replacement;
}

constexpr Replacement kReplacements[] = {
    MakeReplacement("\r<BR>"),
    MakeReplacement("\t&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"),
    MakeReplacement("&nbsp;"),
};

// Which replacement a byte takes when it needs one: CR the first, tab the second, space
// the third.
constexpr std::array<std::uint8_t, 256> ReplacementIndexes() {
  std::array<std::uint8_t, 256> indexes{};
  indexes['\t'] = 1;
  indexes[' '] = 2;
  return indexes;
}
constexpr std::array<std::uint8_t, 256> kReplacementOf = ReplacementIndexes();

// The most a slice can become, every byte a tab, and the room a copy may run past that.
constexpr std::size_t kWorstSlice = kSlice * kReplacements[1].Size + kSlice;

// Bit k is set when byte k of the 64 at `block` becomes more than itself. `before` is the
// byte before the block; 0 at the text's start, where a space stays a space.
// With "&nbsp;" spacing: CR, tab, and a space after a space, CR or LF. Otherwise: CR.
// The test looks at the text, not at what was written, so a run of spaces keeps its
// first space only after other text.
//
// Every build has the portable reading; builds for processors with SSE2 (every x86-64 one)
// also the vector one, which they use.
std::uint64_t PortableHits(const unsigned char* block, unsigned char before, bool nbsp) {
  std::uint64_t hits = 0;
  for (std::size_t k = 0; k < kSlice; ++k) {
    const unsigned char c = block[k];
    const unsigned char prev = k == 0 ? before : block[k - 1];
    const bool after_break = prev == ' ' || prev == '\r' || prev == '\n';
    const bool hit = c == '\r' || (nbsp && (c == '\t' || (c == ' ' && after_break)));
    hits |= std::uint64_t{hit} << k;
  }
  return hits;
}

#if defined(__SSE2__)
std::uint64_t Sse2Hits(const unsigned char* block, unsigned char before, bool nbsp) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i space = _mm_set1_epi8(' ');
  std::uint64_t hits = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    __m128i hit = _mm_cmpeq_epi8(now, cr);
    if (nbsp) {
      // The bytes one before: for the first sixteen, shifted in with `before` at the front.
      const __m128i prev =
          k == 0 ? _mm_or_si128(_mm_slli_si128(now, 1), _mm_cvtsi32_si128(before))
                 : _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k - 1));
      const __m128i after_break =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(prev, space), _mm_cmpeq_epi8(prev, cr)),
                       _mm_cmpeq_epi8(prev, lf));
      hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(now, tab),
                                           _mm_and_si128(_mm_cmpeq_epi8(now, space), after_break)));
    }
    hits |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hit))} << (16 * k);
  }
  return hits;
}
#endif

void CopySlice(char* to, const void* from) { std::memcpy(to, from, kSlice); }

using HitsFunction = std::uint64_t (*)(const unsigned char*, unsigned char, bool);

template <HitsFunction hits_of>
void AppendConverted(std::string& out, std::string_view text, SpaceModes spacing) {
  if (spacing == SpaceModes::kPre) {
    out.append(text);
    return;
  }
  const bool nbsp = spacing == SpaceModes::kNbsp;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  StagedOutput<4 * kWorstSlice> staged(out);
  // The slice at hand, then room for the copies that run past its end.
  unsigned char slice[2 * kSlice] = {};
  for (std::size_t i = 0; i < text.size(); i += kSlice) {
    const std::size_t length = std::min(kSlice, text.size() - i);
    // The last few bytes are padded with NULs, which never need more than themselves.
    if (length < kSlice) std::memset(slice, 0, kSlice);
    std::memcpy(slice, bytes + i, length);
    std::uint64_t hits = hits_of(slice, i == 0 ? 0 : bytes[i - 1], nbsp);
    char* to = staged.Room(kWorstSlice);
    std::size_t run_start = 0;
    while (hits != 0) {
      const auto k = static_cast<std::size_t>(std::countr_zero(hits));
      hits &= hits - 1;
      CopySlice(to, slice + run_start);
      to += k - run_start;
      const Replacement& with = kReplacements[kReplacementOf[slice[k]]];
      CopySlice(to, with.Text);
      to += with.Size;
      run_start = k + 1;
    }
    CopySlice(to, slice + run_start);
    staged.Advance(to + (length - run_start));
  }
  staged.Drain();
}

}  // namespace

std::string ConvertMemoText(std::string_view text, SpaceModes spacing) {
  std::string out;
  AppendConvertedMemoText(out, text, spacing);
  return out;
}

void AppendConvertedMemoText(std::string& out, std::string_view text, SpaceModes spacing) {
#if defined(__SSE2__)
  AppendConverted<Sse2Hits>(out, text, spacing);
#else
  AppendConverted<PortableHits>(out, text, spacing);
#endif
}

void AppendConvertedMemoTextPortably(std::string& out, std::string_view text, SpaceModes spacing) {
  AppendConverted<PortableHits>(out, text, spacing);
}

}  // namespace scrivlet
