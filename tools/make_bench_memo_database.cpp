// make_bench_memo_database: writes the large synthetic memo database (the handheld's
// MemoDB.pdb) used to time whole conversions of one.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>
#include <system_error>

#include "core/platform/file_writer.h"
#include "support/synthetic_archive.h"
#include "tool_arguments.h"

namespace {

constexpr int kMostRecords = 0xFFFF;

}  // namespace

int main(int argc, char** argv) {
  if (const auto status =
          scrivlet::tools::CheckArguments(argc, argv, 1, 2, "MemoDB.pdb [RECORD_COUNT]")) {
    return *status;
  }
  int records = kMostRecords;
  if (argc == 3) {
    const std::string_view count = argv[2];
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), records);
    if (error != std::errc() || end != count.data() + count.size() || records < 0 ||
        records > kMostRecords) {
      std::fprintf(stderr, "%s: RECORD_COUNT must be a whole number up to %d, not %s\n", argv[0],
                   kMostRecords, argv[2]);
      return 2;
    }
  }
  try {
    scrivlet::WriteFileAtomically(argv[1], scrivlet::testing::SyntheticMemoDatabase(records));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
