// Finding a file in a folder by its name in any letter case.
#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

// The regular file in `folder` whose name equals `name` when the letters a to z are taken
// for their capitals, as folder + its name as spelled on disk; the first in byte order
// when several match; empty when none does. `folder` is a folder part (FolderPart): empty
// for the current folder, else ending in its separator.
std::string FindFileIgnoringCase(const std::string& folder, std::string_view name);

}  // namespace scrivlet
