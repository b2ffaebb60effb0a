// What the file choosers offer: their filters and default extensions, one text for every
// window that shows them.
#pragma once

#include <string_view>

namespace scrivlet {

// A filter is a sequence of pairs, a description and its patterns, all separated by "|";
// the patterns of one pair are separated by ";". The first pair is in force at first.

// The input chooser: Memo Pad archives (Memopad.dat; the desktop's archived memos, .mpa,
// have the same layout) and the handheld's memo databases.
inline constexpr std::string_view kInputChooserFilter =
    "Data files (*.DAT)|*.DAT|All files (*.*)|*.*|Memo databases (*.pdb)|*.pdb|"
    "Memo Pad archives (*.dat, *.mpa)|*.dat;*.mpa";
inline constexpr std::string_view kInputChooserDefaultExt = "*.dat";

// The output chooser: the page.
inline constexpr std::string_view kOutputChooserFilter =
    "HTML files (*.HTM)|*.HTM|All files (*.*)|*.*";
inline constexpr std::string_view kOutputChooserDefaultExt = "*.htm";

}  // namespace scrivlet
