// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace scrivlet::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, without a trailing "/".
  const std::string& Path() const { return path_; }
  // Path() + "/" + name.
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

// Makes `folder` the current one while it lives: the app's start-up writes its templates
// into the current folder, which must be the test's own.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(old_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path old_;
};

// Plain file helpers for tests: read the whole file (empty string when it doesn't exist
// is not assumed: it fails the test), write bytes, create parent folders.
std::string ReadTestFile(const std::string& path);
void WriteTestFile(const std::string& path, std::string_view bytes);
// Everything under `folder` by its path inside it ("Books/List.md"), a linked folder not
// entered: a file's bytes, "<folder>" for a folder. Empty when the folder isn't there.
std::map<std::string, std::string> FilesUnder(const std::string& folder);
// `size` bytes for a test file, each unlike its neighbours, so that a byte out of place
// shows; a shorter pattern is the start of a longer one.
std::string PatternBytes(std::size_t size);

}  // namespace scrivlet::testing
