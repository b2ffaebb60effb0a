// io_floor: what a run does with the bytes when making the page is taken out, to time the
// whole run against (scripts/bench-run.sh, FORMS=floor). It reads the archive as a run
// does, writes a file as large as the page through the run's own file writer (each byte
// of it put in memory once, copied from the archive, as making the page puts each byte
// there once) and puts it in place of the last one. What a run takes beyond this is the
// parsing, the title lists and the memo text conversion.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "core/platform/byte_buffer.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_writer.h"
#include "tool_arguments.h"

int main(int argc, char** argv) {
  if (const auto status =
          scrivlet::tools::CheckArguments(argc, argv, 3, 3, "ARCHIVE BYTES OUTPUT")) {
    return *status;
  }
  std::size_t size = 0;
  const std::string_view count = argv[2];
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), size);
  if (error != std::errc() || end != count.data() + count.size()) {
    std::fprintf(stderr, "%s: BYTES must be a whole number, not %s\n", argv[0], argv[2]);
    return 2;
  }
  try {
    const scrivlet::ByteBuffer archive = scrivlet::ReadFileBytes(argv[1]);
    const std::string_view from = archive.View();
    if (from.empty()) throw std::runtime_error(std::string(argv[1]) + " is empty");
    scrivlet::AtomicFileWriter out(argv[3],
                                   scrivlet::AtomicFileWriter::CreateFailure::kSystemReason);
    out.SetSyncOnCommit(false);
    // Blocks of the size the page is handed on in.
    std::string block(std::size_t{256} << 10, '\0');
    std::size_t at = 0;
    for (std::size_t written = 0; written < size;) {
      const std::size_t length = std::min({block.size(), size - written, from.size() - at});
      std::memcpy(block.data(), from.data() + at, length);
      out.Write(std::string_view(block.data(), length));
      written += length;
      at = (at + length) % from.size();
    }
    out.Commit();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
