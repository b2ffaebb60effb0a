// The character set of a loaded input's text, decided once per input, and its text decoded
// once for every output that shows it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/readers/pilot_memo_pad.h"
#include "core/text/text_encoding.h"

namespace scrivlet {

// The set an input's text is read in, and what the log says of it.
struct InputTextSet {
  TextEncoding Encoding = TextEncoding::kWindows1252;  // never kAuto
  // "Text: shift_jis (detected: ...)", "Text: windows-1252 (chosen)"; a detection that is
  // unsure says so and names the option that chooses. Empty for the handheld's Western set
  // found as every run read it before there was a choice (or text with nothing beyond ASCII).
  std::string LogLine;
};

// The set the file says its text is in, else `choice`, else (kAuto) the one that
// DetectEncoding tells from every category name and memo text.
InputTextSet DecideTextSet(const TPMemoPad& memos, TextEncoding choice);

// The set a handheld's file written from text in `text` takes: the same set, or for text
// that is Unicode the chosen set (windows-1252 unless one is chosen).
TextEncoding HandheldSetFor(TextEncoding text, TextEncoding choice);

// The memos with their texts, titles and category names in UTF-8 (KnownEncoding kUtf8),
// read in `e`; each title ends at a whole character. The sequences not valid in `e`,
// each made U+FFFD, are added to `replaced`.
TPMemoPad DecodedMemos(const TPMemoPad& memos, TextEncoding e, std::size_t& replaced);

// The category names as UTF-8, read in `e`, for lists a person reads.
std::vector<std::string> ShownCategoryNames(const TPMemoPad& memos, TextEncoding e);

// The log's line for `replaced` sequences not valid in `e`; empty for none.
std::string NotValidLine(std::size_t replaced, TextEncoding e);

}  // namespace scrivlet
