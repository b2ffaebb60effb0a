// What a fuzz target checks of the memos it loaded: both readings of the memo text
// conversions give the same bytes; the ENEX file must be well-formed XML (checked here,
// without an XML library in the fuzz build) and its notes' ENML too; the Markdown folder,
// written into a temporary folder, must keep every file inside it; the memo database must
// read back, each record within the handheld's 4,096 bytes.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/text/handheld_text.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/text_reading.h"
#include "core/writers/enex/enex_notebooks.h"
#include "core/writers/enex/enex_writer.h"
#include "core/writers/enex/enml_text.h"
#include "core/writers/markdown/markdown_names.h"
#include "core/writers/markdown/markdown_text.h"
#include "core/writers/markdown/markdown_writer.h"
#include "core/writers/page/memo_text_html.h"
#include "core/writers/pdb/memo_database_writer.h"
#include "core/writers/pdb/memo_parts.h"
#include "support/string_line_writer.h"

namespace scrivlet::fuzzing {

// The plain reading of every memo text conversion gives what the fastest one gives, for
// every text: the page's HTML in each spacing method, the ENML and the Markdown, counts
// included. Aborts on a finding.
inline void CheckTextReadings(const TPMemoPad& memos) {
  constexpr TextReading kReadings[] = {TextReading::kPlain, kFastestTextReading};
  for (const MemoListItem& item : memos.MemoList()) {
    const std::string_view text = item.Memo.Text;
    for (const SpaceModes mode : {SpaceModes::kNbsp, SpaceModes::kPre, SpaceModes::kNone}) {
      std::string html[2];
      for (int r = 0; r < 2; ++r) AppendConvertedMemoTextBy(kReadings[r], html[r], text, mode);
      if (html[0] != html[1]) std::abort();
    }
    std::string enml[2];
    std::string markdown[2];
    std::size_t replaced[2][2] = {};
    for (int r = 0; r < 2; ++r) {
      AppendEnmlTextBy(kReadings[r], enml[r], text, replaced[0][r]);
      markdown[r] = MarkdownTextBy(kReadings[r], text, replaced[1][r]);
    }
    if (enml[0] != enml[1] || markdown[0] != markdown[1]) std::abort();
    if (replaced[0][0] != replaced[0][1] || replaced[1][0] != replaced[1][1]) std::abort();
  }
}

// A small XML 1.0 well-formedness check for what the ENEX writer can write: the XML
// declaration, DOCTYPEs without an internal subset, elements with double-quoted
// attributes, character data with the five named and numeric references, CDATA sections.
// The text of each CDATA section (the note's ENML, rejoined where "]]>" split it) is
// checked as a document of its own. False at the first fault.
class XmlCheck {
 public:
  static bool Document(std::string_view xml, int depth = 0) {
    if (!Utf8WithoutForbidden(xml)) return false;
    std::vector<std::string_view> open;
    std::string cdata;
    bool had_root = false;
    std::size_t i = 0;
    while (i < xml.size()) {
      if (xml[i] != '<') {
        const std::size_t end = std::min(xml.find('<', i), xml.size());
        const std::string_view text = xml.substr(i, end - i);
        if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
          return false;
        }
        if (!CharacterData(text)) return false;
        i = end;
        continue;
      }
      const std::string_view rest = xml.substr(i);
      if (rest.starts_with("<?")) {
        const std::size_t end = rest.find("?>");
        if (end == std::string_view::npos || i != 0) return false;
        i += end + 2;
      } else if (rest.starts_with("<!DOCTYPE ")) {
        const std::size_t end = rest.find('>');
        if (end == std::string_view::npos || had_root ||
            rest.substr(0, end).find('[') != std::string_view::npos) {
          return false;
        }
        i += end + 1;
      } else if (rest.starts_with("<![CDATA[")) {
        const std::size_t end = rest.find("]]>");
        if (end == std::string_view::npos || open.empty()) return false;
        cdata.append(rest.substr(9, end - 9));
        i += end + 3;
        // A section that follows straight on continues the same text.
        if (!xml.substr(i).starts_with("<![CDATA[")) {
          if (depth == 0 && !Document(cdata, depth + 1)) return false;
          cdata.clear();
        }
      } else if (rest.starts_with("</")) {
        const std::size_t end = rest.find('>');
        if (end == std::string_view::npos || open.empty() ||
            rest.substr(2, end - 2) != open.back()) {
          return false;
        }
        open.pop_back();
        i += end + 1;
      } else {
        const std::size_t end = rest.find('>');
        if (end == std::string_view::npos) return false;
        std::string_view tag = rest.substr(1, end - 1);
        const bool empty = tag.ends_with('/');
        if (empty) tag.remove_suffix(1);
        const std::size_t name_end = std::min(tag.find(' '), tag.size());
        const std::string_view name = tag.substr(0, name_end);
        if (name.empty() || !Attributes(tag.substr(name_end))) return false;
        if (open.empty() && had_root) return false;
        had_root = true;
        if (!empty) open.push_back(name);
        i += end + 1;
      }
    }
    return had_root && open.empty();
  }

 private:
  static bool Utf8WithoutForbidden(std::string_view text) {
    for (const char c : text) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
    }
    return IsUtf8(text);
  }

  static bool Reference(std::string_view text, std::size_t& i) {
    const std::size_t end = text.find(';', i);
    if (end == std::string_view::npos) return false;
    const std::string_view name = text.substr(i + 1, end - i - 1);
    bool known = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
    if (name.size() > 1 && name[0] == '#') {
      known = name.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
    }
    i = end;
    return known;
  }

  static bool CharacterData(std::string_view text) {
    if (text.find("]]>") != std::string_view::npos) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '&' && !Reference(text, i)) return false;
    }
    return true;
  }

  // ` name="value"` pairs.
  static bool Attributes(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] != ' ') return false;
      const std::size_t equals = text.find("=\"", i);
      if (equals == std::string_view::npos || equals == i + 1) return false;
      const std::size_t close = text.find('"', equals + 2);
      if (close == std::string_view::npos) return false;
      const std::string_view value = text.substr(equals + 2, close - equals - 2);
      if (value.find('<') != std::string_view::npos || !CharacterData(value)) return false;
      i = close + 1;
    }
    return true;
  }
};

// A folder of this process's own for the Markdown exports, emptied for each input.
inline const std::filesystem::path& ExportFolder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("scrivlet-fuzz-export-" + std::to_string(getpid()));
  return folder;
}

// Writes both exports of the loaded memos with these settings; aborts on a finding.
// The memo database of the memos: read back by the project's reader, a record for each
// shown memo at least, every record within the handheld's limit and ended by its NUL.
inline void CheckMemoDatabase(const TPMemoPad& memos, const ConversionSettings& settings) {
  const std::string path = "fuzz.pdb";
  MemoDatabaseFile file;
  try {
    file = MakeMemoDatabase({path, memos, settings, {}, 0});
  } catch (const ScrivletError&) {
    return;  // more records than a database holds
  }
  const std::string bytes = file.Bytes();
  TPMemoPad back;
  back.LoadFromBytes(bytes, path);
  if (back.CategoryCount() > 16) std::abort();
  const MemoSelection selection(settings);
  std::size_t shown = 0;
  for (const MemoListItem& item : memos.MemoList()) shown += selection.Shown(item.Memo);
  if (back.MemoList().size() < shown) std::abort();
  const std::size_t count = back.MemoList().size();
  const auto offset = [&](std::size_t i) {
    std::size_t value = 0;
    for (std::size_t b = 0; b < 4; ++b)
      value = value << 8 | static_cast<unsigned char>(bytes[78 + 8 * i + b]);
    return value;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = i + 1 < count ? offset(i + 1) : bytes.size();
    if (end - offset(i) > kHandheldMemoLimit || bytes[end - 1] != '\0') std::abort();
  }
}

inline void CheckExports(const TPMemoPad& memos, const ConversionSettings& settings) {
  CheckMemoDatabase(memos, settings);
  testing::StringLineWriter enex;
  WriteEnex(enex, memos, settings, {}, "20000101T000000Z");
  if (!XmlCheck::Document(enex.Text())) std::abort();

  namespace fs = std::filesystem;
  const fs::path root = ExportFolder();
  std::error_code error;
  fs::remove_all(root, error);
  fs::create_directories(root / "out");
  WriteMarkdownFolder((root / "out" / "Memos.md").string(), memos, settings, {});
  // Everything the run made lies in out/: the index, and the folder of its notes.
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.path().filename() != "out") std::abort();
  }
  for (const auto& entry : fs::directory_iterator(root / "out")) {
    const std::string name = entry.path().filename().string();
    if (name != "Memos.md" && name != "Memos") std::abort();
  }
  for (const auto& entry : fs::recursive_directory_iterator(root / "out" / "Memos")) {
    if (entry.is_symlink()) std::abort();
    const fs::path relative = fs::relative(entry.path(), root / "out" / "Memos");
    if (std::distance(relative.begin(), relative.end()) > 2) std::abort();
    if (relative.filename().string().size() > 4 * kMostFileNameCharacters) std::abort();
  }

  // The notebooks: files directly in out/Notebooks/, each a whole document, the notes of
  // all of them those of the single file.
  const ExportCounts notebooks = WriteEnexNotebooks((root / "out" / "Notebooks.enex").string(),
                                                    memos, settings, {}, "20000101T000000Z");
  std::size_t notes = 0;
  for (const auto& entry : fs::directory_iterator(root / "out" / "Notebooks")) {
    if (!entry.is_regular_file() || entry.is_symlink()) std::abort();
    if (entry.path().filename() == kNotebookManifestName) continue;
    if (entry.path().extension() != ".enex") std::abort();
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!XmlCheck::Document(text)) std::abort();
    for (std::size_t at = text.find("<note>"); at != std::string::npos;
         at = text.find("<note>", at + 1)) {
      ++notes;
    }
  }
  if (notes != notebooks.Notes) std::abort();
  std::size_t single = 0;
  for (std::size_t at = enex.Text().find("<note>"); at != std::string::npos;
       at = enex.Text().find("<note>", at + 1)) {
    ++single;
  }
  if (notes != single) std::abort();
  fs::remove_all(root, error);
}

}  // namespace scrivlet::fuzzing
