// Fuzzes a managed folder's manifest: any bytes as the manifest of a folder that holds a
// note and sits beside a file of the user's, then a refresh that wants one note and the
// index beside the folder. What must hold whatever the manifest says: the user's file beside
// the folder is neither changed nor removed, the index is written and the note too (unless
// the manifest says it was written and the user deleted it), and the manifest the refresh
// leaves lists the two with their digests and nothing else.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/errors.h"
#include "core/platform/md5.h"
#include "core/writers/common/managed_folder.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out));
}

// One folder per process (libFuzzer's -jobs start several), made anew for each input and
// removed at exit.
const fs::path& Root() {
  static const fs::path root = [] {
    static fs::path made =
        fs::temp_directory_path() / ("scrivlet-manifest-fuzz-" + std::to_string(getpid()));
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(made, ec);
    });
    return made;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& root = Root();
  fs::remove_all(root);
  fs::create_directories(root / "notes" / "Books");
  Write(root / "mine.md", "one");
  Write(root / "notes" / "Books" / "a.md", "one");
  Write(root / "notes" / ".manifest", std::string_view(reinterpret_cast<const char*>(data), size));

  scrivlet::ManagedFolder folder((root / "notes").string(), ".manifest", {".md"}, "# fuzz\n");
  folder.AddOutsideFile("../index.md", (root / "index.md").string());
  try {
    folder.Offer("Books/b.md", "two");
    folder.Offer("../index.md", "index", scrivlet::ManagedFolder::Unlisted::kReplace);
    folder.Commit();
  } catch (const scrivlet::ScrivletError&) {
    std::abort();
  }
  Check(Read(root / "mine.md") == "one");
  Check(Read(root / "index.md") == "index");
  // The note stays deleted where the manifest says the same note was written and is gone.
  const std::string two = scrivlet::LowercaseHex(scrivlet::Md5Of("two"));
  const bool note = fs::exists(root / "notes" / "Books" / "b.md");
  Check(!note || Read(root / "notes" / "Books" / "b.md") == "two");
  // Only the two files, each with what was written (or, for a note left deleted, was).
  std::istringstream manifest(Read(root / "notes" / ".manifest"));
  std::string line;
  Check(std::getline(manifest, line) && line == "# fuzz");
  Check(std::getline(manifest, line) &&
        line == "../index.md\t" + scrivlet::LowercaseHex(scrivlet::Md5Of("index")));
  Check(std::getline(manifest, line) && line.starts_with("Books/b.md\t") &&
        line.find(two) != std::string::npos && (!note || line == "Books/b.md\t" + two));
  Check(!std::getline(manifest, line));
  return 0;
}
