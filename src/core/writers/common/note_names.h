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
// `utf8`: the title is UTF-8 already (memos_text.h), its malformed bytes each a U+FFFD.
std::string NoteTitle(std::string_view title_bytes, std::size_t& replaced, bool utf8 = false);

// A category name as a tag under Evernote's rules (1 to 100 characters, no comma, no
// control character, no blank at either end): decoded as the title is, each comma written
// as U+201A ("‚", which looks like one), cut to 100 characters. Empty when nothing is left:
// the note then has no tag for it.
std::string TagName(std::string_view category_bytes, std::size_t& replaced, bool utf8 = false);

// True when two tag names are the same tag to Evernote (letter case aside, A to Z).
bool SameTag(std::string_view a, std::string_view b);

// The tag every private memo carries as well.
inline constexpr std::string_view kPrivateTag = "private";

}  // namespace scrivlet
