// The page's output buffer: lines appended in place, handed on in large blocks.
#pragma once

#include <charconv>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "core/platform/file_writer.h"
#include "core/writers/write_behind.h"

namespace scrivlet {

// Collects the page in a reused buffer and writes it on in large blocks, so that a memo costs
// appends to a buffer and no write of its own. Lines are appended to Text() directly and
// ended with EndLine; other writers (the drawing step) go through WriteLine. Finish writes
// the rest.
class PageBuffer final : public LineWriter {
 public:
  static constexpr std::size_t kBlock = std::size_t{256} << 10;

  // Who writes the full blocks: this thread, or a second one while this one fills the next
  // block (WriteBehind). A block handed to another core has to travel there and its buffer
  // back, which costs more than the writing saves unless this thread has slow work of its
  // own to do meanwhile, as encoding drawings is.
  enum class Writing { kHere, kBehind };

  PageBuffer(LineWriter& out, Writing writing) : out_(out), behind_(out), writing_(writing) {
    text_.reserve(kBlock + kBlock / 2);
  }

  std::string& Text() { return text_; }
  void EndLine() {
    text_ += "\r\n";
    HandIfFull();
  }
  void HandIfFull() {
    if (text_.size() < kBlock) return;
    if (writing_ == Writing::kBehind) {
      behind_.Hand(text_);
    } else {
      out_.Write(text_);
      text_.clear();
    }
  }
  void WriteLine(std::string_view line) override {
    text_ += line;
    EndLine();
  }
  void Write(std::string_view bytes) override {
    text_ += bytes;
    HandIfFull();
  }
  // Writes everything appended so far; the page can go on after it.
  void Finish() {
    behind_.Finish(text_);
    text_.clear();
  }

 private:
  LineWriter& out_;
  WriteBehind behind_;
  Writing writing_;
  std::string text_;
};

inline void AppendNumber(std::string& text, std::size_t number) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), number);
  // Pointer and length: the iterator pair form goes through replace().
  text.append(digits, static_cast<std::size_t>(end.ptr - digits));
}

}  // namespace scrivlet
