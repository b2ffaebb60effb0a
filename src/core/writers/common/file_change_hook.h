// Where a test stops a run as a kill would: before each output file is put in place (or
// left as it was) and before each file a run removes.
#pragma once

#include <string>

namespace scrivlet {

// Called with the file's path; what it raises ends the run there. Unset outside tests.
using FileChangeHook = void (*)(const std::string& path);

// Sets the hook (nullptr: none) for every thread, the drawings' writer included.
void SetFileChangeHook(FileChangeHook hook);

// Calls the hook, when there is one.
void BeforeFileChange(const std::string& path);

}  // namespace scrivlet
