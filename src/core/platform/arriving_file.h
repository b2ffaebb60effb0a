// A whole file read on a second thread while its first bytes are already being parsed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "core/platform/byte_buffer.h"
#include "core/platform/file_reader.h"

namespace scrivlet {

// Reads the file's `expected` bytes (its size when opened) into one buffer on a thread of
// its own, a piece at a time, so that the caller can parse the bytes that have arrived
// while the rest are read: reading a large archive and parsing it then take about as long
// as the reading alone. With no thread to be had, everything is read at once, at the start.
//
// Only the first WaitFor() bytes of Expected() may be read. Finish gives the whole file,
// read on to its actual end; when that is not as long as expected (the file changed
// meanwhile), what was parsed is not the file's, and the caller parses the whole again.
class ArrivingFile {
 public:
  // `file` must outlive this; nothing else may read it meanwhile.
  explicit ArrivingFile(FileToRead& file);
  ~ArrivingFile();
  ArrivingFile(const ArrivingFile&) = delete;
  ArrivingFile& operator=(const ArrivingFile&) = delete;

  // The buffer the bytes arrive in, as long as the file was when opened.
  std::string_view Expected() const { return buffer_.View(); }
  // Waits until the first `count` bytes have arrived, or the reading has ended (the file
  // ended early, or a read failed); how many have arrived.
  std::size_t WaitFor(std::size_t count);
  // Waits for the reading to end and reads on to the file's end: the whole file. Raises
  // the reading's failure ("Cannot open file").
  ByteBuffer Finish();

 private:
  // The piece read at a time: a huge page, so each piece is faulted in at one fault.
  static constexpr std::size_t kPiece = std::size_t{2} << 20;

  void ReadPieces() noexcept;

  FileToRead& file_;
  ByteBuffer buffer_;
  std::atomic<std::size_t> arrived_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;          // under mutex_
  bool waiting_ = false;        // under mutex_: the parser waits for bytes
  std::exception_ptr failure_;  // set before ended_
  std::thread reader_;
};

}  // namespace scrivlet
