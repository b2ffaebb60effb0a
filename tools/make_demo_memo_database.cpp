// make_demo_memo_database: writes the project's demo memo database (the handheld's copy of
// the demo archive's memos) to the path given.
#include <cstdio>
#include <exception>

#include "core/platform/file_writer.h"
#include "support/pdb_builder.h"
#include "tool_arguments.h"

int main(int argc, char** argv) {
  if (const auto status = scrivlet::tools::CheckArguments(argc, argv, 1, 1, "MemoDB.PDB")) {
    return *status;
  }
  try {
    scrivlet::WriteFileAtomically(argv[1], scrivlet::testing::DemoMemoDatabase());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
