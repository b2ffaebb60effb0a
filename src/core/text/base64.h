// Base64 (RFC 4648, with padding, no line breaks), as ENEX files carry their images.
#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

void AppendBase64(std::string& out, std::string_view bytes);

}  // namespace scrivlet
