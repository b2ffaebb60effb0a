// The fuzz input as a file on disk, so the readers open it the way the program does.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace scrivlet::fuzzing {

// One file per process (libFuzzer's -jobs start several), removed at exit.
inline const std::string& InputPath() {
  static const std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() /
                     ("scrivlet-fuzz-" + std::to_string(getpid()) + ".bin"))
                        .string();
    static std::string for_exit;
    for_exit = p;
    std::atexit([] { std::remove(for_exit.c_str()); });
    return p;
  }();
  return path;
}

// Replaces the file's content with the bytes; aborts when it can't, as that is no finding.
inline const std::string& WriteInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = InputPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
      std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

}  // namespace scrivlet::fuzzing
