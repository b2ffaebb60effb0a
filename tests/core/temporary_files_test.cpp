// The temporary files' one name pattern, a later run's removal of those that killed runs
// left (and of nothing else), and a signal during a write removing the run's own.
#include "core/platform/temporary_files.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/writers/common/file_change_hook.h"
#include "core/writers/common/file_output.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteTestFile;

TEST(TemporaryFilesTest, OnePatternNamesTheFileAndTheProcess) {
  unsigned long process = 0;
  const std::string own = TemporaryNameStart("page.htm") + "aB3xYz";
  EXPECT_TRUE(own.starts_with(".page.htm.~"));
  ASSERT_TRUE(IsTemporaryName(own, process));
  EXPECT_EQ(process, ThisProcess());
  ASSERT_TRUE(IsTemporaryName(".notes.md.~zz.000000", process));
  EXPECT_EQ(process, 35u * 36 + 35);
  // Others' temporary files and the user's own files are not this program's.
  for (const char* name : {".page.htm.abc123", "page.htm.~1.abcdef", ".page.htm.~1.abc",
                           ".page.htm.~.abcdef", ".~1.abcdef", ".page.htm.~1.abc-ef",
                           ".page.htm.~1!.abcdef", ".page.htm.~1abcdef", "page.htm"}) {
    EXPECT_FALSE(IsTemporaryName(name, process)) << name;
  }
}

#ifndef _WIN32
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A process id no process has now: a child that has ended and been waited for.
unsigned long EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<unsigned long>(child);
}

std::string Base36(unsigned long id) {
  std::string text;
  for (; text.empty() || id > 0; id /= 36)
    text.insert(text.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[id % 36]);
  return text;
}

TEST(TemporaryFilesTest, ALaterRunRemovesOnlyWhatEndedRunsLeft) {
  TempDir dir;
  const std::string ended = ".page.htm.~" + Base36(EndedProcess()) + ".Ab12Cd";
  const std::string own = TemporaryNameStart("page.htm") + "Ab12Cd";
  const std::string running = ".page.htm.~1.Ab12Cd";  // process 1 always runs
  const std::set<std::string> kept = {own,        running,           ".page.htm.Ab12Cd",
                                      "page.htm", ".page.htm.~1x.A", "folder"};
  for (const std::string& name : {ended, own, running, std::string(".page.htm.Ab12Cd"),
                                  std::string("page.htm"), std::string(".page.htm.~1x.A")}) {
    WriteTestFile(dir.File(name), "bytes");
  }
  fs::create_directory(dir.File("folder"));
  // A link and a folder with an ended run's name are no temporary file of it.
  const std::string ended_link = ".link.~" + Base36(EndedProcess()) + ".Ab12Cd";
  const std::string ended_folder = ".dir.~" + Base36(EndedProcess()) + ".Ab12Cd";
  fs::create_symlink(dir.File("page.htm"), dir.File(ended_link));
  fs::create_directory(dir.File(ended_folder));
  RemoveLeftTemporaryFiles(dir.Path() + "/");
  std::set<std::string> expected = kept;
  expected.insert({ended_link, ended_folder});
  EXPECT_EQ(NamesIn(dir.Path()), expected);
}

// The child's write blocks where its temporary file exists, until the parent's signal.
int write_end = -1;
void BlockUntilSignalled(const std::string&) {
  const char ready = 'r';
  [[maybe_unused]] const ssize_t sent = write(write_end, &ready, 1);
  for (;;) pause();
}

TEST(TemporaryFilesTest, ASignalDuringAWriteRemovesTheTemporaryFileAndSetsTheStatus) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TempDir dir;
    const std::string page = dir.File("page.htm");
    WriteTestFile(page, "the earlier page");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      write_end = ready[1];
      RemoveTemporaryFilesOnInterrupt();
      SetFileChangeHook(BlockUntilSignalled);
      UnlessUnchangedFileWriter out(page);
      out.Write("the new page");
      out.Commit();
      _exit(99);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    unsigned long process = 0;
    std::size_t temporary = 0;
    for (const std::string& name : NamesIn(dir.Path())) temporary += IsTemporaryName(name, process);
    EXPECT_EQ(temporary, 1u);
    kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"page.htm"});
    EXPECT_EQ(testing::ReadTestFile(page), "the earlier page");
  }
}

// A page's images wait staged, closed, until the page is done: hundreds of records at once,
// and a signal removes each of them, the files dropped and taken again before it too.
TEST(TemporaryFilesTest, ASignalRemovesEveryStagedFileHoweverMany) {
  TempDir dir;
  constexpr int kStaged = 300;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    RemoveTemporaryFilesOnInterrupt();
    std::vector<StagedFile> staged;
    for (int round = 0; round < 2; ++round) {
      staged.clear();
      for (int i = 0; i < kStaged; ++i) {
        staged.push_back(StageUnlessUnchanged(dir.File("MPD" + std::to_string(i) + ".jpg"), "x"));
      }
    }
    const char byte = 'r';
    [[maybe_unused]] const ssize_t sent = write(ready[1], &byte, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  EXPECT_EQ(NamesIn(dir.Path()).size(), static_cast<std::size_t>(kStaged));
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{});
}
#endif

}  // namespace
}  // namespace scrivlet
