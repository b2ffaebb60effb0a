// An output made in one buffer and written on in large blocks.
#pragma once

#include <charconv>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "core/platform/file_writer.h"

namespace scrivlet {

// Collects an output (the page, the ENEX file) in one reused buffer and writes it to `out`
// a block at a time, so that an item costs appends to the buffer and no write of its own.
// Items are appended to Text() directly, each followed by EndItem; lines from elsewhere (the
// header and footer templates) come through WriteLine. Flush writes what is held.
class OutputBuffer final : public LineWriter {
 public:
  // The file writer takes whole blocks of this size straight to the file; the bytes of the
  // item that passed the block's end wait here for the next.
  static constexpr std::size_t kBlock = AtomicFileWriter::kWriteBlock;

  explicit OutputBuffer(LineWriter& out) : out_(out) { text_.reserve(kBlock + kBlock / 2); }

  std::string& Text() { return text_; }
  // Writes a block once one is held.
  void EndItem() {
    if (text_.size() < kBlock) return;
    out_.Write(std::string_view(text_).substr(0, kBlock));
    text_.erase(0, kBlock);
  }
  void WriteLine(std::string_view line) override {
    text_ += line;
    text_ += "\r\n";
    EndItem();
  }
  void Write(std::string_view bytes) override {
    text_ += bytes;
    EndItem();
  }
  void Flush() {
    if (text_.empty()) return;
    out_.Write(text_);
    text_.clear();
  }

 private:
  LineWriter& out_;
  std::string text_;
};

inline void AppendNumber(std::string& text, std::size_t number) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), number);
  // Pointer and length: the iterator pair form goes through replace().
  text.append(digits, static_cast<std::size_t>(end.ptr - digits));
}

}  // namespace scrivlet
