// A small local block in front of a converter's output string.
#pragma once

#include <cstddef>
#include <string>

namespace scrivlet {

// Collects a converter's output in a local block of `kSize` bytes, so that the string grows
// once per block rather than once per run of plain bytes: a typical text has a byte to
// convert every line or so, and a string append per run cost more than the copying itself.
// What the block holds goes on to the string when the block is full and on Drain, which
// the converter calls at its end.
template <std::size_t kSize>
class StagedOutput {
 public:
  explicit StagedOutput(std::string& out) : out_(out) {}
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Where the next `size` bytes at most go (`size` no more than kSize); Advance then says
  // how far they reached.
  char* Room(std::size_t size) {
    if (used_ + size > kSize) Drain();
    return block_ + used_;
  }
  void Advance(const char* end) { used_ = static_cast<std::size_t>(end - block_); }
  void Drain() {
    out_.append(block_, used_);
    used_ = 0;
  }

 private:
  std::string& out_;
  std::size_t used_ = 0;
  char block_[kSize];
};

}  // namespace scrivlet
