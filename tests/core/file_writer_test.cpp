// Tests of the file layer: replacing files through links and with their mode, failures that
// leave the old file and no temporary file, special files written into or refused, and the
// error-number-to-message table.
#include "core/platform/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using testing::ErrorText;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

// Every name in the folder, so a test sees any temporary file left behind.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

TEST(FileWriterTest, ReplacesTheFileALinkNamesAndKeepsItsMode) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> arrange;  // makes "page.htm" and what it reaches
    std::string written;                          // the file that gets the new bytes
    mode_t mode;                                  // its permission bits afterwards
    std::set<std::string> names;                  // the folder's names afterwards
  };
  const mode_t mask = umask(022);
  const Case cases[] = {
      {"new file", [](const TempDir&) {}, "page.htm", 0644, {"page.htm"}},
      {"old file, mode 0640",
       [](const TempDir& d) {
         WriteTestFile(d.File("page.htm"), "old");
         chmod(d.File("page.htm").c_str(), 0640);
       },
       "page.htm",
       0640,
       {"page.htm"}},
      {"old file, mode 0755",
       [](const TempDir& d) {
         WriteTestFile(d.File("page.htm"), "old");
         chmod(d.File("page.htm").c_str(), 0755);
       },
       "page.htm",
       0755,
       {"page.htm"}},
      {"relative link into a folder",
       [](const TempDir& d) {
         WriteTestFile(d.File("www/real.htm"), "old");
         chmod(d.File("www/real.htm").c_str(), 0600);
         fs::create_symlink("www/real.htm", d.File("page.htm"));
       },
       "www/real.htm",
       0600,
       {"page.htm", "www"}},
      {"chain of links, absolute and relative",
       [](const TempDir& d) {
         WriteTestFile(d.File("real.htm"), "old");
         fs::create_symlink("real.htm", d.File("middle"));
         fs::create_symlink(d.File("middle"), d.File("page.htm"));
       },
       "real.htm",
       0644,
       {"middle", "page.htm", "real.htm"}},
      {"dangling link creates its target",
       [](const TempDir& d) {
         fs::create_directory(d.File("www"));
         fs::create_symlink("www/new.htm", d.File("page.htm"));
       },
       "www/new.htm",
       0644,
       {"page.htm", "www"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.arrange(dir);
    const bool was_link = fs::is_symlink(dir.File("page.htm"));
    WriteFileAtomically(dir.File("page.htm"), "new page\r\n");
    EXPECT_EQ(ReadTestFile(dir.File(c.written)), "new page\r\n");
    EXPECT_EQ(ModeOf(dir.File(c.written)) & 07777, c.mode);
    EXPECT_EQ(fs::is_symlink(dir.File("page.htm")), was_link);
    EXPECT_EQ(Names(dir.Path()), c.names);
    if (fs::is_directory(dir.File("www"))) {
      EXPECT_EQ(Names(dir.File("www")).size(), 1u);
    }
  }
  umask(mask);
}

TEST(FileWriterTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    const char* page;  // in the folder
    std::function<void(const TempDir&)> arrange;
    std::function<void(const std::string&)> write;
    std::string message;  // "<path>" stands for the page's path
  };
  const auto commit_big_page = [](const std::string& path) {
    AtomicFileWriter page(path, AtomicFileWriter::CreateFailure::kSystemReason);
    page.Write(std::string(100000, 'x'));
    page.Commit();
  };
  const auto stop_before_commit = [](const std::string& path) {
    AtomicFileWriter page(path);
    page.Write(std::string(3 << 20, 'x'));  // past the buffer, so bytes reach the disk
    throw ScrivletError("stopped");
  };
  const Case cases[] = {
      {"folder missing", "gone/page.htm", [](const TempDir&) {}, commit_big_page,
       "Path not found: <path>"},
      {"the page is a folder", "page.htm",
       [](const TempDir& d) { fs::create_directory(d.File("page.htm")); }, commit_big_page,
       "File access denied: <path>"},
      {"loop of links", "page.htm",
       [](const TempDir& d) {
         fs::create_symlink("page.htm", d.File("other"));
         fs::create_symlink("other", d.File("page.htm"));
       },
       commit_big_page, "Too many levels of symbolic links: <path>"},
      {"the settings' way of saying it", "page.htm",
       [](const TempDir& d) { fs::create_directory(d.File("page.htm")); },
       [](const std::string& path) { WriteFileAtomically(path, "x"); },
       "Cannot create file <path>"},
      {"the run stops before Commit", "page.htm", [](const TempDir&) {}, stop_before_commit,
       "stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteTestFile(dir.File("other.txt"), "untouched");
    c.arrange(dir);
    const std::set<std::string> before = Names(dir.Path());
    const std::string path = dir.File(c.page);
    std::string expected = c.message;
    if (std::size_t at = expected.find("<path>"); at != std::string::npos) {
      expected.replace(at, 6, path);
    }
    EXPECT_THROW_MSG(c.write(path), ScrivletError, expected);
    EXPECT_EQ(Names(dir.Path()), before);
    EXPECT_EQ(ReadTestFile(dir.File("other.txt")), "untouched");
  }
}

// A staged file holds no open file and leaves the old one until Replace; dropped, moved
// from or replaced, it leaves no temporary file.
TEST(FileWriterTest, AStagedFileReplacesTheOldOneOnlyWhenAskedAndIsRemovedOtherwise) {
  TempDir dir;
  const std::string path = dir.File("page.htm");
  const auto stage = [&](const std::string& bytes) {
    WriteTestFile(path, "old");
    AtomicFileWriter file(path);
    file.SetSyncOnCommit(false);
    file.Write(bytes);
    return file.Stage();
  };
  const auto open_files = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  {
    const auto before = open_files();
    StagedFile dropped = stage("dropped");
    EXPECT_EQ(open_files(), before);
    EXPECT_EQ(Names(dir.Path()).size(), 2u);  // the page and its temporary file
  }
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"page.htm"});
  EXPECT_EQ(ReadTestFile(path), "old");

  StagedFile moved_to;
  {
    StagedFile staged = stage("new");
    moved_to = std::move(staged);
  }
  EXPECT_EQ(ReadTestFile(path), "old");
  moved_to.Replace();
  moved_to.Replace();  // nothing left to replace
  EXPECT_EQ(ReadTestFile(path), "new");
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"page.htm"});

  // A rename that fails raises the system's reason, keeps the target and, once the staged
  // file goes, leaves no temporary file.
  {
    StagedFile staged = stage("into a folder");
    fs::remove(path);
    fs::create_directory(path);
    fs::create_directory(path + "/inside");
    EXPECT_THROW(staged.Replace(), ScrivletError);
  }
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"page.htm"});
}

// Small writes are gathered and large blocks written as they come, in whole blocks of 256 KiB
// with what is gathered before them and the rest kept for what follows: the file holds every
// write in its order, whichever sizes come.
TEST(FileWriterTest, SmallAndLargeWritesKeepTheirOrder) {
  constexpr std::size_t kBlock = std::size_t{256} << 10;
  const std::vector<std::vector<std::size_t>> runs = {
      {10, 70000, 5, 3, 200000, 300000, 1, 65536, 65535, 2000000, 7},
      // Blocks that end a whole block exactly, one byte short and one past; then a block
      // that fills what is gathered to a whole one and no more.
      {kBlock, kBlock - 1, 1, kBlock + 1, 100, kBlock - 101, 3 * kBlock},
      // Small writes past the gathering buffer (1 MiB), then a large one.
      std::vector<std::size_t>(300, 4000),
      // Blocks that come to a whole block and some, then a small write last.
      {65536, 65536, 65536, 65536, 65536, 70000, 10},
  };
  for (std::size_t run = 0; run < runs.size(); ++run) {
    SCOPED_TRACE(run);
    TempDir dir;
    std::string expected;
    {
      AtomicFileWriter page(dir.File("page.htm"), AtomicFileWriter::CreateFailure::kSystemReason);
      unsigned char fill = 0;
      for (const std::size_t size : runs[run]) {
        // Each write's bytes count on from the last, so a byte out of place shows.
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(fill++);
        page.Write(bytes);
        expected += bytes;
      }
      page.Commit();
    }
    EXPECT_TRUE(ReadTestFile(dir.File("page.htm")) == expected);
  }
}

// A file size limit makes the system refuse a write half way (EFBIG), as a full disk does:
// a small write refused at Commit, and large blocks of which the system takes a part.
TEST(FileWriterTest, AWriteRefusedHalfWayKeepsTheOldPage) {
  struct Case {
    const char* name;
    rlim_t limit;
    std::vector<std::size_t> writes;
  };
  const Case cases[] = {
      {"a small write", 4096, {10000}},
      {"large blocks, one taken in part", 300000, {200000, 200000, 200000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteTestFile(dir.File("page.htm"), "old page");
    const std::set<std::string> before = Names(dir.Path());
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = c.limit;
    const sighandler_t old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = ErrorText<ScrivletError>([&] {
      AtomicFileWriter page(dir.File("page.htm"), AtomicFileWriter::CreateFailure::kSystemReason);
      for (const std::size_t size : c.writes) page.Write(std::string(size, 'x'));
      page.Commit();
    });
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(message, "Disk full: " + dir.File("page.htm"));
    EXPECT_EQ(ReadTestFile(dir.File("page.htm")), "old page");
    EXPECT_EQ(Names(dir.Path()), before);
  }
}

TEST(FileWriterTest, KeepsTheOwnerWhereAllowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  WriteTestFile(dir.File("page.htm"), "old");
  ASSERT_EQ(chown(dir.File("page.htm").c_str(), 65534, 65534), 0);
  WriteFileAtomically(dir.File("page.htm"), "new");
  struct stat info {};
  ASSERT_EQ(stat(dir.File("page.htm").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
}

// Device nodes of the test's own with the numbers of /dev/null and /dev/full, so that a
// fault of the writer can never replace the system's.
bool MakeNullAndFull(const TempDir& dir) {
  return mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
         mknod(dir.File("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

TEST(FileWriterTest, DevicesAreWrittenIntoAndNeverReplaced) {
  TempDir dir;
  if (!MakeNullAndFull(dir)) {
    GTEST_SKIP() << "cannot make device nodes here: " << std::strerror(errno);
  }
  fs::create_symlink("null", dir.File("null-link"));
  fs::create_symlink(dir.File("full"), dir.File("full-link"));
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {dir.File("null"), "(no error)"},
      {dir.File("null-link"), "(no error)"},
      {dir.File("full"), "Disk full: " + dir.File("full")},
      {dir.File("full-link"), "Disk full: " + dir.File("full-link")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_THROW_MSG(WriteFileAtomically(c.path, "page\r\n"), ScrivletError, c.message);
    EXPECT_THROW_MSG(
        {
          AtomicFileWriter page(c.path, AtomicFileWriter::CreateFailure::kSystemReason);
          page.WriteLine("page");
          page.Commit();
        },
        ScrivletError, c.message);
  }
  EXPECT_TRUE(S_ISCHR(ModeOf(dir.File("null"))));
  EXPECT_TRUE(S_ISCHR(ModeOf(dir.File("full"))));
  EXPECT_TRUE(fs::is_symlink(dir.File("null-link")));
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"full", "full-link", "null", "null-link"}));
}

TEST(FileWriterTest, ANamedPipeCarriesThePageToItsReader) {
  TempDir dir;
  const std::string fifo = dir.File("page.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A second name for the pipe: were it replaced, this still reaches the reader waiting on
  // it, so the test fails instead of hanging.
  const std::string kept = dir.File("kept.fifo");
  ASSERT_EQ(link(fifo.c_str(), kept.c_str()), 0);
  const auto release_reader = [&] { close(open(kept.c_str(), O_WRONLY | O_NONBLOCK)); };

  const std::string page(200000, 'p');  // more than a pipe holds at once
  std::string received;
  std::thread reader([&] { received = ReadTestFile(fifo); });
  EXPECT_NO_THROW(WriteFileAtomically(fifo, page));
  release_reader();
  reader.join();
  EXPECT_EQ(received, page);
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"kept.fifo", "page.fifo"}));

  // A reader that goes away early is an error of the write, not the end of the process.
  std::thread leaver([&] { close(open(fifo.c_str(), O_RDONLY)); });
  const std::string message = ErrorText<ScrivletError>([&] { WriteFileAtomically(fifo, page); });
  release_reader();
  leaver.join();
  EXPECT_EQ(message, "Broken pipe: " + fifo);
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
}

TEST(FileWriterTest, DescriptorNamesWriteWhereTheDescriptorPoints) {
  TempDir dir;
  const std::string log = dir.File("log.txt");
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "before\n", 7), 7);
  // The file behind the descriptor is written in place, after what the descriptor wrote,
  // and what it writes next follows the page.
  WriteFileAtomically("/dev/fd/" + std::to_string(fd), "page\n");
  ASSERT_EQ(write(fd, "after\n", 6), 6);
  close(fd);
  EXPECT_EQ(ReadTestFile(log), "before\npage\nafter\n");
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"log.txt"});
}

TEST(FileWriterTest, SocketsAndBlockDevicesAreRefused) {
  TempDir dir;
  const std::string socket_path = dir.File("s.sock");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  EXPECT_THROW_MSG(WriteFileAtomically(socket_path, "page"), ScrivletError,
                   "Cannot write to a socket: " + socket_path);
  EXPECT_TRUE(S_ISSOCK(ModeOf(socket_path)));
  close(listener);

  // A block device node with numbers no disk has, where this user may make one.
  const std::string block = dir.File("disk");
  if (mknod(block.c_str(), S_IFBLK | 0600, makedev(240, 254)) != 0) {
    GTEST_SKIP() << "cannot make a block device node here: " << std::strerror(errno);
  }
  EXPECT_THROW_MSG(WriteFileAtomically(block, "page"), ScrivletError,
                   "Cannot write to a block device: " + block);
  EXPECT_TRUE(S_ISBLK(ModeOf(block)));
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"disk", "s.sock"}));
}

TEST(FileWriterTest, EachSystemReasonReadsAsTheUserShouldReadIt) {
  struct Case {
    int error_number;
    const char* reason;
  };
  const Case cases[] = {
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
      {EFBIG, "Disk full"},
      {EROFS, "Read-only file system"},
      {EACCES, "File access denied"},
      {EPERM, "File access denied"},
      {EISDIR, "File access denied"},
      {ETXTBSY, "File access denied"},
      {ENOENT, "Path not found"},
      {ENOTDIR, "Path not found"},
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},
      {ENAMETOOLONG, "Invalid filename"},
      {EINVAL, "Invalid filename"},
      {EIO, "Input/output error"},
      {EPIPE, "Broken pipe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IoFailureMessage(c.error_number, "/srv/www/page.htm"),
              std::string(c.reason) + ": /srv/www/page.htm")
        << std::strerror(c.error_number);
  }
}

}  // namespace
}  // namespace scrivlet
