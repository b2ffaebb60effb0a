// Names unique within one folder, as the file systems of both platforms tell names apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace scrivlet {

// Hands out names unique within one folder, as Windows compares them (letter case aside):
// a second "Shopping" becomes "Shopping 2", then "Shopping 3" (or the first number whose
// name no other file has: a memo may be titled "Shopping 2"). `extension` (".md") counts
// towards the name's length, in characters and in bytes.
class UniqueNames {
 public:
  // A name that is never handed out (the attachments folder beside the category folders).
  void Reserve(std::string_view name);
  // `name` is SafeFileName's; the result is the file name with its extension.
  std::string Take(std::string_view name, std::string_view extension);

 private:
  // Keeps `name` unless its folded form is taken; whether it did.
  bool Add(std::string_view name);

  std::unordered_set<std::string> taken_;  // folded
  // For a name (extension, NUL, name) whose first choice was taken: the number to try
  // next, so that many memos of one title cost a try each, not one per memo before them.
  std::unordered_map<std::string, std::size_t> next_number_;
};

// The name as Windows compares names: the cased letters of every set a handheld's text can
// be in folded to small ones (Latin with its accented letters, Greek, Cyrillic, and the
// full-width Latin of the East Asian sets).
std::string FoldedName(std::string_view name);

}  // namespace scrivlet
