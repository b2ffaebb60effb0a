// The one memo text converter. Each output's conversion (the page's spacing methods, ENML,
// Markdown) is a MemoTextTable, which says what each byte becomes, and AppendMemoText runs
// it: the spacing rule (a blank after a blank becomes the output's fixed blank, so that runs
// of blanks keep their width) and the lines are kept here, once. Most of every output is
// memo text, so this is each writer's inner loop: read by SSE2 (writers/common/text_reading.h),
// each 64 bytes get a mask of those that need more than themselves, and the runs between
// them are copied whole, through a small local block in front of the output string
// (writers/common/staged_output.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/handheld_text.h"
#include "core/writers/common/staged_output.h"
#include "core/writers/common/text_reading.h"

namespace scrivlet {

// What a byte of memo text becomes.
enum class ByteKind : std::uint8_t {
  kPlain,     // itself
  kReplaced,  // its piece
  kHandheld,  // its character as XML text holds it (text/handheld_text.h), counted when
              // replaced
  kBlank,     // a space: the fixed blank after a blank (a space, CR or LF, or the text's
              // start where the table says so), else itself
  kLineEnd,   // CR or LF where the output has lines: ends one; a CR LF ends one line
  kMarker,    // its piece where the table's IsMarker says so of the line before it, else
              // itself
};

// The most bytes one byte of text becomes: a tab and its ten fixed blanks as entities.
inline constexpr std::size_t kMostPerByte = 64;

// Text that stands for one byte, padded so that it is always copied as kMostPerByte bytes:
// fixed-size copies need no branches, and where a text has a byte to convert every few
// words, branches on sizes would be mispredicted.
struct MemoTextPiece {
  char Text[kMostPerByte] = {};
  std::uint8_t Size = 0;

  constexpr MemoTextPiece() = default;
  constexpr explicit MemoTextPiece(std::string_view text) { Append(text); }
  constexpr void Append(std::string_view text) {
    if (Size + text.size() > kMostPerByte) throw std::length_error("memo text piece too long");
    for (const char c : text) Text[Size++] = c;
  }
};

// What each byte of a memo's text becomes in one output. Made at compile time by the
// calls below, each of which overrides what the ones before it said of its bytes.
struct MemoTextTable {
  std::array<ByteKind, 256> Kinds{};
  std::array<MemoTextPiece, 256> Pieces{};  // for kReplaced and kMarker
  MemoTextPiece FixedBlank;                 // a blank after a blank
  bool StartIsBlank = false;                // whether a space that starts the text is after one
  // With lines: what the text starts with, what ends each line (an empty one), and what
  // ends the text's last line (an empty one).
  std::string_view Open, Close, EmptyClose;
  MemoTextPiece LineEnd, EmptyLineEnd;
  // For kMarker bytes: whether the byte, after `line_before` in its line, takes its piece.
  bool (*IsMarker)(std::string_view line_before, unsigned char byte) = nullptr;

  constexpr void Replace(unsigned char byte, std::string_view text,
                         ByteKind kind = ByteKind::kReplaced) {
    Kinds[byte] = kind;
    Pieces[byte] = MemoTextPiece(text);
  }

  // The handheld's characters as XML text holds them, for every byte that is not printable
  // ASCII (the tab, CR and LF among them, which stay themselves).
  constexpr void DecodeHandheld() {
    for (std::size_t b = 0; b < 256; ++b) {
      if (b < 0x20 || b >= 0x80) Kinds[b] = ByteKind::kHandheld;
    }
  }

  // Text that is UTF-8 already: every byte from 0x80 copied as it is, the controls below
  // 0x20 still the handheld's characters.
  constexpr void PassUtf8() {
    for (std::size_t b = 0x80; b < 256; ++b) {
      if (Kinds[b] == ByteKind::kHandheld) Kinds[b] = ByteKind::kPlain;
    }
  }

  // Runs of blanks kept as the page keeps them: a space after a blank becomes `fixed_blank`,
  // a tab `tab_start` and ten of them.
  constexpr void KeepBlanks(std::string_view fixed_blank, std::string_view tab_start,
                            bool start_is_blank) {
    Kinds[' '] = ByteKind::kBlank;
    FixedBlank = MemoTextPiece(fixed_blank);
    StartIsBlank = start_is_blank;
    MemoTextPiece tab(tab_start);
    for (int k = 0; k < 10; ++k) tab.Append(fixed_blank);
    Kinds['\t'] = ByteKind::kReplaced;
    Pieces['\t'] = tab;
  }

  // Lines, each ended by a CR, an LF or a CR LF.
  constexpr void KeepLines(std::string_view open, std::string_view line_end,
                           std::string_view empty_line_end, std::string_view close,
                           std::string_view empty_close) {
    Kinds['\r'] = Kinds['\n'] = ByteKind::kLineEnd;
    Open = open;
    LineEnd = MemoTextPiece(line_end);
    EmptyLineEnd = MemoTextPiece(empty_line_end);
    Close = close;
    EmptyClose = empty_close;
  }
};

namespace memo_text {

// The bytes one mask covers.
inline constexpr std::size_t kSlice = 64;
// The most a slice can become, every byte the longest piece, and the room a copy may run
// past that.
inline constexpr std::size_t kWorstSlice = kSlice * kMostPerByte + kSlice;

constexpr bool IsBlank(unsigned char b) { return b == ' ' || b == '\r' || b == '\n'; }

// The bytes of a table that always need more than a copy of themselves, as SSE2 can find
// them: every byte below Below, every byte from 0x80 when High, and those in List. A
// space after a blank also does where AfterBlank.
struct MarkedBytes {
  unsigned Below = 0;
  bool High = false;
  std::array<unsigned char, 32> List{};
  std::size_t Count = 0;
  bool AfterBlank = false;

  constexpr bool None() const { return Below == 0 && !High && Count == 0 && !AfterBlank; }
};

constexpr MarkedBytes MarkedBytesOf(const MemoTextTable& table) {
  const auto marked = [&table](unsigned b) {
    return table.Kinds[b] != ByteKind::kPlain && table.Kinds[b] != ByteKind::kBlank;
  };
  MarkedBytes bytes;
  while (bytes.Below < 0x7F && marked(bytes.Below)) ++bytes.Below;
  bytes.High = true;
  for (unsigned b = 0x80; b < 256; ++b) bytes.High = bytes.High && marked(b);
  for (unsigned b = bytes.Below; b < 256; ++b) {
    if (!marked(b) || (bytes.High && b >= 0x80)) continue;
    if (bytes.Count == bytes.List.size()) throw std::length_error("too many bytes to mark");
    bytes.List[bytes.Count++] = static_cast<unsigned char>(b);
  }
  bytes.AfterBlank = table.Kinds[' '] == ByteKind::kBlank;
  return bytes;
}

constexpr bool HasKind(const MemoTextTable& table, ByteKind kind) {
  return std::find(table.Kinds.begin(), table.Kinds.end(), kind) != table.Kinds.end();
}

// What each marked byte becomes where nothing around it matters: kReplaced its piece,
// kHandheld its character as XML text holds it, kBlank (a space after a blank) the fixed
// blank, kPlain itself. Made at a table's first use, as the handheld's characters are.
struct HitTable {
  explicit HitTable(const MemoTextTable& table);

  // Each a whole cache line, so that a copy of one reads one line.
  alignas(kMostPerByte) char Texts[256][kMostPerByte] = {};
  std::uint8_t Sizes[256] = {};
  std::uint8_t Replaced[256] = {};  // 1 for a character XML forbids
};

template <const MemoTextTable& kTable>
const HitTable& HitTableOf() {
  static const HitTable hits(kTable);
  return hits;
}

// The conversion of one text by `kTable`. Its state is a local of each reading's loop,
// passed by reference only into functions that are always inlined, so that it stays in
// registers: the output is written through a char pointer, which the compiler must take as
// changing anything in memory whose address has escaped.
template <const MemoTextTable& kTable>
struct Conversion {
  static constexpr MarkedBytes kMarked = MarkedBytesOf(kTable);
  // Whether the text has lines (CR and LF end them), and bytes that depend on their line.
  static constexpr bool kLines = HasKind(kTable, ByteKind::kLineEnd);
  static constexpr bool kMarkers = HasKind(kTable, ByteKind::kMarker);
  // What stands before the text, for the spacing rule.
  static constexpr unsigned char kStartByte = kTable.StartIsBlank ? '\n' : 'a';

  // Whether any byte may be counted as replaced.
  static constexpr bool kCounts = HasKind(kTable, ByteKind::kHandheld);

  // What a conversion keeps track of: a local of each reading's loop.
  struct State {
    const HitTable* Hits = &HitTableOf<kTable>();
    std::size_t LineBegin = 0;  // where the current line starts in the text
    std::size_t Replaced = 0;
  };

  static char* Put(char* to, const MemoTextPiece& piece) {
    std::memcpy(to, piece.Text, kMostPerByte);
    return to + piece.Size;
  }

  // A CR or LF that ends a line.
  [[gnu::always_inline]] static char* WriteLineEnd(std::string_view text, std::size_t i, char* to,
                                                   State& state) {
    const bool empty = i == state.LineBegin;
    state.LineBegin = i + 1;
    // The LF of a CR LF: the CR ended the line.
    if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') return to;
    return Put(to, empty ? kTable.EmptyLineEnd : kTable.LineEnd);
  }

  // A byte that takes its piece where the line before it makes it a marker.
  [[gnu::always_inline]] static char* WriteMarker(std::string_view text, std::size_t i, char* to,
                                                  const State& state) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (kTable.IsMarker(text.substr(state.LineBegin, i - state.LineBegin), b)) {
      return Put(to, kTable.Pieces[b]);
    }
    *to = static_cast<char>(b);
    return to + 1;
  }

  // Writes what marked byte `i` becomes at `to` (room for kMostPerByte bytes); where it
  // ends. A space is marked only after a blank.
  [[gnu::always_inline]] static char* WriteMarked(std::string_view text, std::size_t i, char* to,
                                                  State& state) {
    const auto b = static_cast<unsigned char>(text[i]);
    // Only CR and LF end lines (MemoTextTable::KeepLines).
    if constexpr (kLines) {
      if (b == '\r' || b == '\n') return WriteLineEnd(text, i, to, state);
    }
    if constexpr (kMarkers) {
      if (kTable.Kinds[b] == ByteKind::kMarker) return WriteMarker(text, i, to, state);
    }
    std::memcpy(to, state.Hits->Texts[b], kMostPerByte);
    if constexpr (kCounts) state.Replaced += state.Hits->Replaced[b];
    return to + state.Hits->Sizes[b];
  }

  // Every byte looked up: the rule itself, and the reading the 32-bit Windows build uses.
  static State Plainly(std::string& out, std::string_view text) {
    State state;
    StagedOutput<4 * kWorstSlice> staged(out);
    for (std::size_t base = 0; base < text.size(); base += kSlice) {
      char* to = staged.Room(kWorstSlice);
      const std::size_t end = std::min(text.size(), base + kSlice);
      for (std::size_t i = base; i < end; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const ByteKind kind = kTable.Kinds[b];
        const bool after_blank = i == 0 ? kTable.StartIsBlank : IsBlank(text[i - 1]);
        if (kind == ByteKind::kPlain || (kind == ByteKind::kBlank && !after_blank)) {
          *to++ = static_cast<char>(b);
        } else {
          to = WriteMarked(text, i, to, state);
        }
      }
      staged.Advance(to);
    }
    staged.Drain();
    return state;
  }

#if defined(__SSE2__)
  // Only the marked bytes looked up, the runs between them copied whole.
  static State BySse2(std::string& out, std::string_view text) {
    State state;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    StagedOutput<4 * kWorstSlice> staged(out);
    // The text's last bytes, padded, for the slices whose copies would read past its end.
    unsigned char padded[2 * kSlice];
    for (std::size_t base = 0; base < text.size(); base += kSlice) {
      const std::size_t left = text.size() - base;
      const std::size_t length = std::min(kSlice, left);
      // A copy reads 64 bytes from as far as the slice's last byte, so the text is read in
      // place while two slices are left.
      const unsigned char* slice = bytes + base;
      if (left < 2 * kSlice) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, slice, left);
        slice = padded;
      }
      std::uint64_t hits = Hits(slice, base == 0 ? kStartByte : bytes[base - 1]);
      if (length < kSlice) hits &= (std::uint64_t{1} << length) - 1;
      char* to = staged.Room(kWorstSlice);
      std::size_t run_start = 0;
      while (hits != 0) {
        const auto k = static_cast<std::size_t>(std::countr_zero(hits));
        hits &= hits - 1;
        std::memcpy(to, slice + run_start, kSlice);
        to += k - run_start;
        to = WriteMarked(text, base + k, to, state);
        run_start = k + 1;
      }
      std::memcpy(to, slice + run_start, kSlice);
      staged.Advance(to + (length - run_start));
    }
    staged.Drain();
    return state;
  }

  // Bit k is set when byte k of the 64 at `block` is marked; `before` is the byte before
  // the block.
  static std::uint64_t Hits(const unsigned char* block, unsigned char before) {
    std::uint64_t hits = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
      __m128i hit = Marked(now, std::make_index_sequence<kMarked.Count>());
      if constexpr (kMarked.AfterBlank) {
        // The bytes one before: for the first sixteen, shifted in with `before` at the front.
        const __m128i prev =
            k == 0 ? _mm_or_si128(_mm_slli_si128(now, 1), _mm_cvtsi32_si128(before))
                   : _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k - 1));
        const __m128i space = _mm_set1_epi8(' ');
        const __m128i after_blank = _mm_or_si128(
            _mm_cmpeq_epi8(prev, space), _mm_or_si128(_mm_cmpeq_epi8(prev, _mm_set1_epi8('\r')),
                                                      _mm_cmpeq_epi8(prev, _mm_set1_epi8('\n'))));
        hit = _mm_or_si128(hit, _mm_and_si128(_mm_cmpeq_epi8(now, space), after_blank));
      }
      hits |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hit))} << (16 * k);
    }
    return hits;
  }

  template <std::size_t... kIndexes>
  static __m128i Marked(__m128i now, std::index_sequence<kIndexes...>) {
    __m128i hit = _mm_setzero_si128();
    // Signed: bytes from 0x80 are negative, so below `Below` as well.
    if constexpr (kMarked.High) {
      hit = _mm_cmplt_epi8(now, _mm_set1_epi8(static_cast<char>(kMarked.Below)));
    } else if constexpr (kMarked.Below > 0) {
      const __m128i last = _mm_set1_epi8(static_cast<char>(kMarked.Below - 1));
      hit = _mm_cmpeq_epi8(_mm_min_epu8(now, last), now);
    }
    ((hit = _mm_or_si128(
          hit, _mm_cmpeq_epi8(now, _mm_set1_epi8(static_cast<char>(kMarked.List[kIndexes]))))),
     ...);
    return hit;
  }
#endif
};

}  // namespace memo_text

// Appends `text` as `kTable` makes it, by `reading`; the characters XML forbids that it
// replaced are added to `replaced`.
template <const MemoTextTable& kTable>
void AppendMemoText(TextReading reading, std::string& out, std::string_view text,
                    std::size_t& replaced) {
  using Conversion = memo_text::Conversion<kTable>;
  if constexpr (Conversion::kMarked.None()) {
    out.append(text);
  } else {
    out += kTable.Open;
#if defined(__SSE2__)
    const auto state = reading == TextReading::kSse2 ? Conversion::BySse2(out, text)
                                                     : Conversion::Plainly(out, text);
#else
    static_cast<void>(reading);
    const auto state = Conversion::Plainly(out, text);
#endif
    out += state.LineBegin == text.size() ? kTable.EmptyClose : kTable.Close;
    replaced += state.Replaced;
  }
}

}  // namespace scrivlet
