// Memo text to HTML. Most of a page is memo text, so this is the conversion's inner loop.
// It looks at the text 64 bytes at a time: one mask marks the bytes that become more than
// themselves, and the runs between them are copied whole, through a small local block in
// front of `out` (writers/staged_output.h). The mask and the copies are made by one of
// three readings: portable C++, SSE2 (every x86-64 build), or AVX-512 (x86-64 Linux builds,
// where the processor has it), whose single 64-byte copies take a quarter less time on
// text with a byte to convert every few words.
#include "core/writers/page/memo_text_html.h"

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
#include "core/writers/common/staged_output.h"
#include "core/writers/common/text_reading.h"

#if defined(SCRIVLET_AVX512_READING)
#include <immintrin.h>
#endif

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
// Each reading has that mask (Hits) and a copy of 64 bytes (Copy).
struct PortableReading {
  static std::uint64_t Hits(const unsigned char* block, unsigned char before, bool nbsp) {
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
  static void Copy(char* to, const void* from) { std::memcpy(to, from, kSlice); }
};

#if defined(__SSE2__)
struct Sse2Reading {
  static std::uint64_t Hits(const unsigned char* block, unsigned char before, bool nbsp) {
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
        hit =
            _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(now, tab),
                                           _mm_and_si128(_mm_cmpeq_epi8(now, space), after_break)));
      }
      hits |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hit))} << (16 * k);
    }
    return hits;
  }
  static void Copy(char* to, const void* from) { std::memcpy(to, from, kSlice); }
};
#endif

#if defined(SCRIVLET_AVX512_READING)
struct Avx512Reading {
  // The whole slice in one register; each comparison gives its 64-bit mask at once, and the
  // bytes after a break are that mask shifted by one.
  SCRIVLET_AVX512_TARGET static std::uint64_t Hits(const unsigned char* block, unsigned char before,
                                                   bool nbsp) {
    const __m512i now = _mm512_loadu_si512(block);
    std::uint64_t hits = _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8('\r'));
    if (nbsp) {
      const std::uint64_t space = _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8(' '));
      const std::uint64_t breaks =
          space | hits | _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8('\n'));
      const std::uint64_t before_breaks = before == ' ' || before == '\r' || before == '\n';
      hits |= _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8('\t')) |
              (space & ((breaks << 1) | before_breaks));
    }
    return hits;
  }
  SCRIVLET_AVX512_TARGET static void Copy(char* to, const void* from) {
    _mm512_storeu_si512(to, _mm512_loadu_si512(from));
  }
};
#endif

// The conversion's loop, by `Reading`. Inlined into each reading's own function, so that
// the AVX-512 one is compiled for AVX-512 as a whole and no other code is.
template <class Reading>
[[gnu::always_inline]] inline void AppendSlices(std::string& out, std::string_view text,
                                                bool nbsp) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  StagedOutput<4 * kWorstSlice> staged(out);
  // The text's last bytes, padded with NULs (which never need more than themselves), for
  // the slices whose copies would read past its end.
  unsigned char padded[2 * kSlice];
  for (std::size_t i = 0; i < text.size(); i += kSlice) {
    const std::size_t left = text.size() - i;
    const std::size_t length = std::min(kSlice, left);
    // A copy reads 64 bytes from as far as the slice's last byte, so the text is read in
    // place while two slices are left.
    const unsigned char* slice = bytes + i;
    if (left < 2 * kSlice) {
      std::memset(padded, 0, sizeof padded);
      std::memcpy(padded, slice, left);
      slice = padded;
    }
    std::uint64_t hits = Reading::Hits(slice, i == 0 ? 0 : bytes[i - 1], nbsp);
    char* to = staged.Room(kWorstSlice);
    std::size_t run_start = 0;
    while (hits != 0) {
      const auto k = static_cast<std::size_t>(std::countr_zero(hits));
      hits &= hits - 1;
      Reading::Copy(to, slice + run_start);
      to += k - run_start;
      const Replacement& with = kReplacements[kReplacementOf[slice[k]]];
      Reading::Copy(to, with.Text);
      to += with.Size;
      run_start = k + 1;
    }
    Reading::Copy(to, slice + run_start);
    staged.Advance(to + (length - run_start));
  }
  staged.Drain();
}

void AppendPortably(std::string& out, std::string_view text, bool nbsp) {
  AppendSlices<PortableReading>(out, text, nbsp);
}

#if defined(__SSE2__)
void AppendBySse2(std::string& out, std::string_view text, bool nbsp) {
  AppendSlices<Sse2Reading>(out, text, nbsp);
}
#endif

#if defined(SCRIVLET_AVX512_READING)
SCRIVLET_AVX512_TARGET void AppendByAvx512(std::string& out, std::string_view text, bool nbsp) {
  AppendSlices<Avx512Reading>(out, text, nbsp);
}
#endif

}  // namespace

std::string ConvertMemoText(std::string_view text, SpaceModes spacing) {
  std::string out;
  AppendConvertedMemoText(out, text, spacing);
  return out;
}

void AppendConvertedMemoText(std::string& out, std::string_view text, SpaceModes spacing) {
  AppendConvertedMemoTextBy(FastestTextReading(), out, text, spacing);
}

void AppendConvertedMemoTextBy(TextReading reading, std::string& out, std::string_view text,
                               SpaceModes spacing) {
  if (spacing == SpaceModes::kPre) {
    out.append(text);
    return;
  }
  const bool nbsp = spacing == SpaceModes::kNbsp;
  switch (reading) {
#if defined(SCRIVLET_AVX512_READING)
    case TextReading::kAvx512:
      return AppendByAvx512(out, text, nbsp);
#endif
#if defined(__SSE2__)
    case TextReading::kSse2:
      return AppendBySse2(out, text, nbsp);
#endif
    default:
      return AppendPortably(out, text, nbsp);
  }
}

}  // namespace scrivlet
