// Standard output as a page's destination: the buffering, shared by both platforms.
#include "core/platform/standard_output.h"

namespace scrivlet {

void StandardOutputWriter::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushThreshold) Flush();
}

void StandardOutputWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void StandardOutputWriter::Flush() {
  // Emptied first, so that a failure is not met again by a later flush.
  const std::string bytes = std::move(buffer_);
  buffer_.clear();
  WriteOut(bytes);
}

}  // namespace scrivlet
