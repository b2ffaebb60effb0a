// Fuzzes the settings (profile) file reader: reads every setting the program reads, stores
// them back as a run does, and checks what must hold for any file: a value written reads
// back (line breaks held as blanks), an erased section is gone, and the text a run writes
// reads back to the very same lines and values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/settings/profile_file.h"
#include "core/text/text_lines.h"
#include "fuzz_input_file.h"

namespace {

using scrivlet::ProfileFile;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// Whether `name` reads back as the key it was written as. A name holding "=", or starting
// with ";" or "[", makes a line of another kind, as it does in any profile file.
bool WritableKey(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  return first != std::string_view::npos && name.find('=') == std::string_view::npos &&
         name[first] != ';' && name[first] != '[' && name.find_first_of("\r\n") == name.npos;
}

struct Setting {
  const char* section;
  const char* key;
};
constexpr Setting kSettings[] = {
    {"File Locations", "Input"},   {"File Locations", "Output"},
    {"Page Settings", "Title"},    {"Page Settings", "SpaceMode"},
    {"Page Settings", "Advanced"}, {"Page Settings", "ExcludePrivate"},
    {"Memo PLUS", "DoDrawings"},   {"Memo PLUS", "Prefix"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = scrivlet::fuzzing::WriteInput(data, size);
  ProfileFile ini(path);
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Everything the program reads; the lines of the file itself stand for category names.
  for (const Setting& s : kSettings) {
    ini.ReadString(s.section, s.key, "");
    ini.ReadInteger(s.section, s.key, 1);
    ini.ReadBool(s.section, s.key, false);
  }
  std::vector<std::string> categories = scrivlet::SplitLines(text);
  if (categories.size() > 16) categories.resize(16);
  for (const std::string& name : categories) ini.ReadBool("Categories", name, false);

  // Stored back as a run stores it, each value read again at once.
  const std::string value = text.substr(0, 64);
  for (const Setting& s : kSettings) {
    ini.WriteString(s.section, s.key, value);
    Check(ini.ReadString(s.section, s.key, "default") == OneLine(value));
  }
  ini.WriteInteger("Page Settings", "SpaceMode", -2147483647 - 1);
  Check(ini.ReadInteger("Page Settings", "SpaceMode", 0) == -2147483647 - 1);
  ini.EraseSection("Categories");
  for (const std::string& name : categories) {
    Check(!ini.ReadBool("Categories", name, false));
  }
  for (const std::string& name : categories) {
    if (!WritableKey(name)) continue;
    ini.WriteBool("Categories", name, true);
    Check(ini.ReadBool("Categories", name, false));
  }

  // What Save would write reads back to the same lines.
  const std::string stored = ini.Text();
  ProfileFile again(scrivlet::fuzzing::WriteInput(
      reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()));
  Check(again.Text() == stored);
  for (const Setting& s : kSettings) {
    Check(again.ReadString(s.section, s.key, "d") == ini.ReadString(s.section, s.key, "d"));
  }
  return 0;
}
