// A memo's text as Markdown that a CommonMark renderer shows as the memo was written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/writers/common/text_reading.h"

namespace scrivlet {

// Characters escaped wherever they stand: each can start inline syntax (emphasis, code,
// links, raw HTML, entities, strike-through, tables, math, tags in some apps).
constexpr bool AlwaysEscapedInMarkdown(unsigned char c) {
  switch (c) {
    case '\\':
    case '`':
    case '*':
    case '_':
    case '[':
    case ']':
    case '<':
    case '>':
    case '&':
    case '#':
    case '~':
    case '|':
    case '$':
      return true;
    default:
      return false;
  }
}

// A memo's text (the handheld's bytes) as Markdown: each line break a hard break, the
// characters that would start Markdown syntax escaped, blank runs and tabs kept with fixed
// blanks (U+00A0) as the page keeps them, an empty line a line of one fixed blank; trailing
// empty lines dropped. Characters XML forbids become U+FFFD, counted in `replaced`.
// `utf8`: the text is UTF-8 already (its bytes from 0x80 are copied as they are).
std::string MarkdownText(std::string_view text, std::size_t& replaced, bool utf8 = false);
// The same by the given reading.
std::string MarkdownTextBy(TextReading reading, std::string_view text, std::size_t& replaced,
                           bool utf8 = false);

}  // namespace scrivlet
