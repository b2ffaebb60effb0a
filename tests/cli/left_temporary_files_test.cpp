// A run of an output removes the temporary files that killed runs of this program left in
// the folders it writes (the page's, the Markdown folder's), and no other file.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

// The temporary name a run in a process that has ended gave `name`.
std::string LeftBehind(const std::string& name) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  std::string id;
  for (auto n = static_cast<unsigned long>(child); id.empty() || n > 0; n /= 36) {
    id.insert(id.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
  }
  return "." + name + ".~" + id + ".x1Y2z3";
}

TEST(LeftTemporaryFilesTest, ARunRemovesWhatKilledRunsLeftInItsFoldersAndNothingElse) {
  TempDir dir;
  WriteTestFile(dir.File("Memopad/Memopad.dat"), testing::DemoMemoPadArchive());
  WriteTestFile(dir.File("Backup/MemoPlusDrawingDB.PDB"), testing::DemoMemoPlusDatabase());
  fs::create_directories(dir.File("out/notes/attachments"));
  for (const std::string output : {"out/page.htm", "out/notes.md"}) {
    SCOPED_TRACE(output);
    ASSERT_EQ(RunCli({"Memopad/Memopad.dat", "-o", output}, dir.Path(), "").exit_status, 0);
    const std::vector<std::string> left = {"out/" + LeftBehind("page.htm"),
                                           "out/" + LeftBehind("MPD9000001.jpg"),
                                           "out/notes/" + LeftBehind(".scrivlet-manifest"),
                                           "out/notes/attachments/" + LeftBehind("MPD9000001.jpg")};
    const std::vector<std::string> others = {"out/.page.htm.x1Y2z3", "out/notes/.mine.~zz",
                                             "out/.page.htm.~1.x1Y2z3"};
    for (const std::string& file : left) WriteTestFile(dir.File(file), "left");
    for (const std::string& file : others) WriteTestFile(dir.File(file), "not ours");
    ASSERT_EQ(RunCli({"Memopad/Memopad.dat", "-o", output}, dir.Path(), "").exit_status, 0);
    const bool markdown = output.ends_with(".md");
    for (const std::string& file : left) {
      // Only in the folders this output writes.
      EXPECT_EQ(fs::exists(dir.File(file)), !markdown && file.starts_with("out/notes/")) << file;
      fs::remove(dir.File(file));
    }
    for (const std::string& file : others) EXPECT_TRUE(fs::exists(dir.File(file))) << file;
  }
}
#endif

}  // namespace
}  // namespace scrivlet
