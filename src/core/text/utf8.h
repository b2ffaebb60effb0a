// UTF-8 encoding of single characters, shared by the text decoders.
#pragma once

#include <string>

namespace scrivlet {

// Appends the character as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace scrivlet
