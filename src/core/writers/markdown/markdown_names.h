// File names, links and text for the Markdown folder: safe on Windows and Linux, unique,
// and shown by a CommonMark renderer as the memo was written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/writers/common/safe_file_name.h"
#include "core/writers/common/unique_names.h"

namespace scrivlet {

// A relative link's target: every byte but letters, digits, "-", ".", "_", "~" and "/"
// percent-encoded, so spaces and non-ASCII characters resolve.
std::string PercentEncoded(std::string_view path);

// Text (UTF-8) escaped for a Markdown line where no block may start: a link text, a heading.
std::string EscapedInline(std::string_view text);

}  // namespace scrivlet
