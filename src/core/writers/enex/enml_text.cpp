// Memo text as ENML, the XHTML of an Evernote note's content. Most of an export is memo
// text, so this is the export's inner loop, built as the page's memo text conversion is,
// with the same three readings (writers/text_reading.h).
#include "core/writers/enex/enml_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/handheld_text.h"
#include "core/text/utf8.h"
#include "core/writers/common/staged_output.h"
#include "core/writers/common/text_reading.h"

#if defined(SCRIVLET_AVX512_READING)
#include <immintrin.h>
#endif

namespace scrivlet {
namespace {

constexpr std::string_view kNbsp = "&#160;";
// A tab shows as on the page: the tab, then ten fixed blanks.
constexpr std::string_view kTab = "\t&#160;&#160;&#160;&#160;&#160;&#160;&#160;&#160;&#160;&#160;";

// The bytes one mask covers.
constexpr std::size_t kSlice = 64;

// What each byte that needs more than a copy of itself becomes, padded to a whole slice so
// that it is always copied as 64 bytes: fixed-size copies need no branches, and where a
// text has a byte to convert every few words, branches on sizes would be mispredicted.
// Line ends are left to the loop, as what they become depends on the line.
struct EnmlReplacement {
  char Text[kSlice] = {};
  std::size_t Size = 0;
  bool Forbidden = false;  // a character XML has no place for, counted when replaced
};

class EnmlReplacements {
 public:
  EnmlReplacements() {
    for (std::size_t b = 0; b < of_.size(); ++b) {
      const char32_t c = HandheldCharacter(static_cast<unsigned char>(b));
      std::string text;
      switch (b) {
        case ' ':  // only a fixed blank is ever looked up
          text = kNbsp;
          break;
        case '\t':
          text = kTab;
          break;
        case '&':
          text = "&amp;";
          break;
        case '<':
          text = "&lt;";
          break;
        case '>':
          text = "&gt;";
          break;
        default:
          of_[b].Forbidden = ForbiddenInXml(c);
          AppendUtf8(text, of_[b].Forbidden ? 0xFFFD : c);
      }
      std::memcpy(of_[b].Text, text.data(), text.size());
      of_[b].Size = text.size();
    }
  }
  const EnmlReplacement& operator[](unsigned char b) const { return of_[b]; }

 private:
  std::array<EnmlReplacement, 256> of_;
};

constexpr EnmlReplacement MakeLineEnd(std::string_view text) {
  EnmlReplacement line_end;
  for (std::size_t i = 0; i < text.size(); ++i) line_end.Text[i] = text[i];
  line_end.Size = text.size();
  return line_end;
}
constexpr EnmlReplacement kLineEnd = MakeLineEnd("</div>\n<div>");
constexpr EnmlReplacement kEmptyLineEnd = MakeLineEnd("<br/></div>\n<div>");

// The most a slice can become, every byte a tab, and the room a copy may run past that.
constexpr std::size_t kWorstSlice = kSlice * kTab.size() + kSlice;

// Bit k is set when byte k of the 64 at `block` needs more than a copy of itself: control
// characters, line ends and tabs, markup characters, bytes above 0x7F (their UTF-8 takes
// more), and a blank after a blank or at a line's start (a fixed blank, as one there would
// vanish). `before` is the byte before the block; a line end at the text's start.
//
// Each reading has that mask (Specials) and a copy of 64 bytes (Copy).
struct PortableReading {
  static std::uint64_t Specials(const unsigned char* block, unsigned char before) {
    std::uint64_t specials = 0;
    for (std::size_t k = 0; k < kSlice; ++k) {
      const unsigned char c = block[k];
      const unsigned char prev = k == 0 ? before : block[k - 1];
      const bool after_blank = prev == ' ' || prev == '\r' || prev == '\n';
      const bool special = (c < 0x21 && !(c == ' ' && !after_blank)) || c >= 0x80 || c == '&' ||
                           c == '<' || c == '>';
      specials |= std::uint64_t{special} << k;
    }
    return specials;
  }
  static void Copy(char* to, const void* from) { std::memcpy(to, from, kSlice); }
};

#if defined(__SSE2__)
struct Sse2Reading {
  static std::uint64_t Specials(const unsigned char* block, unsigned char before) {
    const __m128i space = _mm_set1_epi8(' ');
    std::uint64_t specials = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
      const __m128i prev =
          k == 0 ? _mm_or_si128(_mm_slli_si128(now, 1), _mm_cvtsi32_si128(before))
                 : _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k - 1));
      // Signed: bytes from 0x80 are negative, so below 0x21 as well.
      const __m128i low = _mm_cmplt_epi8(now, _mm_set1_epi8(0x21));
      const __m128i after_blank = _mm_or_si128(
          _mm_cmpeq_epi8(prev, space), _mm_or_si128(_mm_cmpeq_epi8(prev, _mm_set1_epi8('\r')),
                                                    _mm_cmpeq_epi8(prev, _mm_set1_epi8('\n'))));
      const __m128i plain_space = _mm_andnot_si128(after_blank, _mm_cmpeq_epi8(now, space));
      const __m128i markup = _mm_or_si128(_mm_cmpeq_epi8(now, _mm_set1_epi8('&')),
                                          _mm_or_si128(_mm_cmpeq_epi8(now, _mm_set1_epi8('<')),
                                                       _mm_cmpeq_epi8(now, _mm_set1_epi8('>'))));
      const __m128i special = _mm_or_si128(_mm_andnot_si128(plain_space, low), markup);
      specials |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(special))} << (16 * k);
    }
    return specials;
  }
  static void Copy(char* to, const void* from) { std::memcpy(to, from, kSlice); }
};
#endif

#if defined(SCRIVLET_AVX512_READING)
struct Avx512Reading {
  // The whole slice in one register; each comparison gives its 64-bit mask at once, and the
  // bytes after a blank are that mask shifted by one.
  SCRIVLET_AVX512_TARGET static std::uint64_t Specials(const unsigned char* block,
                                                       unsigned char before) {
    const __m512i now = _mm512_loadu_si512(block);
    // Signed: bytes from 0x80 are negative, so below 0x21 as well.
    const std::uint64_t low = _mm512_cmplt_epi8_mask(now, _mm512_set1_epi8(0x21));
    const std::uint64_t space = _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8(' '));
    const std::uint64_t blanks = space | _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8('\r')) |
                                 _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8('\n'));
    const std::uint64_t before_blank = before == ' ' || before == '\r' || before == '\n';
    const std::uint64_t plain_space = space & ~((blanks << 1) | before_blank);
    const std::uint64_t markup = _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8('&')) |
                                 _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8('<')) |
                                 _mm512_cmpeq_epi8_mask(now, _mm512_set1_epi8('>'));
    return (low & ~plain_space) | markup;
  }
  SCRIVLET_AVX512_TARGET static void Copy(char* to, const void* from) {
    _mm512_storeu_si512(to, _mm512_loadu_si512(from));
  }
};
#endif

// The conversion's loop, by `Reading`: a mask marks the bytes of each 64 that need more
// than a copy, and the runs between them are copied whole. Inlined into each reading's own
// function, so that the AVX-512 one is compiled for AVX-512 as a whole and no other code is.
template <class Reading>
[[gnu::always_inline]] inline void AppendEnml(std::string& out, std::string_view text,
                                              std::size_t& replaced) {
  static const EnmlReplacements replacements;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  out += "<div>";
  std::size_t line_begin = 0;  // where the current line starts in the text
  StagedOutput<4 * kWorstSlice> staged(out);
  // The text's last bytes, padded with plain ones, for the slices whose copies would read
  // past its end.
  unsigned char padded[2 * kSlice];
  for (std::size_t base = 0; base < text.size(); base += kSlice) {
    const std::size_t left = text.size() - base;
    const std::size_t length = std::min(kSlice, left);
    // A copy reads 64 bytes from as far as the slice's last byte, so the text is read in
    // place while two slices are left.
    const unsigned char* slice = bytes + base;
    if (left < 2 * kSlice) {
      std::memset(padded, 'a', sizeof padded);
      std::memcpy(padded, slice, left);
      slice = padded;
    }
    std::uint64_t specials = Reading::Specials(slice, base == 0 ? '\n' : bytes[base - 1]);
    if (length < kSlice) specials &= (std::uint64_t{1} << length) - 1;
    char* to = staged.Room(kWorstSlice);
    std::size_t run_start = 0;
    while (specials != 0) {
      const auto k = static_cast<std::size_t>(std::countr_zero(specials));
      specials &= specials - 1;
      Reading::Copy(to, slice + run_start);
      to += k - run_start;
      run_start = k + 1;
      const unsigned char b = slice[k];
      if (b == '\r' || b == '\n') {
        const std::size_t at = base + k;
        // The LF of a CR LF: the CR ended the line.
        if (b == '\r' || at == 0 || bytes[at - 1] != '\r') {
          const EnmlReplacement& line_end = at == line_begin ? kEmptyLineEnd : kLineEnd;
          Reading::Copy(to, line_end.Text);
          to += line_end.Size;
        }
        line_begin = at + 1;
        continue;
      }
      const EnmlReplacement& with = replacements[b];
      Reading::Copy(to, with.Text);
      to += with.Size;
      replaced += with.Forbidden;
    }
    Reading::Copy(to, slice + run_start);
    staged.Advance(to + (length - run_start));
  }
  staged.Drain();
  out += line_begin == text.size() ? "<br/></div>" : "</div>";
}

void AppendPortably(std::string& out, std::string_view text, std::size_t& replaced) {
  AppendEnml<PortableReading>(out, text, replaced);
}

#if defined(__SSE2__)
void AppendBySse2(std::string& out, std::string_view text, std::size_t& replaced) {
  AppendEnml<Sse2Reading>(out, text, replaced);
}
#endif

#if defined(SCRIVLET_AVX512_READING)
SCRIVLET_AVX512_TARGET void AppendByAvx512(std::string& out, std::string_view text,
                                           std::size_t& replaced) {
  AppendEnml<Avx512Reading>(out, text, replaced);
}
#endif

}  // namespace

void AppendEnmlText(std::string& out, std::string_view text, std::size_t& replaced) {
  AppendEnmlTextBy(FastestTextReading(), out, text, replaced);
}

void AppendEnmlTextBy(TextReading reading, std::string& out, std::string_view text,
                      std::size_t& replaced) {
  switch (reading) {
#if defined(SCRIVLET_AVX512_READING)
    case TextReading::kAvx512:
      return AppendByAvx512(out, text, replaced);
#endif
#if defined(__SSE2__)
    case TextReading::kSse2:
      return AppendBySse2(out, text, replaced);
#endif
    default:
      return AppendPortably(out, text, replaced);
  }
}

}  // namespace scrivlet
