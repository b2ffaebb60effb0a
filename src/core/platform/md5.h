// The MD5 digest of a block of bytes, as ENEX files name their embedded images.
//
// MD5 here only names a resource inside an export file (Evernote's format calls for it);
// nothing relies on it for security. The digest comes from the platform: libmd on Linux,
// the Windows CNG API on Windows, so the project carries no hashing code of its own and
// the Windows build needs no library beyond the system's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scrivlet {

using Md5Digest = std::array<std::uint8_t, 16>;

// Raises ScrivletError when the platform can't compute it.
Md5Digest Md5Of(std::string_view bytes);

// The digest as 32 lowercase hex digits.
std::string LowercaseHex(const Md5Digest& digest);

}  // namespace scrivlet
