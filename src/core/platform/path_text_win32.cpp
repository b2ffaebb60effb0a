// Windows paths in the ANSI code page, converted through UTF-16.
#include "core/platform/path_text.h"

#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

std::wstring Wide(std::string_view text, UINT code_page) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        size);
  }
  return wide;
}

// `used_default`, when given, tells whether a character had no byte in the code page.
std::string Narrow(std::wstring_view wide, UINT code_page, BOOL* used_default) {
  if (wide.empty()) return {};
  // UTF-8 (also as the ANSI code page, where Windows is set so) holds every character and
  // takes neither flag nor default.
  if (code_page == CP_ACP && GetACP() == CP_UTF8) code_page = CP_UTF8;
  if (code_page == CP_UTF8) used_default = nullptr;
  const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int size = WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, used_default);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), out.data(),
                        size, nullptr, used_default);
  }
  return out;
}

}  // namespace

std::string HoldableInPaths(std::string_view utf8) {
  const std::wstring wide = Wide(utf8, CP_UTF8);
  std::wstring held;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // A character beyond U+FFFF is two UTF-16 units, tested together.
    const std::size_t units = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() ? 2 : 1;
    BOOL used_default = FALSE;
    Narrow(std::wstring_view(wide).substr(i, units), CP_ACP, &used_default);
    if (used_default) {
      held += L'_';
    } else {
      held.append(wide, i, units);
    }
    i += units - 1;
  }
  return Narrow(held, CP_UTF8, nullptr);
}

std::string PathFromUtf8(std::string_view utf8) {
  BOOL used_default = FALSE;
  return Narrow(Wide(utf8, CP_UTF8), CP_ACP, &used_default);
}

std::string Utf8FromPath(std::string_view path) {
  return Narrow(Wide(path, CP_ACP), CP_UTF8, nullptr);
}

}  // namespace scrivlet
