// UTF-8 encoding of single characters, shared by the text decoders.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scrivlet {

// Appends the character as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The character of the UTF-8 sequence at `pos`, advancing past it; nullopt, with `pos`
// unchanged, for a malformed one (bad lead byte, missing continuation, overlong form,
// surrogate, beyond U+10FFFF). `pos` must lie inside the text.
std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t& pos);

// True when the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

}  // namespace scrivlet
