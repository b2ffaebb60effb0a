// The page written to standard output instead of a file (the command line's "-o -").
#pragma once

#include <string>
#include <string_view>

#include "core/platform/file_writer.h"

namespace scrivlet {

// Buffers lines and hands them to standard output's descriptor as they are: no text-mode
// translation on Windows, where the page's CR LF would otherwise gain another CR. A failed
// write raises the file writer's message for the name "standard output" ("Disk full:
// standard output"). Nothing is sent until Flush or the buffer fills.
class StandardOutputWriter : public LineWriter {
 public:
  void Write(std::string_view bytes) override;
  void WriteLine(std::string_view line) override;
  // Sends what is buffered; raises on failure.
  void Flush();

  static constexpr const char* kName = "standard output";

 private:
  static constexpr std::size_t kFlushThreshold = 1 << 20;
  void WriteOut(std::string_view bytes);

  std::string buffer_;
};

}  // namespace scrivlet
