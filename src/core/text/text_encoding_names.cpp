// The sets' labels and aliases, and which of them a user may choose.
#include <array>

#include "core/text/ascii_case.h"
#include "core/text/text_encoding.h"

namespace scrivlet {
namespace {

struct NamedEncoding {
  std::string_view Name;
  TextEncoding Encoding;
};

// The usual labels first (what EncodingName gives), then the aliases other programs and
// the WHATWG encoding labels use for the same tables.
constexpr std::array<NamedEncoding, 45> kNames = {{
    {"auto", TextEncoding::kAuto},
    {"windows-1252", TextEncoding::kWindows1252},
    {"shift_jis", TextEncoding::kShiftJis},
    {"gbk", TextEncoding::kGbk},
    {"big5", TextEncoding::kBig5},
    {"euc-kr", TextEncoding::kEucKr},
    {"windows-1250", TextEncoding::kWindows1250},
    {"windows-1251", TextEncoding::kWindows1251},
    {"windows-1253", TextEncoding::kWindows1253},
    {"windows-1254", TextEncoding::kWindows1254},
    {"windows-1255", TextEncoding::kWindows1255},
    {"windows-1257", TextEncoding::kWindows1257},
    {"windows-874", TextEncoding::kWindows874},
    {"utf-8", TextEncoding::kUtf8},
    {"cp1252", TextEncoding::kWindows1252},
    {"latin1", TextEncoding::kWindows1252},
    {"iso-8859-1", TextEncoding::kWindows1252},
    {"sjis", TextEncoding::kShiftJis},
    {"shift-jis", TextEncoding::kShiftJis},
    {"cp932", TextEncoding::kShiftJis},
    {"windows-31j", TextEncoding::kShiftJis},
    {"ms932", TextEncoding::kShiftJis},
    {"cp936", TextEncoding::kGbk},
    {"gb2312", TextEncoding::kGbk},
    {"windows-936", TextEncoding::kGbk},
    {"cp950", TextEncoding::kBig5},
    {"big-5", TextEncoding::kBig5},
    {"windows-950", TextEncoding::kBig5},
    {"cp949", TextEncoding::kEucKr},
    {"uhc", TextEncoding::kEucKr},
    {"windows-949", TextEncoding::kEucKr},
    {"ks_c_5601-1987", TextEncoding::kEucKr},
    {"cp1250", TextEncoding::kWindows1250},
    {"cp1251", TextEncoding::kWindows1251},
    {"cp1253", TextEncoding::kWindows1253},
    {"cp1254", TextEncoding::kWindows1254},
    {"cp1255", TextEncoding::kWindows1255},
    {"cp1257", TextEncoding::kWindows1257},
    {"cp874", TextEncoding::kWindows874},
    {"tis-620", TextEncoding::kWindows874},
    {"utf8", TextEncoding::kUtf8},
    {"windows1252", TextEncoding::kWindows1252},
    {"windows1251", TextEncoding::kWindows1251},
    {"windows1250", TextEncoding::kWindows1250},
    {"ascii", TextEncoding::kWindows1252},
}};

constexpr std::array<TextEncoding, 13> kChoosable = {
    TextEncoding::kAuto,        TextEncoding::kWindows1252, TextEncoding::kShiftJis,
    TextEncoding::kGbk,         TextEncoding::kBig5,        TextEncoding::kEucKr,
    TextEncoding::kWindows1250, TextEncoding::kWindows1251, TextEncoding::kWindows1253,
    TextEncoding::kWindows1254, TextEncoding::kWindows1255, TextEncoding::kWindows1257,
    TextEncoding::kWindows874,
};

}  // namespace

std::string_view EncodingName(TextEncoding e) {
  for (const NamedEncoding& named : kNames) {
    if (named.Encoding == e) return named.Name;
  }
  return "windows-1252";
}

std::optional<TextEncoding> EncodingFromName(std::string_view name) {
  for (const NamedEncoding& named : kNames) {
    if (EqualsIgnoringAsciiCase(named.Name, name)) return named.Encoding;
  }
  return std::nullopt;
}

std::span<const TextEncoding> ChoosableEncodings() { return kChoosable; }

bool IsSingleByte(TextEncoding e) {
  switch (e) {
    case TextEncoding::kShiftJis:
    case TextEncoding::kGbk:
    case TextEncoding::kBig5:
    case TextEncoding::kEucKr:
    case TextEncoding::kUtf8:
      return false;
    default:
      return true;
  }
}

}  // namespace scrivlet
