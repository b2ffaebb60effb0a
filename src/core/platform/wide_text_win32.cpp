// Windows only: conversions between the program's strings and UTF-16.
#include "core/platform/wide_text.h"

#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

// The longest name (one path component) and path that NTFS and the "\\?\" form take.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kLongestPath = 32767;
// CreateDirectory's limit, MAX_PATH less room for an 8.3 name: the lowest of the limits.
constexpr std::size_t kClassicLimit = MAX_PATH - 12;

bool Converts(std::string_view text, unsigned code_page, DWORD flags) {
  return text.empty() || MultiByteToWideChar(code_page, flags, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0) > 0;
}

std::wstring Widen(std::string_view text, unsigned code_page, DWORD flags) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                        size);
  }
  return wide;
}

std::string Narrow(std::wstring_view wide, unsigned code_page, DWORD flags, BOOL* used_default) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, used_default);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), out.data(),
                        size, nullptr, used_default);
  }
  return out;
}

bool IsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\..." or "\\server\share\..." (and "\\?\..." already).
bool IsAbsolute(std::wstring_view path) {
  if (path.size() >= 3 && path[1] == L':' && IsSlash(path[2])) return true;
  return path.size() >= 2 && IsSlash(path[0]) && IsSlash(path[1]);
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

}  // namespace

std::wstring WidePath(std::string_view path) {
  if (Converts(path, CP_UTF8, MB_ERR_INVALID_CHARS)) return Widen(path, CP_UTF8, 0);
  return Widen(path, CP_ACP, 0);
}

std::wstring WideFrom(std::string_view text, unsigned code_page) {
  return Widen(text, code_page, 0);
}

std::string Utf8FromWide(std::wstring_view wide) { return Narrow(wide, CP_UTF8, 0, nullptr); }

std::optional<std::string> AnsiFromWide(std::wstring_view wide) {
  // A system whose ANSI code page is UTF-8 holds every character, and takes neither the
  // flag nor the default.
  if (GetACP() == CP_UTF8) return Utf8FromWide(wide);
  BOOL used_default = FALSE;
  std::string bytes = Narrow(wide, CP_ACP, WC_NO_BEST_FIT_CHARS, &used_default);
  if (used_default || (bytes.empty() && !wide.empty())) return std::nullopt;
  return bytes;
}

std::string CodePageFromWide(std::wstring_view wide, unsigned code_page) {
  const bool takes_flags = code_page != CP_UTF8 && code_page != CP_UTF7 && code_page < 50000;
  return Narrow(wide, code_page, takes_flags ? WC_NO_BEST_FIT_CHARS : 0, nullptr);
}

std::wstring FileApiPath(const std::string& path) {
  std::wstring wide = WidePath(path);
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  // A relative path is as long as the folder it is taken from makes it.
  if (wide.size() < kClassicLimit && IsAbsolute(wide)) return wide;
  std::wstring full = FullPath(wide);
  if (full.size() < kClassicLimit || !IsAbsolute(full)) return wide;
  if (full.rfind(L"\\\\.\\", 0) == 0) return full;  // a device: no other form
  if (IsSlash(full[0]) && IsSlash(full[1])) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool TooLongForWindows(unsigned long error, std::string_view path) {
  if (error == ERROR_FILENAME_EXCED_RANGE) return true;
  // A name past NTFS's limit can't exist, whatever Windows calls the failure.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
      break;
    default:
      return false;
  }
  const std::wstring wide = WidePath(path);
  if (wide.size() >= kLongestPath) return true;
  std::size_t name_length = 0;
  for (const wchar_t c : wide) {
    name_length = IsSlash(c) ? 0 : name_length + 1;
    if (name_length > kLongestName) return true;
  }
  return false;
}

}  // namespace scrivlet
