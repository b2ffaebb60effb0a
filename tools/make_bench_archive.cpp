// make_bench_archive: writes the large synthetic archive used to time whole conversions.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>
#include <system_error>

#include "core/platform/file_writer.h"
#include "support/synthetic_archive.h"
#include "tool_arguments.h"

int main(int argc, char** argv) {
  if (const auto status =
          scrivlet::tools::CheckArguments(argc, argv, 1, 2, "OUTPUT.dat [MEMO_COUNT]")) {
    return *status;
  }
  int memos = 100000;
  if (argc == 3) {
    const std::string_view count = argv[2];
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), memos);
    if (error != std::errc() || end != count.data() + count.size() || memos < 0) {
      std::fprintf(stderr, "%s: MEMO_COUNT must be a whole number, not %s\n", argv[0], argv[2]);
      return 2;
    }
  }
  try {
    scrivlet::WriteFileAtomically(argv[1], scrivlet::testing::SyntheticArchive(memos));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
