// make_demo_memo_database: writes the project's demo memo database (the handheld's copy of the
// demo archive's memos) to the path given.
#include <cstdio>
#include <exception>

#include "core/file_io.h"
#include "support/pdb_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MemoDB.PDB\n", argv[0]);
    return 2;
  }
  try {
    scrivlet::WriteFileAtomically(argv[1], scrivlet::testing::DemoMemoDatabase());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
