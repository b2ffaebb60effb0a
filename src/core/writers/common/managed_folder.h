// A folder of notes that runs refresh while the user works in it (the Markdown folder, a
// folder of ENEX notebooks): a manifest in the folder records what the last run wrote at
// each path, so that a refresh replaces or removes only what still holds those bytes, and
// never touches anything else.
//
// A run offers each file it wants (Offer), in the order it should be written, then commits:
//   1. the manifest lists the earlier run's files and this run's, with both runs' digests,
//      so that wherever the run stops the next one knows every file either wrote;
//   2. the files offered for writing are written, each replaced atomically, in order (steps
//      1 and 2 also happen during the offers, whenever 16 MB wait to be written);
//   3. the earlier run's files that no offer wants and that still hold what it wrote are
//      removed (their folder too once empty);
//   4. the manifest is written again for this run alone.
//
// Nothing in the folder is followed: a path whose folder is a symbolic link (on Windows any
// reparse point, a junction too), or that is itself a link, is never written, read or
// removed. Manifest lines that name a path outside the folder ("..", absolute, "\") are
// ignored; the only files outside it are those the caller names (AddOutsideFile).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/md5.h"

namespace scrivlet {

class ManagedFolder {
 public:
  // What a run does with one file it wants.
  enum class Action {
    // Written (or left as it is when it holds the bytes already): nothing is there, or the
    // file holds what the last run wrote, or the user deleted it and the memo changed.
    kWrite,
    // The user changed the file since the last run and the memo is as it was: kept, nothing
    // written.
    kKeep,
    // The user changed the file and the memo changed too: kept; the caller offers the new
    // bytes again under another name, BesideName's.
    kKeepWriteBeside,
    // The user deleted the file and the memo is as it was: it stays deleted.
    kStayDeleted,
    // Something no run wrote is there (a file of the user's, a folder, a link), or a folder
    // on the way is a link: the caller offers the bytes again under the next free name.
    kTaken,
  };

  // How a file that the manifest doesn't list and that exists is taken, and a deleted one.
  enum class Unlisted {
    kTaken,    // the user's: kTaken; a deleted file stays deleted while its bytes do
    kReplace,  // the output the user named (the index note): replaced as a page is, and
               // written again when deleted; an edit is kept all the same
  };

  // What the manifest records of a file's bytes: by default their MD5 digest. A caller whose
  // files carry the date of the run that wrote them digests the rest, so that a file is the
  // same file whatever run wrote it, also once it is deleted.
  using DigestFunction = Md5Digest (*)(std::string_view bytes);

  // Reads the manifest `manifest_name` in `folder` (a native path; the folder itself may be
  // a link). `extensions` (".md", ".jpg") are the only kinds of file a manifest line may name;
  // `head` is the manifest's comment, lines that start with "#".
  ManagedFolder(std::string folder, std::string manifest_name, std::vector<std::string> extensions,
                std::string head, DigestFunction digest_of = &Md5Of);

  // A file beside the folder that runs manage too: `entry` ("../Palm.md") is how the
  // manifest names it, `native_path` where it is. Only such entries lead out.
  void AddOutsideFile(std::string entry, std::string native_path);

  // Whether the run may make or use the folder `entry` ("Books"): nothing is there or a
  // folder (not a link to one).
  bool CanUseFolder(std::string_view entry) const;

  // Decides what to do with the file at `entry` ("Books/Reading list.md", "/" between the
  // parts) that should hold `bytes`. A kWrite that changes the file takes the bytes until
  // Commit; any other answer leaves them with the caller, to offer under another name. Each
  // entry is offered once.
  Action Offer(const std::string& entry, std::string&& bytes, Unlisted unlisted = Unlisted::kTaken);

  // Steps 1 to 4 above. Raises the system's reason when a file or the manifest can't be
  // written; what was written by then stays, and the manifest lists it.
  void Commit();

  // The files kept because the user changed them: those offered (kKeep, kKeepWriteBeside)
  // and those the earlier run wrote that no memo writes any more, in the order found.
  const std::vector<std::string>& KeptOffered() const { return kept_offered_; }
  const std::vector<std::string>& KeptUnwanted() const { return kept_unwanted_; }

  // A file's native path, for messages.
  std::string NativePath(std::string_view entry) const;

 private:
  // What runs wrote at a path: the digests of what they wrote, and of what a run was about
  // to write when it stopped (which may or may not be there). Neither, for a line of an
  // earlier manifest, which has no digests: then nothing is known of what was written.
  struct Digests {
    std::vector<Md5Digest> Written;
    std::vector<Md5Digest> Pending;
    bool Holds(const Md5Digest& digest) const;  // either
  };
  // An entry of the earlier manifest, of this run, or both.
  struct Entry {
    Digests Earlier;                   // as the earlier manifest lists it
    bool Listed = false;               // by the earlier manifest
    bool Wanted = false;               // by this run
    std::optional<Md5Digest> Written;  // for a kWrite: what the file holds after the run
    std::string Bytes;                 // to write, for a kWrite that changes the file
  };

  void ReadManifest();
  void WriteManifest(bool with_unwanted) const;
  // Every folder on the way to `entry` is a folder or missing, none a link.
  bool FoldersUsable(std::string_view entry) const;
  void RemoveUnwanted();
  // Lists what waits to be written in the manifest, then writes it.
  void WritePending();
  // Removes what killed runs left in the folder (once a run).
  void CleanFolder(std::string_view folder);
  // Makes the folder and cleans it, once a run.
  void Start();

  std::string folder_;
  std::string manifest_name_;
  std::vector<std::string> extensions_;
  std::string head_;
  DigestFunction digest_of_;
  std::map<std::string, std::string, std::less<>> outside_;  // entry: native path
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> order_;  // the entries waiting to be written, in order
  std::size_t pending_bytes_ = 0;   // their bytes
  bool started_ = false;            // the folder made, what killed runs left there removed
  std::set<std::string, std::less<>> made_;
  std::set<std::string, std::less<>> cleaned_;
  std::vector<std::string> kept_offered_;
  std::vector<std::string> kept_unwanted_;
  // Whether each folder asked about (FoldersUsable) may be used, as first found.
  mutable std::map<std::string, bool, std::less<>> usable_folders_;
};

// The name beside a kept file for the memo's new text: "Plan.md" gives "Plan (from Palm).md",
// cut so that the whole name takes at most kMostFileNameCharacters characters and
// kMostFileNameBytes bytes; `extension` is the name's (".md"). Without it, for a caller that
// tells names apart itself.
std::string BesideName(std::string_view name, std::string_view extension);
std::string BesideStem(std::string_view name, std::string_view extension);

// Whether `entry` names a file inside a folder: parts between "/", none empty, "." or "..",
// none holding "\", ":" or NUL.
bool IsInsideEntry(std::string_view entry);

}  // namespace scrivlet
