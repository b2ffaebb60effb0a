// End-to-end tests of the scrivlet program: automatic mode, with a display and without one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/memo_pad_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

namespace fs = std::filesystem;

struct ProgramResult {
  int exit_status = -1;
  std::string out;
  std::string err;
  friend bool operator==(const ProgramResult&, const ProgramResult&) = default;
};

void PrintTo(const ProgramResult& r, std::ostream* out) {
  *out << "exit " << r.exit_status << ", stdout \"" << r.out << "\", stderr \"" << r.err << '"';
}

enum class Display { kNone, kOffscreen };

// Runs a program in `folder` with the settings file there, as from a shell; no display at
// all, or Qt's offscreen one. A program still running after 60 seconds (a window waiting
// for a user) is killed and fails the test.
ProgramResult RunProgram(const char* program, const std::vector<std::string>& arguments,
                         const TempDir& folder, Display display) {
  const std::string out_path = folder.File(".stdout");
  const std::string err_path = folder.File(".stderr");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(folder.Path().c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    if (display == Display::kOffscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SCRIVLET_INI", folder.File("SCRIVLET.INI").c_str(), 1);
    setenv("HOME", folder.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << program << " did not end";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ProgramResult result;
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadTestFile(out_path);
  result.err = ReadTestFile(err_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return result;
}

std::string Archive() {
  return MemoPadBuilder()
      .Category(1, "Business")
      .Memo({.record_id = 1, .text = "Budget", .category_index = 1})
      .Build();
}

TEST(WindowProgramTest, WithoutADisplayTheWindowIsRefusedWithStatusTwo) {
  TempDir folder;
  const ProgramResult result = RunProgram(SCRIVLET_GUI_PATH, {}, folder, Display::kNone);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("needs a display"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(folder.File("SCRIVLET.INI")));
}

TEST(WindowProgramTest, WithoutADisplayAutoRunsAsTheWindowlessCommand) {
  const struct {
    const char* label;
    std::string ini;
    std::string archive;
  } kCases[] = {
      {"complete", "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n", Archive()},
      {"refused", "", Archive()},
      {"damaged archive", "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n",
       std::string("\0\x01PM", 4)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    ProgramResult results[2];
    const char* const programs[] = {SCRIVLET_GUI_PATH, SCRIVLET_CLI_PATH};
    for (int i = 0; i < 2; ++i) {
      TempDir folder;
      WriteTestFile(folder.File("Memopad.dat"), c.archive);
      WriteTestFile(folder.File("SCRIVLET.INI"), c.ini);
      results[i] = RunProgram(programs[i], {"/AUTO"}, folder, Display::kNone);
      // Messages name the folder; make the two runs comparable.
      for (std::string* text : {&results[i].out, &results[i].err}) {
        for (auto at = text->find(folder.Path()); at != std::string::npos;
             at = text->find(folder.Path())) {
          text->replace(at, folder.Path().size(), "<folder>");
        }
      }
    }
    EXPECT_EQ(results[0], results[1]);
  }
}

TEST(WindowProgramTest, AutoWithADisplayConvertsAndEndsWithoutShowingTheWindow) {
  TempDir folder;
  WriteTestFile(folder.File("Memopad.dat"), Archive());
  WriteTestFile(folder.File("SCRIVLET.INI"),
                "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n"
                "[Categories]\r\nBusiness=1\r\n");
  const ProgramResult result =
      RunProgram(SCRIVLET_GUI_PATH, {"/auto"}, folder, Display::kOffscreen);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(ReadTestFile(folder.File("page.htm")).find("Budget"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder.File("SVLHead.txt")));
}

}  // namespace
}  // namespace scrivlet
