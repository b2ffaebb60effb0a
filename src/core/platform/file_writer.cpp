// The file layer's buffering and whole-file replacement, shared by both platforms.
#include "core/platform/file_writer.h"

#include "core/errors.h"

namespace scrivlet {

void AtomicFileWriter::Write(std::string_view bytes) {
  if (bytes.size() >= kDirectWriteSize) {
    // What is buffered goes first, as it is: copying a large block behind it would cost a
    // copy and make the buffer grow past its size.
    if (!buffer_.empty()) Flush();
    return WriteOut(bytes);
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushThreshold) Flush();
}

void AtomicFileWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void AtomicFileWriter::Flush() {
  WriteOut(buffer_);
  buffer_.clear();
}

void AtomicFileWriter::Fail(int error_number) {
  throw ScrivletError(IoFailureMessage(error_number, path_));
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (HoldsExactly(path, bytes)) return;
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace scrivlet
