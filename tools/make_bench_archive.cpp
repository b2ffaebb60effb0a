// make_bench_archive: writes the large synthetic archive used to time whole conversions.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/file_io.h"
#include "support/synthetic_archive.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.dat [MEMO_COUNT]\n", argv[0]);
    return 2;
  }
  const int memos = argc == 3 ? std::atoi(argv[2]) : 100000;
  try {
    scrivlet::WriteFileAtomically(argv[1], scrivlet::testing::SyntheticArchive(memos));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
