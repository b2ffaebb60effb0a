// Safe names, links and text for the Markdown folder.
#include "core/writers/markdown/markdown_names.h"

#include <algorithm>

#include "core/writers/markdown/markdown_text.h"

namespace scrivlet {
std::string PercentEncoded(std::string_view path) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
        b == '.' || b == '_' || b == '~' || b == '/') {
      out += c;
    } else {
      out += '%';
      out += kDigits[b >> 4];
      out += kDigits[b & 0x0F];
    }
  }
  return out;
}

std::string EscapedInline(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (AlwaysEscapedInMarkdown(static_cast<unsigned char>(c))) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace scrivlet
