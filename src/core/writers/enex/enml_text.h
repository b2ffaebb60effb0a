// A memo's text as the ENML of an Evernote note.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/writers/common/text_reading.h"

namespace scrivlet {

// Appends the memo's text as ENML: one <div> per line, an empty line <div><br/></div>;
// markup characters escaped so that typed HTML shows as text; blank runs and tabs kept as
// the page keeps them (fixed blanks, &#160;); the handheld's characters as UTF-8, and those
// XML forbids as U+FFFD, each counted in `replaced`. `utf8`: the text is UTF-8 already
// (its bytes from 0x80 are copied as they are).
void AppendEnmlText(std::string& out, std::string_view text, std::size_t& replaced,
                    bool utf8 = false);
// The same by the given reading.
void AppendEnmlTextBy(TextReading reading, std::string& out, std::string_view text,
                      std::size_t& replaced, bool utf8 = false);

}  // namespace scrivlet
