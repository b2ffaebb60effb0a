// Windows only: the program's strings against the UTF-16 of Windows' "W" functions. Paths
// travel through the program as UTF-8; each call into Windows widens them once here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scrivlet {

// UTF-16 for a path: UTF-8, or, for bytes that are not well-formed UTF-8, the ANSI code
// page, so that a name in the older form (a template setting, a prefix typed as
// Windows-1252) still names the file it named before.
std::wstring WidePath(std::string_view path);

// UTF-16 for text in the given code page (CP_UTF8, CP_ACP, 1252...); a byte with no
// character becomes U+FFFD.
std::wstring WideFrom(std::string_view text, unsigned code_page);

// UTF-8 for UTF-16 (an unpaired surrogate becomes U+FFFD).
std::string Utf8FromWide(std::wstring_view wide);

// The ANSI code page's bytes for UTF-16; nullopt when a character has no byte of its own
// there (no best-fit stand-ins such as "a" for "α").
std::optional<std::string> AnsiFromWide(std::wstring_view wide);

// Text for the console's or the ANSI code page's readers: the bytes for `code_page`, a
// character it lacks as its default character ("?").
std::string CodePageFromWide(std::wstring_view wide, unsigned code_page);

// The form of a path that the W file functions take. A path whose full form is as long as
// Windows' classic limit or longer (folders stop 12 characters short of MAX_PATH) is given
// as "\\?\" and its full path, "\\?\UNC\server\share\..." for a share; the full path
// comes first, since "\\?\" turns Windows' own clean-up of "..", "." and "/" off.
std::wstring FileApiPath(const std::string& path);

// True when Windows refused `path` with `error` because the path or one of its names is too
// long even for the "\\?\" form: ERROR_FILENAME_EXCED_RANGE, or a "not found" or "invalid
// name" for a path with a name past 255 characters or past 32,767 in all.
bool TooLongForWindows(unsigned long error, std::string_view path);

}  // namespace scrivlet
