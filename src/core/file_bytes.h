// Whole-file reads into one uninitialised buffer, for the archive and the drawing database.
#pragma once

#include <cstddef>
#include <string>

#include "core/byte_buffer.h"

namespace scrivlet {

// Reads the whole file; raises "Cannot open file <path>" when it can't be opened or read.
// The file is read, not mapped: the desktop software may rewrite it meanwhile, and a mapped
// file that shrinks kills the reader. A file that shrinks while it is read gives the bytes
// that were there, which a reader then finds ending early.
ByteBuffer ReadFileBytes(const std::string& path);

// The rest of an open file, `size_hint` bytes expected; reads to the actual end whether
// the file turns out shorter or longer. Raises "Cannot open file <path>" on a read error.
ByteBuffer ReadOpenFile(int fd, std::size_t size_hint, const std::string& path);

}  // namespace scrivlet
