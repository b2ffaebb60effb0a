// Questions about files and folders: whether a file is there, whether two names are one
// file, making folders, listing and removing files, finding a name in any letter case. What
// asks the system lives in file_system_posix.cpp and file_system_win32.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// True when path names an existing regular file (a folder doesn't count).
bool FileExists(const std::string& path);

// What path names when it is there but is no regular file: "a folder", "a named pipe (FIFO)",
// "a device", "a socket", "not a regular file"; empty for a regular file or nothing.
std::string WhatIsNotAFile(const std::string& path);

// True when path names anything that exists: a file, a folder, a device.
bool PathExists(const std::string& path);

// Makes the folder and any missing parents. Failures are left to show when a file in it
// is created.
void MakeFolders(const std::string& folder);

// True when both paths name the same existing file (same device and inode, or on Windows
// the same volume and file index), whatever their spelling: links, "./", relative against
// absolute, "/" against "\".
bool IsSameFile(const std::string& a, const std::string& b);

// The names of the regular files in `folder` (a folder part, as below), in no set order;
// empty when it can't be listed.
std::vector<std::string> FileNamesIn(const std::string& folder);

// Removes the file when it is a regular file (not a link, not a folder), then its folder
// when nothing is left in it and it is a folder, not a link to one; what can't be removed
// stays, silently.
void RemoveFileAndEmptyFolder(const std::string& path);

// The regular file in `folder` whose name equals `name` when the letters a to z are taken
// for their capitals, as folder + its name as spelled on disk; the first in byte order
// when several match; empty when none does. `folder` is a folder part (FolderPart): empty
// for the current folder, else ending in its separator.
std::string FindFileIgnoringCase(const std::string& folder, std::string_view name);

// What a path names, its last part not followed: nothing, a regular file, a folder, a link
// (a symbolic link; on Windows a junction or any reparse point but those that are the file
// itself in another form, such as a cloud file not yet downloaded), or anything else (a device, a
// named pipe, a socket).
enum class PathKind { kMissing, kFile, kFolder, kLink, kOther };
PathKind KindOfPath(const std::string& path);

// The bytes of the regular file at `path`, its last part not followed: nothing for a link, a
// folder, a device, a file larger than `most` bytes or one that can't be read.
std::optional<std::string> ReadFileNotFollowed(const std::string& path, std::size_t most);

}  // namespace scrivlet
