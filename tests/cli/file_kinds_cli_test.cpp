// A file of another kind given to scrivlet-cli: refused with its message and exit status 2,
// nothing written, run directly or by /AUTO.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/file_writer.h"
#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::CliResult;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

constexpr const char* kRefusal =
    "Pilot Scrivlet: address.dat is the desktop software's Address Book archive, not a Memo "
    "Pad archive: convert memopad.dat from the memopad folder beside its folder\n";

bool FolderHoldsOnly(const TempDir& dir, const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found == names;
}

TEST(FileKindsCliTest, AnotherKindIsRefusedWithNothingWritten) {
  TempDir dir;
  WriteTestFile(dir.File("address.dat"),
                testing::MemoPadBuilder().Tag({"\x00\x01\x42\x41", 4}).Build());

  CliResult direct = RunCli({"address.dat", "-o", "page.htm"}, dir.Path(), "");
  EXPECT_EQ(direct.exit_status, 2);
  EXPECT_EQ(direct.err, kRefusal);
  EXPECT_EQ(direct.out, "");
  CliResult listed = RunCli({"address.dat", "--list"}, dir.Path(), "");
  EXPECT_EQ(listed.exit_status, 2);
  EXPECT_EQ(listed.err, kRefusal);
  EXPECT_TRUE(FolderHoldsOnly(dir, {"address.dat"}));

  WriteTestFile(dir.File("S.INI"), "[File Locations]\r\nInput=address.dat\r\nOutput=page.htm\r\n");
  CliResult automatic = RunCli({"/AUTO"}, dir.Path(), dir.File("S.INI"));
  EXPECT_EQ(automatic.exit_status, 2);
  EXPECT_EQ(automatic.err, kRefusal);
  EXPECT_FALSE(std::filesystem::exists(dir.File("page.htm")));
}

}  // namespace
}  // namespace scrivlet
