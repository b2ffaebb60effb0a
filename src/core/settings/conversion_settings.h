// Every value a conversion run reads, with its defaults and the built-in template lines.
#pragma once

#include <string>
#include <vector>

#include "core/text/text_encoding.h"
#include "core/text/text_lines.h"

namespace scrivlet {

// One item of the category tick list: the name as listed, and its tick. Shown is the name as
// the list shows it (UTF-8, decoded in the input's set), which the window model fills for
// its views; the runs read Name alone.
struct CategoryTick {
  std::string Name;
  bool Ticked = false;
  std::string Shown = {};
};

// Spacing methods for memo texts, by the numbers the settings file stores.
enum class SpaceModes : int { kNbsp = 1, kPre = 2, kNone = 3 };

struct ConversionSettings {
  std::string InputPath;
  std::string OutputPath;
  std::string PageTitle = "Pilot Memo Pad";
  SpaceModes SpaceMode = SpaceModes::kNbsp;
  bool AdvancedLayout = false;
  bool ExcludePrivate = true;
  // One item per position of the archive reader's category list, as last listed.
  std::vector<CategoryTick> CategoryTicks;
  bool DoDrawings = false;
  std::string DrawingPrefix = "MPD";
  // An ENEX output becomes a folder of notebooks, one file per category.
  bool Notebooks = false;
  LineList HeaderLines;
  LineList FooterLines;
  // The handheld's character set: a set, or kAuto to let each run tell it from the input's
  // text. The writers are given the set the run decided on (kAuto there is windows-1252).
  TextEncoding Encoding = TextEncoding::kAuto;
};

// The program's home page, named in the page footers.
inline constexpr const char* kHomePageAddress = "https://scrivlet.example.org";
// The same address without its scheme prefix, as the link text.
std::string HomePageLinkText();

LineList BuiltInHeaderLines();
LineList BuiltInFooterLines();

// What the header and footer editors hold before start-up fills them: the built-in lines,
// the header with one more, empty, line; every line followed by CR LF. Loading a template
// file whose text equals this is not a change.
std::string InitialHeaderText();
std::string InitialFooterText();

// The settings file's sections and keys.
namespace keys {
inline constexpr const char* kFileLocations = "File Locations";
inline constexpr const char* kInput = "Input";
inline constexpr const char* kOutput = "Output";
inline constexpr const char* kPageSettings = "Page Settings";
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kSpaceMode = "SpaceMode";
inline constexpr const char* kAdvanced = "Advanced";
inline constexpr const char* kExcludePrivate = "ExcludePrivate";
inline constexpr const char* kEncoding = "Encoding";
inline constexpr const char* kCategories = "Categories";
inline constexpr const char* kMemoPlus = "Memo PLUS";
inline constexpr const char* kDoDrawings = "DoDrawings";
inline constexpr const char* kPrefix = "Prefix";
inline constexpr const char* kOptions = "Options";
inline constexpr const char* kNotebooks = "Notebooks";
}  // namespace keys

// The template files, named without a folder: they resolve against the current directory.
inline constexpr const char* kHeaderTemplateFile = "SVLHead.txt";
inline constexpr const char* kFooterTemplateFile = "SVLFoot.txt";

}  // namespace scrivlet
