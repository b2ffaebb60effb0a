// What a file brought to the readers is when it is no memo file: the one table of the
// other kinds users bring, each with the message that refuses it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/errors.h"

namespace scrivlet {

// How many of a file's first bytes RefuseFile looks at: a Jet/Access database names itself
// within its first page.
inline constexpr std::size_t kFileKindSpan = 4096;

// The Memo Pad archive's file tag.
inline constexpr std::string_view kMemoPadArchiveTag{"\x00\x01\x50\x4D", 4};

// The error that refuses a file which is neither a Memo Pad archive nor a memo database,
// given its first bytes (at least kFileKindSpan of them when it has that many): one naming
// the kind of file and what to do when the bytes show a known kind, else "<name> is not a
// Memo Pad archive, memo database or memo export".
ScrivletError RefuseFile(std::string_view start, const std::string& name);

}  // namespace scrivlet
