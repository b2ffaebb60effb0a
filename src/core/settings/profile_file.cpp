// A profile (INI) file with the Windows profile semantics the settings file relies on.
#include "core/settings/profile_file.h"

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_system.h"
#include "core/platform/file_writer.h"
#include "core/platform/paths.h"
#include "core/text/ascii_case.h"
#include "core/text/text_lines.h"

namespace scrivlet {
namespace {

// Holds a settings file in memory as a list of lines and answers reads and writes by scanning them
// for a section header and then for a key. Reads and writes share the same two searches, so they
// agree on which entry counts: the first match in the first section of that name. Lines that are
// neither headers nor keys, such as comments, keep their place when a key is written. Changes stay
// in memory until Save writes the whole text.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// CR and LF would split a line in two; they are held as blanks.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// The name of a "[Section]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view t = Trim(line);
  // The length test comes first because front() and back() need a non-empty view. "[]" passes and
  // gives an empty name.
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
  return Trim(t.substr(1, t.size() - 2));
}

struct KeyLine {
  std::string_view Key;
  std::string_view Value;
};

// Only the first '=' splits the line, so a value may contain more of them. The key is trimmed but
// the value keeps its blanks: "Prefix = MPD" gives "Prefix" and " MPD". Both views point into the
// caller's line.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(line.substr(0, eq)), line.substr(eq + 1)};
}

}  // namespace

// The whole text must be a number: "12abc" or a value out of range gives nullopt, which
// ReadInteger turns into the caller's default.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  // Catches blank text and a lone sign, which would otherwise pass as 0.
  if (t.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : t) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so the 64-bit value stays far too small to wrap however long the
    // text is.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (base == 10) {
    // Decimal must fit a signed 32-bit number.
    if (value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return std::nullopt;
    // Negating in 64 bits lets 2147483648 become -2147483648, whose positive form doesn't fit 32
    // bits.
    std::int64_t v = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(negative ? -v : v);
  }
  // Hexadecimal takes all 32 bits, as written: 0xFFFFFFFF is -1.
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  // Unsigned subtraction wraps: "-0x1" gives 0xFFFFFFFF, which is -1.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

bool SameProfileName(std::string_view a, std::string_view b) {
  // Line breaks turn into blanks before the trim, so a trailing CR LF doesn't make two names
  // differ. The copies are named because the trimmed views point into them.
  const std::string one_a = OneLine(a);
  const std::string one_b = OneLine(b);
  return EqualsIgnoringAsciiCase(Trim(one_a), Trim(one_b));
}

// The fallback is read only while nothing exists at path_; even an empty file there hides it. With
// neither present the list is empty and every read gives its default.
ProfileFile::ProfileFile(std::string path, const std::string& fallback) : path_(std::move(path)) {
  if (PathExists(path_)) {
    lines_ = SplitLines(ReadFileBytes(path_).View());
  } else if (!fallback.empty() && PathExists(fallback)) {
    lines_ = SplitLines(ReadFileBytes(fallback).View());
  }
}

// The span runs from the header's index to End, which is one past the section's last line: the
// next header or the end of the file.
std::optional<ProfileFile::SectionSpan> ProfileFile::FindSection(std::string_view section) const {
  std::string wanted = OneLine(Trim(section));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::optional<std::string_view> name = SectionName(lines_[i]);
    if (!name || !EqualsIgnoringAsciiCase(*name, wanted)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end])) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileFile::FindKey(const SectionSpan& span,
                                                std::string_view key) const {
  std::string wanted = OneLine(Trim(key));
  for (std::size_t i = span.Header + 1; i < span.End; ++i) {
    std::optional<KeyLine> line = ParseKeyLine(lines_[i]);
    if (line && EqualsIgnoringAsciiCase(line->Key, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileFile::Lookup(std::string_view section,
                                               std::string_view key) const {
  std::optional<SectionSpan> span = FindSection(section);
  if (!span) return std::nullopt;
  std::optional<std::size_t> at = FindKey(*span, key);
  if (!at) return std::nullopt;
  // FindKey returns only lines that parse, so there is a value to take here. It is copied because
  // the view points into lines_.
  return std::string(ParseKeyLine(lines_[*at])->Value);
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view default_value) const {
  std::optional<std::string> value = Lookup(section, key);
  // A key stored with nothing after its '=' gives an empty string, not the default.
  return value ? *value : std::string(default_value);
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t default_value) const {
  std::optional<std::string> value = Lookup(section, key);
  if (!value) return default_value;
  return ParseProfileInteger(*value).value_or(default_value);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key,
                           bool default_value) const {
  // Any non-zero number is true; text that isn't a number gives the default.
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  std::string line = OneLine(Trim(key)) + "=" + OneLine(value);
  std::optional<SectionSpan> span = FindSection(section);
  if (!span) {
    lines_.push_back("[" + OneLine(Trim(section)) + "]");
    lines_.push_back(std::move(line));
    return;
  }
  if (std::optional<std::size_t> at = FindKey(*span, key)) {
    // The whole line is replaced where it stands, so the order of keys is kept.
    lines_[*at] = std::move(line);
    return;
  }
  // After the section's last line that isn't blank, so blank lines keep separating sections.
  std::size_t insert_at = span->End;
  while (insert_at > span->Header + 1 && Trim(lines_[insert_at - 1]).empty()) --insert_at;
  // With a header at 4, End at 8 and blank lines at 6 and 7, insert_at steps back from 8 to 6. It
  // never passes Header + 1, so the key stays below its header.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(line));
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void ProfileFile::EraseSection(std::string_view section) {
  // Loops because a name may head several sections. Each erase shifts the later lines, so the span
  // is searched for anew; comments inside the section go with it.
  while (std::optional<SectionSpan> span = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(span->Header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(span->End));
  }
}

std::string ProfileFile::Text() const { return JoinLinesCrLf(lines_); }

void ProfileFile::Save() const {
  // The folders are made first, as the settings file may be the first thing stored there.
  MakeFolders(FolderPart(path_));
  WriteFileAtomically(path_, Text());
}

}  // namespace scrivlet
