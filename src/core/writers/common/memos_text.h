// Which form the memos' text reaches the writers in.
#pragma once

#include "core/readers/pilot_memo_pad.h"
#include "core/text/text_encoding.h"

namespace scrivlet {

// True when the memos' texts, titles and category names are UTF-8 (the run decoded them
// from another set, or the file's text is Unicode); false for the handheld's windows-1252
// bytes, which the writers' tables decode as they go.
inline bool TextIsUtf8(const TPMemoPad& memos) {
  return memos.KnownEncoding() == TextEncoding::kUtf8;
}

}  // namespace scrivlet
