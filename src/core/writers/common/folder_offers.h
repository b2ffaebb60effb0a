// The files of a folder the run manages, offered under names the folder takes, and what the
// log says of them: what the Markdown folder and the notebooks' folder share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/writers/common/managed_folder.h"
#include "core/writers/common/unique_names.h"

namespace scrivlet {

// The folder an output named `output_path` is written as: the name without its extension,
// or `fallback` in its folder for a name that is only an extension ("/notes/.md").
std::string FolderOfOutput(const std::string& output_path, std::string_view fallback);

// How the log names a file's content: whose file it is ("memo"), what is new in it ("new
// text is") and what writes such files ("memo").
struct OfferWords {
  std::string_view Owner;
  std::string_view NewContent;
  std::string_view Writer;
};

// Where an offered file is: its own name (the user's where it was kept), and whether it
// stays deleted, the user having deleted it while its content stayed as it was.
struct OfferedFile {
  std::string Name;
  bool StaysDeleted = false;
};

// Offers the file `names` makes of `base` in `subfolder` (empty: the folder itself) until
// the folder takes it: under the next free name while something the last run didn't write
// is in the way, and beside as "<name> (from Palm)" when the user changed it. The notices
// say what was done.
OfferedFile OfferUnderFreeName(ManagedFolder& folder, UniqueNames& names,
                               std::string_view subfolder, std::string_view base,
                               std::string_view extension, std::string bytes,
                               const OfferWords& words, std::vector<std::string>& notices);

// What the log says of the files kept for the user's changes after a Commit: each no
// `words.Writer` writes any more, then how many were kept.
void TellKept(const ManagedFolder& folder, const OfferWords& words,
              std::vector<std::string>& notices);

}  // namespace scrivlet
