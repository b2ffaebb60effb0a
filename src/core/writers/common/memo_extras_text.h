// What both exports write of a memo's extras (memo_list.h): the modification date and the
// second category that the Mac desktop software's export gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/readers/memo_list.h"

namespace scrivlet {

// The second category as a tag (note_names.h, TagName); empty when the memo has none, or it
// is the first tag again. `utf8` as for TagName.
std::string SecondTag(const MemoExtras* extras, std::string_view first_tag, bool utf8 = false);

// Seconds since 1970 as a UTC date and time: "20090627T120000Z" when `basic` (as ENEX has
// its dates), else "2009-06-27T12:00:00Z".
std::string UtcDateText(std::int64_t seconds, bool basic);

}  // namespace scrivlet
