// scrivlet-cli against writes that fail from outside: devices named as the page, a full file
// system and a read-only one. Each of the run's writes (settings, template, drawing, page)
// fails in turn; the failing file and every later one keep their old bytes, no temporary
// file stays, the message names the file and the exit status is 2.
//
// The full and read-only file systems are a small tmpfs and a read-only bind mount, made in
// a mount namespace of the test process's own: the mounts are private to it and vanish with
// it, whatever happens. Where mounting is not allowed (not root, a container without
// CAP_SYS_ADMIN) those tests skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/conversion_settings.h"
#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

constexpr std::int32_t kDrawnMemo = 9000001;

std::string Archive() {
  return MemoPadBuilder()
      .Category(1, "Work")
      .Memo({.record_id = kDrawnMemo, .text = "Map\r\nof the site", .category_index = 1})
      .Memo({.record_id = 2, .text = "Plain note"})
      .Build();
}

std::string DrawingDatabase() {
  return testing::PalmDatabase(
      testing::kMemoPlusVariant1,
      {testing::Variant1Record(kDrawnMemo, "Map", testing::DrawingBytes({{0, 0}, {80, 70}}))});
}

TEST(CliSpecialFilesTest, APageNamedByADeviceIsWrittenIntoIt) {
  TempDir dir;
  WriteTestFile(dir.File("Memopad.dat"), Archive());
  const auto run_with_output = [&](const std::string& output) {
    WriteTestFile(dir.File("S.INI"), "[File Locations]\r\nInput=Memopad.dat\r\nOutput=" + output +
                                         "\r\n[Categories]\r\nUnfiled=1\r\nWork=1\r\n");
    return RunCli({"/AUTO"}, dir.Path(), dir.File("S.INI"));
  };

  // The page goes to standard output between the log lines.
  CliResult piped = run_with_output("/dev/stdout");
  EXPECT_EQ(piped.exit_status, 0) << piped.err;
  const std::string head = "Loading MemoPad File...\nStarting Conversion...\n<HTML>\r\n";
  const std::string tail = "</HTML>\r\nConversion Complete.\n/dev/stdout has been created.\n";
  EXPECT_EQ(piped.out.substr(0, head.size()), head);
  ASSERT_GE(piped.out.size(), tail.size());
  EXPECT_EQ(piped.out.substr(piped.out.size() - tail.size()), tail);
  EXPECT_NE(piped.out.find("of the site"), std::string::npos);

  // Nodes of the test's own with the numbers of /dev/full and /dev/null, so that a fault
  // can never replace the system's.
  if (mknod(dir.File("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
      mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make device nodes here: " << std::strerror(errno);
  }
  CliResult full = run_with_output("full");
  EXPECT_EQ(full.exit_status, 2);
  EXPECT_EQ(full.err, "Pilot Scrivlet: Disk full: full\n");
  EXPECT_EQ(full.out, "Loading MemoPad File...\nStarting Conversion...\n");
  EXPECT_TRUE(IsCharacterDevice(dir.File("full")));

  CliResult discarded = run_with_output("null");
  EXPECT_EQ(discarded.exit_status, 0) << discarded.err;
  EXPECT_TRUE(IsCharacterDevice(dir.File("null")));
}

// Empty when this process may make private mounts; else why not.
const std::string& MountingRefused() {
  static const std::string refusal = []() -> std::string {
    if (unshare(CLONE_NEWNS) != 0) {
      return std::string("no mount namespace of our own: ") + std::strerror(errno);
    }
    // Nothing mounted from here on reaches the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("cannot make the mounts private: ") + std::strerror(errno);
    }
    return "";
  }();
  return refusal;
}

// A mount that is undone when the test ends, also when it fails half way.
class ScopedMount {
 public:
  explicit ScopedMount(std::string target) : target_(std::move(target)) {}
  ~ScopedMount() {
    if (mounted_) umount2(target_.c_str(), MNT_DETACH);
  }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;

  // A tmpfs of `kilobytes`, or the reason it can't be made.
  std::string Tmpfs(int kilobytes) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    return Done(mount("tmpfs", target_.c_str(), "tmpfs", 0, options.c_str()));
  }
  // `source` seen read-only at the target.
  std::string ReadOnlyBind(const std::string& source) {
    std::string failure = Done(mount(source.c_str(), target_.c_str(), nullptr, MS_BIND, nullptr));
    if (!failure.empty()) return failure;
    return Done(
        mount(nullptr, target_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr));
  }

 private:
  std::string Done(int result) {
    if (result != 0) return std::string("mount: ") + std::strerror(errno);
    mounted_ = true;
    return "";
  }
  std::string target_;
  bool mounted_ = false;
};

// Fills the file system that holds `folder` to the last byte.
void FillUp(const std::string& folder) {
  const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(errno, ENOSPC);
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

enum class Fault { kFull, kReadOnly };
// The run's writes in the order it makes them; the drawing is written (staged) while the
// page is still being written, and put in place with the page, last.
enum class Step { kSettings, kHeaderTemplate, kDrawing, kPage };

struct FaultCase {
  Step failing;
  Fault fault;
  std::string message;  // after "Pilot Scrivlet: "; "<F>" stands for the faulty folder
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << '"' << c.message << '"'; }

class CliWriteFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CliWriteFaultTest, TheFailingFileAndEveryLaterOneKeepTheirBytes) {
  if (!MountingRefused().empty()) {
    GTEST_SKIP() << "mounting is not allowed here (" << MountingRefused()
                 << "); run as root with CAP_SYS_ADMIN to test full and read-only file systems";
  }
  const FaultCase& c = GetParam();
  TempDir dir;
  const std::string normal = dir.File("home");
  const std::string faulty = dir.File("faulty");
  const std::string staging = dir.File("staging");  // what the read-only mount shows
  for (const std::string& folder : {normal, faulty, staging}) fs::create_directory(folder);
  // Old files are made where the faulty mount will show them.
  const std::string old_files_at = c.fault == Fault::kReadOnly ? staging : faulty;
  const auto at = [&](Step step, const std::string& name) {
    return (c.failing == step ? faulty : normal) + "/" + name;
  };
  ScopedMount mount(faulty);
  if (c.fault == Fault::kFull) {
    const std::string failure = mount.Tmpfs(64);
    if (!failure.empty()) GTEST_SKIP() << "cannot mount a tmpfs here: " << failure;
  }

  WriteTestFile(normal + "/Palm/Memopad/Memopad.dat", Archive());
  WriteTestFile(normal + "/Palm/Backup/MemoPlusDrawingDB.PDB", DrawingDatabase());
  const bool drawings = c.failing != Step::kPage;
  // The drawings go to the page's folder, where the page's own temporary file is made first;
  // for the drawing to fail first, the page there is a link to a file elsewhere.
  const std::string site =
      c.failing == Step::kDrawing || c.failing == Step::kPage ? faulty : normal;
  const std::string page = site + "/page.htm";
  const std::string page_file = c.failing == Step::kDrawing ? normal + "/page.htm" : page;
  const std::string jpeg = site + "/MPD" + std::to_string(kDrawnMemo) + ".jpg";
  const std::string settings = at(Step::kSettings, "SCRIVLET.INI");
  // The templates live in the current folder.
  const std::string working = c.failing == Step::kHeaderTemplate ? faulty : normal;
  const std::string header = working + "/SVLHead.txt";

  // The old files: a header template that counts as changed (the built-in lines with LF
  // ends, short of the editor's empty last line), so the run saves it again.
  const LineList built_in = BuiltInHeaderLines();
  std::string header_lf;
  for (const std::string& line : built_in) header_lf += line + "\n";
  std::map<std::string, std::string> old_files = {
      {settings, "[File Locations]\r\nInput=" + normal +
                     "/Palm/Memopad/Memopad.dat\r\nOutput=" + page +
                     "\r\n[Page Settings]\r\nAdvanced=0\r\n[Categories]\r\nUnfiled=1\r\nWork=1\r\n"
                     "[Memo PLUS]\r\nDoDrawings=" +
                     (drawings ? "1" : "0") + "\r\n"},
      {header, header_lf},
      {page_file, "the old page"},
      {jpeg, "the old drawing"},
  };
  const auto staged = [&](const std::string& path) {
    return path.rfind(faulty, 0) == 0 ? old_files_at + path.substr(faulty.size()) : path;
  };
  for (const auto& [path, bytes] : old_files) WriteTestFile(staged(path), bytes);
  if (page_file != page) fs::create_symlink(page_file, staged(page));
  if (c.fault == Fault::kFull) {
    FillUp(faulty);
  } else {
    const std::string failure = mount.ReadOnlyBind(staging);
    if (!failure.empty()) GTEST_SKIP() << "cannot bind-mount read-only here: " << failure;
  }

  CliResult result = RunCli({"/AUTO"}, working, settings);
  std::string message = c.message;
  if (std::size_t f = message.find("<F>"); f != std::string::npos) message.replace(f, 3, faulty);
  EXPECT_EQ(result.err, "Pilot Scrivlet: " + message + "\n");
  EXPECT_EQ(result.exit_status, 2);

  // The failing file and the ones after it as they were; the footer template is written
  // right after the header.
  std::vector<std::string> unchanged;
  switch (c.failing) {
    case Step::kSettings:
      unchanged.push_back(settings);
      [[fallthrough]];
    case Step::kHeaderTemplate:
      unchanged.push_back(header);
      EXPECT_FALSE(fs::exists(working + "/SVLFoot.txt"));
      [[fallthrough]];
    case Step::kDrawing:
    case Step::kPage:  // the page's run converts no drawing: its old one stays too
      unchanged.push_back(jpeg);
      unchanged.push_back(page_file);
  }
  for (const std::string& path : unchanged) EXPECT_EQ(ReadTestFile(path), old_files[path]) << path;
  if (c.failing != Step::kSettings) {
    EXPECT_NE(ReadTestFile(settings).find("Prefix=MPD"), std::string::npos);
  }
  // No temporary file anywhere: their names start with a dot.
  for (const std::string& folder : {normal, faulty}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info) {
  const char* steps[] = {"Settings", "HeaderTemplate", "Drawing", "Page"};
  return std::string(info.param.fault == Fault::kFull ? "Full" : "ReadOnly") +
         steps[static_cast<int>(info.param.failing)];
}

INSTANTIATE_TEST_SUITE_P(
    EachWrite, CliWriteFaultTest,
    ::testing::Values(
        FaultCase{Step::kSettings, Fault::kFull, "Disk full: <F>/SCRIVLET.INI"},
        FaultCase{Step::kHeaderTemplate, Fault::kFull, "Disk full: SVLHead.txt"},
        FaultCase{Step::kDrawing, Fault::kFull, "Disk full: <F>/MPD9000001.jpg"},
        FaultCase{Step::kPage, Fault::kFull, "Disk full: <F>/page.htm"},
        FaultCase{Step::kSettings, Fault::kReadOnly, "Cannot create file <F>/SCRIVLET.INI"},
        FaultCase{Step::kHeaderTemplate, Fault::kReadOnly, "Cannot create file SVLHead.txt"},
        FaultCase{Step::kDrawing, Fault::kReadOnly, "Read-only file system: <F>/MPD9000001.jpg"},
        FaultCase{Step::kPage, Fault::kReadOnly, "Read-only file system: <F>/page.htm"}),
    CaseName);

}  // namespace
}  // namespace scrivlet
