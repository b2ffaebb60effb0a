// A folder a run refreshes without touching what the user wrote.
#include "core/writers/common/managed_folder.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "core/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/path_text.h"
#include "core/platform/paths.h"
#include "core/platform/temporary_files.h"
#include "core/text/ascii_case.h"
#include "core/writers/common/file_change_hook.h"
#include "core/writers/common/file_output.h"
#include "core/writers/common/safe_file_name.h"

namespace scrivlet {
namespace {

constexpr char kNativeSeparator = kNativePathStyle == PathStyle::kWindows ? '\\' : '/';
constexpr std::string_view kOutsidePrefix = "../";
constexpr std::string_view kBesideSuffix = " (from Palm)";
// No file a run writes is this large (100,000 memos in one ENEX notebook take 130 MB): a
// larger one at a path the last run wrote is no run's, and is never read whole.
constexpr std::size_t kMostManagedFileBytes = std::size_t{1} << 30;
// What waits to be written at most, before the manifest lists it and it is written.
constexpr std::size_t kMostPendingBytes = std::size_t{16} << 20;
// A manifest larger than this is not one a run wrote (100,000 notes take 10 MB).
constexpr std::size_t kMostManifestBytes = std::size_t{256} << 20;

std::optional<Md5Digest> DigestFromHex(std::string_view hex) {
  Md5Digest digest{};
  if (hex.size() != 2 * digest.size()) return std::nullopt;
  const auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = value(hex[2 * i]);
    const int low = value(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    digest[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return digest;
}

bool Holds(const std::vector<Md5Digest>& digests, const Md5Digest& digest) {
  return std::find(digests.begin(), digests.end(), digest) != digests.end();
}

void AddOnce(std::vector<Md5Digest>& digests, const Md5Digest& digest) {
  if (!Holds(digests, digest)) digests.push_back(digest);
}

// The folders on the way to `entry`: "a/b/c.md" gives "a", "a/b".
std::vector<std::string_view> FoldersOf(std::string_view entry) {
  std::vector<std::string_view> folders;
  for (std::size_t slash = entry.find('/'); slash != std::string_view::npos;
       slash = entry.find('/', slash + 1)) {
    folders.push_back(entry.substr(0, slash));
  }
  return folders;
}

}  // namespace

bool IsInsideEntry(std::string_view entry) {
  if (entry.empty()) return false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = entry.find('/', start);
    const std::string_view part = entry.substr(start, slash - start);
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string BesideStem(std::string_view name, std::string_view extension) {
  std::string_view stem = name;
  if (EndsWithIgnoringAsciiCase(stem, extension)) stem.remove_suffix(extension.size());
  const std::size_t room = kMostFileNameCharacters - extension.size() - kBesideSuffix.size();
  const std::size_t room_bytes = kMostFileNameBytes - extension.size() - kBesideSuffix.size();
  return NameUtf8(CutName(NameCharacters(stem), room, room_bytes)) + std::string(kBesideSuffix);
}

std::string BesideName(std::string_view name, std::string_view extension) {
  return BesideStem(name, extension) + std::string(extension);
}

ManagedFolder::ManagedFolder(std::string folder, std::string manifest_name,
                             std::vector<std::string> extensions, std::string head,
                             DigestFunction digest_of)
    : folder_(std::move(folder)),
      manifest_name_(std::move(manifest_name)),
      extensions_(std::move(extensions)),
      head_(std::move(head)),
      digest_of_(digest_of) {
  ReadManifest();
}

void ManagedFolder::AddOutsideFile(std::string entry, std::string native_path) {
  outside_.insert_or_assign(std::move(entry), std::move(native_path));
}

std::string ManagedFolder::NativePath(std::string_view entry) const {
  if (const auto outside = outside_.find(entry); outside != outside_.end()) return outside->second;
  std::string path = folder_ + kNativeSeparator + PathFromUtf8(entry);
  std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder_.size()), path.end(), '/',
               kNativeSeparator);
  return path;
}

bool ManagedFolder::Digests::Holds(const Md5Digest& digest) const {
  return scrivlet::Holds(Written, digest) || scrivlet::Holds(Pending, digest);
}

// Lines "<entry>" (an earlier manifest's) or "<entry><TAB><digest>..." (32 lowercase hex
// digits each, a "+" before one a run was about to write). A line that names anything else
// (an edited or damaged manifest) is dropped.
void ManagedFolder::ReadManifest() {
  const std::optional<std::string> text =
      ReadFileNotFollowed(NativePath(manifest_name_), kMostManifestBytes);
  if (!text) return;
  std::string_view rest = *text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string_view entry = line.substr(0, tab);
    const bool outside = entry.starts_with(kOutsidePrefix) &&
                         IsInsideEntry(entry.substr(kOutsidePrefix.size())) &&
                         entry.find('/', kOutsidePrefix.size()) == std::string_view::npos;
    if (!outside && !IsInsideEntry(entry)) continue;
    const bool known_kind =
        std::any_of(extensions_.begin(), extensions_.end(), [entry](const std::string& extension) {
          return entry.size() > extension.size() && EndsWithIgnoringAsciiCase(entry, extension);
        });
    if (!known_kind) continue;
    Digests digests;
    bool damaged = false;
    for (std::size_t at = tab; at != std::string_view::npos;) {
      const std::size_t next = line.find('\t', at + 1);
      std::string_view field = line.substr(at + 1, next - at - 1);
      const bool pending = field.starts_with('+');
      if (pending) field.remove_prefix(1);
      const std::optional<Md5Digest> digest = DigestFromHex(field);
      if (!digest) damaged = true;
      if (digest) AddOnce(pending ? digests.Pending : digests.Written, *digest);
      at = next;
    }
    if (damaged) continue;
    Entry& earlier = entries_[std::string(entry)];
    earlier.Listed = true;
    Digests& listed = earlier.Earlier;
    for (const Md5Digest& digest : digests.Written) AddOnce(listed.Written, digest);
    for (const Md5Digest& digest : digests.Pending) AddOnce(listed.Pending, digest);
  }
}

bool ManagedFolder::FoldersUsable(std::string_view entry) const {
  if (outside_.contains(entry)) return true;
  for (const std::string_view folder : FoldersOf(entry)) {
    // Asked once a folder: a run offers thousands of files in one.
    auto known = usable_folders_.find(folder);
    if (known == usable_folders_.end()) {
      known = usable_folders_.emplace(std::string(folder), CanUseFolder(folder)).first;
    }
    if (!known->second) return false;
  }
  return true;
}

bool ManagedFolder::CanUseFolder(std::string_view entry) const {
  const PathKind kind = KindOfPath(NativePath(entry));
  return kind == PathKind::kMissing || kind == PathKind::kFolder;
}

ManagedFolder::Action ManagedFolder::Offer(const std::string& entry, std::string&& bytes,
                                           Unlisted unlisted) {
  const bool outside = outside_.contains(entry);
  if (!outside && !IsInsideEntry(entry)) throw ScrivletError("Not a file of the folder: " + entry);
  if (!FoldersUsable(entry)) return Action::kTaken;
  const std::string path = NativePath(entry);
  const PathKind kind = KindOfPath(path);
  const auto found = entries_.find(entry);
  const Digests* listed =
      found != entries_.end() && found->second.Listed ? &found->second.Earlier : nullptr;
  // A listed entry with no digests comes from an earlier manifest: what was written there
  // is not known. Whether the memo changed is told by what was written alone: what a
  // stopped run was about to write may never have been.
  const bool known = listed != nullptr && !listed->Written.empty();
  const Md5Digest digest = digest_of_(bytes);

  const auto want = [&]() -> Entry& {
    Entry& wanted = entries_[entry];
    wanted.Wanted = true;
    return wanted;
  };
  const auto keep = [&](Action action) {
    want();
    if (action != Action::kStayDeleted) kept_offered_.push_back(entry);
    return action;
  };
  const auto write = [&](bool changes) {
    Entry& wanted = want();
    wanted.Written = digest;
    if (changes) {
      pending_bytes_ += bytes.size();
      wanted.Bytes = std::move(bytes);
      order_.push_back(entry);
      // The bytes of a whole run need not be held at once.
      if (pending_bytes_ >= kMostPendingBytes) WritePending();
    }
    return Action::kWrite;
  };

  if (kind == PathKind::kMissing) {
    if (known && Holds(listed->Written, digest) && unlisted == Unlisted::kTaken) {
      return keep(Action::kStayDeleted);
    }
    return write(true);
  }
  if (kind != PathKind::kFile) {
    // The named output as a page is written: a link to it is followed.
    if (outside && unlisted == Unlisted::kReplace && kind == PathKind::kLink) return write(true);
    return Action::kTaken;
  }
  if (listed == nullptr && unlisted == Unlisted::kTaken) return Action::kTaken;
  const std::optional<std::string> held = ReadFileNotFollowed(path, kMostManagedFileBytes);
  // Most files of a refresh hold what it would write: compared, not digested.
  if (held && *held == bytes) return write(false);
  const std::optional<Md5Digest> held_digest =
      held ? std::optional<Md5Digest>(digest_of_(*held)) : std::nullopt;
  // What it would write but for what digests leave out (a notebook's export date) stays.
  if (held_digest == digest) return write(false);
  if (listed == nullptr) return write(true);
  if (held_digest && listed->Holds(*held_digest)) return write(true);
  // Changed since the last run wrote it, or not known to be what it wrote.
  if (known && Holds(listed->Written, digest)) return keep(Action::kKeep);
  return keep(Action::kKeepWriteBeside);
}

void ManagedFolder::WriteManifest(bool with_unwanted) const {
  const std::string path = NativePath(manifest_name_);
  // Written by a rename, which would replace a link; through one it would leave the folder.
  if (KindOfPath(path) == PathKind::kLink) {
    throw ScrivletError(path + " is a link: the manifest is not written through it");
  }
  UnlessUnchangedFileWriter out(path, UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  out.SetSyncOnCommit(false);
  out.Write(head_);
  std::string line;
  const auto add = [&](const std::string& entry, const Digests& digests) {
    line.assign(entry);
    for (const Md5Digest& digest : digests.Written) {
      line += '\t';
      line += LowercaseHex(digest);
    }
    for (const Md5Digest& digest : digests.Pending) {
      line += "\t+";
      line += LowercaseHex(digest);
    }
    line += '\n';
    out.Write(line);
  };
  for (const auto& [entry, state] : entries_) {
    if (!state.Wanted && !with_unwanted) continue;
    // What the manifest names outside the folder, unless the run names it too, goes.
    if (!state.Wanted && entry.starts_with(kOutsidePrefix) && !outside_.contains(entry)) continue;
    if (state.Written && !with_unwanted) {
      add(entry, Digests{{*state.Written}, {}});
    } else if (state.Written && !state.Earlier.Holds(*state.Written)) {
      Digests listed = state.Earlier;
      listed.Pending.push_back(*state.Written);
      add(entry, listed);
    } else {
      add(entry, state.Earlier);
    }
  }
  out.Commit();
}

void ManagedFolder::RemoveUnwanted() {
  for (const auto& [entry, state] : entries_) {
    if (state.Wanted || !state.Listed) continue;
    const Digests& digests = state.Earlier;
    if (entry.starts_with(kOutsidePrefix) && !outside_.contains(entry)) continue;
    if (!FoldersUsable(entry)) continue;
    const std::string path = NativePath(entry);
    if (KindOfPath(path) != PathKind::kFile) continue;
    const std::optional<std::string> held = ReadFileNotFollowed(path, kMostManagedFileBytes);
    if (held && digests.Holds(digest_of_(*held))) {
      BeforeFileChange(path);
      RemoveFileAndEmptyFolder(path);
    } else {
      kept_unwanted_.push_back(entry);
    }
  }
}

void ManagedFolder::CleanFolder(std::string_view folder) {
  if (!cleaned_.emplace(folder).second) return;
  const std::string path = folder.empty() ? folder_ : NativePath(folder);
  if (KindOfPath(path) == PathKind::kFolder) RemoveLeftTemporaryFiles(path + kNativeSeparator);
}

void ManagedFolder::Start() {
  if (started_) return;
  MakeFolders(folder_);
  CleanFolder("");
  started_ = true;
}

void ManagedFolder::WritePending() {
  if (order_.empty()) return;
  Start();
  // Whatever is written from here on is listed first, with the digest it will have.
  WriteManifest(true);
  for (const std::string& entry : order_) {
    Entry& wanted = entries_.at(entry);
    const std::string path = NativePath(entry);
    if (!outside_.contains(entry)) {
      for (const std::string_view folder : FoldersOf(entry)) {
        if (made_.contains(folder)) continue;
        const std::string folder_path = NativePath(folder);
        MakeFolders(folder_path);
        // Made a link since it was offered: not entered.
        if (KindOfPath(folder_path) != PathKind::kFolder) {
          throw ScrivletError(folder_path + " is not a folder: " + path + " was not written");
        }
        made_.emplace(folder);
        CleanFolder(folder);
      }
      if (const PathKind kind = KindOfPath(path);
          kind != PathKind::kMissing && kind != PathKind::kFile) {
        throw ScrivletError(path + " is not a file: it was not replaced");
      }
    }
    WriteUnlessUnchanged(path, wanted.Bytes);
    wanted.Bytes = std::string();
  }
  order_.clear();
  pending_bytes_ = 0;
}

void ManagedFolder::Commit() {
  Start();
  // What killed runs left: in each folder this run wants a file in, written or not.
  for (const auto& [entry, state] : entries_) {
    if (!state.Wanted || outside_.contains(entry)) continue;
    for (const std::string_view folder : FoldersOf(entry)) CleanFolder(folder);
  }
  WritePending();
  RemoveUnwanted();
  WriteManifest(false);
}

}  // namespace scrivlet
