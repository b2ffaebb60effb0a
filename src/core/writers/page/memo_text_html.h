// A memo's text as HTML that keeps its runs of spaces, tabs and line breaks.
#pragma once

#include <string>
#include <string_view>

#include "core/settings/conversion_settings.h"
#include "core/writers/common/text_reading.h"

namespace scrivlet {

// Appends a memo's text as HTML that keeps its runs of spaces, tabs and line breaks by the
// given spacing method (the page writer reuses one buffer for every memo). Nothing is
// escaped: the text's own "<" and "&" go through unchanged.
void AppendConvertedMemoText(std::string& out, std::string_view text, SpaceModes spacing);
// The same by the given reading.
void AppendConvertedMemoTextBy(TextReading reading, std::string& out, std::string_view text,
                               SpaceModes spacing);

}  // namespace scrivlet
