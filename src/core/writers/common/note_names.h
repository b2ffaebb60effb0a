// A memo's title and its category's tag as notes apps take them, shared by both exports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scrivlet {

// The title as the page shows it, decoded: characters XML can't hold become U+FFFD (each
// counted in `replaced`), other control characters (tab, LF) a space; blanks around it
// trimmed; at most 255 characters; "Untitled" when nothing is left.
// `utf8` (here and below): the text is UTF-8 already (memos_text.h), each malformed byte of
// it a U+FFFD; else the handheld's windows-1252 bytes.
std::string NoteTitle(std::string_view title_bytes, std::size_t& replaced, bool utf8 = false);

// A title or category name to name a file or folder by (SafeFileName then makes it safe): as
// NoteTitle, but the control characters are dropped (U+FFFD only where the handheld's byte
// has no character); "Untitled" when nothing is left.
std::string NameTitle(std::string_view title_bytes, bool utf8 = false);

// A category name as a tag under Evernote's rules (1 to 100 characters, no comma, no
// control character, no blank at either end): decoded as the title is, control characters
// as blanks, each comma written as U+201A ("‚", which looks like one), cut to 100
// characters. Empty when nothing is left: the note then has no tag for it.
std::string TagName(std::string_view category_bytes, bool utf8 = false);

// The tag of the category at `position`: TagName, but none for Unfiled (position 0), which
// is the absence of a category rather than one.
std::string CategoryTag(std::int32_t position, std::string_view category_bytes, bool utf8 = false);

// True when two tag names are the same tag to Evernote (letter case aside, A to Z).
bool SameTag(std::string_view a, std::string_view b);

// The tag every private memo carries as well.
inline constexpr std::string_view kPrivateTag = "private";

}  // namespace scrivlet
