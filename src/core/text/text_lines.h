// Line lists: splitting text into lines and joining lines with CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

using LineList = std::vector<std::string>;

// Every CR LF, lone CR and lone LF ends a line; text after the last break is a line of
// its own when it is not empty.
LineList SplitLines(std::string_view text);

// Each line followed by CR LF, the last one included.
std::string JoinLinesCrLf(const LineList& lines);

// The text with every CR LF, lone CR and lone LF made CR LF.
std::string NormalizeLineBreaks(std::string_view text);

}  // namespace scrivlet
