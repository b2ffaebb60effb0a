// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <cstddef>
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

// Plain file helpers for tests: read the whole file (empty string when it doesn't exist
// is not assumed: it fails the test), write bytes, create parent folders.
std::string ReadTestFile(const std::string& path);
void WriteTestFile(const std::string& path, std::string_view bytes);
// `size` bytes for a test file, each unlike its neighbours, so that a byte out of place
// shows; a shorter pattern is the start of a longer one.
std::string PatternBytes(std::size_t size);

}  // namespace scrivlet::testing
