// A LineWriter that keeps the lines in memory, for tests and fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "core/platform/file_writer.h"

namespace scrivlet::testing {

class StringLineWriter : public LineWriter {
 public:
  void WriteLine(std::string_view line) override {
    text_.append(line);
    text_.append("\r\n");
  }
  void Write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace scrivlet::testing
