// Offering a managed folder's files under free names.
#include "core/writers/common/folder_offers.h"

#include <utility>

#include "core/platform/paths.h"

namespace scrivlet {

std::string FolderOfOutput(const std::string& output_path, std::string_view fallback) {
  const std::size_t name_start = FolderPart(output_path).size();
  std::string folder = output_path;
  const std::size_t dot = folder.rfind('.');
  if (dot != std::string::npos && dot >= name_start) folder.erase(dot);
  if (folder.size() == name_start) folder += fallback;
  return folder;
}

OfferedFile OfferUnderFreeName(ManagedFolder& folder, UniqueNames& names,
                               std::string_view subfolder, std::string_view base,
                               std::string_view extension, std::string bytes,
                               const OfferWords& words, std::vector<std::string>& notices) {
  const std::string owner(words.Owner);
  std::string name = names.Take(base, extension);
  std::string own = name;
  for (;;) {
    const std::string entry = subfolder.empty() ? name : std::string(subfolder) + "/" + name;
    // The folder takes the bytes only when it writes them: any other answer leaves them here.
    switch (folder.Offer(entry, std::move(bytes))) {
      case ManagedFolder::Action::kTaken:
        name = names.Take(base, extension);
        own = name;
        notices.push_back(folder.NativePath(entry) +
                          " is not one the last run wrote: it is left as it is, and the " + owner +
                          "'s file is " + name + ".");
        continue;
      case ManagedFolder::Action::kKeepWriteBeside:
        name = names.Take(BesideStem(name, extension), extension);
        notices.push_back(folder.NativePath(entry) +
                          " was changed since the last run: it is kept, and the " + owner + "'s " +
                          std::string(words.NewContent) + " in " + name + ".");
        continue;
      case ManagedFolder::Action::kKeep:
        notices.push_back(folder.NativePath(entry) +
                          " was changed since the last run: it is kept.");
        return {own};
      case ManagedFolder::Action::kWrite:
        return {own};
      case ManagedFolder::Action::kStayDeleted:
        return {own, true};
    }
  }
}

void TellKept(const ManagedFolder& folder, const OfferWords& words,
              std::vector<std::string>& notices) {
  for (const std::string& entry : folder.KeptUnwanted()) {
    notices.push_back(folder.NativePath(entry) +
                      " was changed since the last run: it is kept, though no " +
                      std::string(words.Writer) + " writes it any more.");
  }
  const std::size_t kept = folder.KeptOffered().size() + folder.KeptUnwanted().size();
  if (kept > 0) {
    notices.push_back(std::to_string(kept) + (kept == 1 ? " file" : " files") +
                      " changed since the last run " + (kept == 1 ? "was" : "were") + " kept as " +
                      (kept == 1 ? "it is" : "they are") + ".");
  }
}

}  // namespace scrivlet
