// A profile (INI) file with the Windows profile semantics the settings file relies on.
//
// Why our own class: Qt's QSettings on Linux is case-sensitive, re-sorts sections and keys,
// drops comments and escapes values; SimpleIni reformats the file and merges duplicate keys.
// This class keeps the file's lines verbatim and in order, looks sections and keys up
// without regard to letter case, and rewrites only the lines a write touches, so whatever
// else the file holds (unknown sections and keys, comments, blank lines) survives.
//
// Rules:
//   [Section]        a line whose trimmed text starts with "[" and ends with "]"
//   key=value        the key is the trimmed text before the first "="; the value is the
//                    rest of the line exactly as written (an empty value reads as empty)
//   ;comment         a line starting with ";" is never a key
// A missing file, section or key reads as the default. Of duplicates the first counts.
// Writing replaces a value where it stands; a new key goes after the last line of its
// section, a new section at the end of the file. Files are read with LF or CR LF line
// ends and written with CR LF. CR and LF can't be held inside a name or value: they are
// stored (and looked up) as blanks, so no text can add lines or sections of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

class ProfileFile {
 public:
  // Reads the file when it exists; a missing file is an empty profile. Raises
  // "Cannot open file <path>" when the file exists but can't be read. While `path` doesn't
  // exist, a non-empty `fallback` that does is read instead; Save still writes `path`.
  explicit ProfileFile(std::string path, const std::string& fallback = {});

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // Decimal, or hexadecimal after "0x"/"0X", optionally signed; anything else (an empty
  // value, trailing text, a number beyond 32 bits) reads as the default.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t default_value) const;
  // An integer read with the default 0 or 1; true for any value other than 0.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;
  // True when the section holds the key, with whatever value.
  bool HasKey(std::string_view section, std::string_view key) const {
    return Lookup(section, key).has_value();
  }

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // Removes every section of that name with all its lines.
  void EraseSection(std::string_view section);

  // Writes the profile back, replacing the file atomically and creating its folder when
  // missing; raises "Cannot create file <path>".
  void Save() const;

  // The file's text as Save would write it.
  std::string Text() const;
  const std::string& Path() const { return path_; }

 private:
  struct SectionSpan {
    std::size_t Header;  // line index of "[Section]"
    std::size_t End;     // one past the section's last line
  };
  std::optional<SectionSpan> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const SectionSpan& span, std::string_view key) const;
  std::optional<std::string> Lookup(std::string_view section, std::string_view key) const;

  std::string path_;
  std::vector<std::string> lines_;
};

// True when both texts name the same section or key: blanks around them left out, CR and LF
// taken as blanks, the letters a to z in either case.
bool SameProfileName(std::string_view a, std::string_view b);

// Parses a profile integer as ReadInteger does; nullopt when it is not a number.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

}  // namespace scrivlet
