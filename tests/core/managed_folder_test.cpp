// Tests of a refreshed folder: what a second run does with each file after the user's
// changes, and that nothing outside the folder or behind a link is ever written or removed.
#include "core/writers/common/managed_folder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/platform/md5.h"
#include "core/writers/common/safe_file_name.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using Action = ManagedFolder::Action;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

constexpr const char* kHead = "# test\n";

// One run: offers each (entry, bytes) and commits; the actions in order.
std::vector<Action> RunOnce(const std::string& folder,
                            const std::vector<std::pair<std::string, std::string>>& files) {
  ManagedFolder managed(folder, ".manifest", {".md"}, kHead);
  std::vector<Action> actions;
  for (auto [entry, bytes] : files) actions.push_back(managed.Offer(entry, std::move(bytes)));
  managed.Commit();
  return actions;
}

std::optional<std::string> Held(const std::string& path) {
  if (!fs::is_regular_file(fs::symlink_status(path))) return std::nullopt;
  return ReadTestFile(path);
}

bool Symlink(const std::string& target, const std::string& link, bool folder) {
#ifdef _WIN32
  // The runtime's create_symlink doesn't ask for the unprivileged form that Windows 10's
  // developer mode and wine allow.
  constexpr DWORD kUnprivileged = 0x2;
  const std::wstring wide_target = fs::path(target).make_preferred().wstring();
  const std::wstring wide_link = fs::path(link).make_preferred().wstring();
  // Wine 8 says it made the link and makes nothing: only a reparse point there counts.
  if (CreateSymbolicLinkW(wide_link.c_str(), wide_target.c_str(),
                          (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | kUnprivileged)) {
    const DWORD attributes = GetFileAttributesW(wide_link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }
#endif
  std::error_code ec;
  if (folder) {
    fs::create_directory_symlink(target, link, ec);
  } else {
    fs::create_symlink(target, link, ec);
  }
  return !ec;
}

// The first run writes "Books/a.md" = "one"; the user changes the folder; the second run
// offers "two" (the memo changed) or "one" again.
TEST(ManagedFolderTest, ASecondRunReplacesOnlyWhatStillHoldsWhatTheFirstWrote) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;
    const char* offered;
    Action action;
    std::optional<std::string> held;  // Books/a.md after the run
  };
  const auto edit = [](const TempDir& dir) { WriteTestFile(dir.File("f/Books/a.md"), "mine"); };
  const auto remove = [](const TempDir& dir) { fs::remove(dir.File("f/Books/a.md")); };
  const Case cases[] = {
      {"untouched", [](const TempDir&) {}, "one", Action::kWrite, "one"},
      {"untouched, memo changed", [](const TempDir&) {}, "two", Action::kWrite, "two"},
      {"edited", edit, "one", Action::kKeep, "mine"},
      {"edited, memo changed", edit, "two", Action::kKeepWriteBeside, "mine"},
      {"deleted", remove, "one", Action::kStayDeleted, std::nullopt},
      {"deleted, memo changed", remove, "two", Action::kWrite, "two"},
      {"a folder in its place",
       [](const TempDir& dir) {
         fs::remove(dir.File("f/Books/a.md"));
         fs::create_directory(dir.File("f/Books/a.md"));
       },
       "two", Action::kTaken, std::nullopt},
      // The manifest of an earlier version lists no digests: a file that differs is kept.
      {"listed without a digest, same",
       [](const TempDir& dir) { WriteTestFile(dir.File("f/.manifest"), "Books/a.md\n"); }, "one",
       Action::kWrite, "one"},
      {"listed without a digest, differs",
       [](const TempDir& dir) { WriteTestFile(dir.File("f/.manifest"), "Books/a.md\n"); }, "two",
       Action::kKeepWriteBeside, "one"},
      {"listed without a digest, missing",
       [](const TempDir& dir) {
         WriteTestFile(dir.File("f/.manifest"), "Books/a.md\n");
         fs::remove(dir.File("f/Books/a.md"));
       },
       "two", Action::kWrite, "two"},
      {"not listed: the user's",
       [](const TempDir& dir) { WriteTestFile(dir.File("f/.manifest"), kHead); }, "two",
       Action::kTaken, "one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string folder = dir.File("f");
    ASSERT_EQ(RunOnce(folder, {{"Books/a.md", "one"}}), std::vector<Action>{Action::kWrite});
    c.change(dir);
    EXPECT_EQ(RunOnce(folder, {{"Books/a.md", c.offered}}), std::vector<Action>{c.action});
    EXPECT_EQ(Held(dir.File("f/Books/a.md")), c.held);
  }
}

// After a kept edit the file stays the user's while the memo stays as it is, and the
// memo's next change is told again.
TEST(ManagedFolderTest, AKeptEditStaysKeptOverRuns) {
  TempDir dir;
  const std::string folder = dir.File("f");
  RunOnce(folder, {{"Books/a.md", "one"}});
  WriteTestFile(dir.File("f/Books/a.md"), "mine");
  EXPECT_EQ(RunOnce(folder, {{"Books/a.md", "one"}}), std::vector<Action>{Action::kKeep});
  EXPECT_EQ(RunOnce(folder, {{"Books/a.md", "one"}}), std::vector<Action>{Action::kKeep});
  EXPECT_EQ(RunOnce(folder, {{"Books/a.md", "two"}}),
            std::vector<Action>{Action::kKeepWriteBeside});
  EXPECT_EQ(ReadTestFile(dir.File("f/Books/a.md")), "mine");
}

// A large file (a notebook of thousands of memos with their drawings) is known as the run's
// as a small one is: left when unchanged, replaced when its memos changed, removed when no
// run wants it.
TEST(ManagedFolderTest, ALargeFileIsKnownAsTheRunsOwn) {
  TempDir dir;
  const std::string folder = dir.File("f");
  const std::string large(std::size_t{65} << 20, 'a');
  const std::string changed = large + "b";
  ASSERT_EQ(RunOnce(folder, {{"Books/a.md", large}}), std::vector<Action>{Action::kWrite});
  EXPECT_EQ(RunOnce(folder, {{"Books/a.md", large}}), std::vector<Action>{Action::kWrite});
  EXPECT_EQ(RunOnce(folder, {{"Books/a.md", changed}}), std::vector<Action>{Action::kWrite});
  EXPECT_EQ(fs::file_size(dir.File("f/Books/a.md")), changed.size());
  ManagedFolder managed(folder, ".manifest", {".md"}, kHead);
  managed.Commit();
  EXPECT_FALSE(fs::exists(dir.File("f/Books/a.md")));
  EXPECT_TRUE(managed.KeptUnwanted().empty());
}

// What no offer wants any more goes only while it holds what was written; an edited one is
// kept and told.
TEST(ManagedFolderTest, WhatNoRunWantsGoesOnlyWhenUnchanged) {
  TempDir dir;
  const std::string folder = dir.File("f");
  RunOnce(folder, {{"Books/a.md", "one"}, {"Books/b.md", "two"}, {"Old/c.md", "three"}});
  WriteTestFile(dir.File("f/Books/b.md"), "mine");
  ManagedFolder managed(folder, ".manifest", {".md"}, kHead);
  managed.Commit();
  EXPECT_FALSE(fs::exists(dir.File("f/Books/a.md")));
  EXPECT_FALSE(fs::exists(dir.File("f/Old")));
  EXPECT_EQ(ReadTestFile(dir.File("f/Books/b.md")), "mine");
  EXPECT_EQ(managed.KeptUnwanted(), std::vector<std::string>{"Books/b.md"});
  // No longer listed: the next run leaves it, and a note that wants it takes another name.
  EXPECT_EQ(ReadTestFile(dir.File("f/.manifest")), kHead);
}

// Links inside the folder are never entered, replaced or removed, and a manifest's line
// that leads outside is ignored. The files outside hold what the run wrote, digests and all,
// so that only the path keeps them.
TEST(ManagedFolderTest, NothingLeadsOutOfTheFolder) {
  const std::string one = LowercaseHex(Md5Of("one"));
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered ? "offered again" : "no longer wanted");
    TempDir dir;
    const std::string folder = dir.File("f");
    WriteTestFile(dir.File("outside/a.md"), "one");
    WriteTestFile(dir.File("outside/b.md"), "one");
    WriteTestFile(dir.File("outside.md"), "one");
    RunOnce(folder, {{"Books/a.md", "one"}, {"Linked/a.md", "one"}, {"Files/a.md", "one"}});
    fs::remove_all(dir.File("f/Linked"));
    fs::remove(dir.File("f/Files/a.md"));
    if (!Symlink(dir.File("outside"), dir.File("f/Linked"), true) ||
        !Symlink(dir.File("outside/b.md"), dir.File("f/Files/a.md"), false)) {
      GTEST_SKIP() << "symbolic links can't be made here";
    }
    // The manifest names the outside files every way it could.
    std::string manifest = ReadTestFile(dir.File("f/.manifest"));
    for (const std::string& outside :
         {std::string("../outside.md"), std::string("../outside/a.md"), dir.File("outside.md"),
          std::string("Books/../../outside.md"), std::string("Books\\..\\..\\outside.md")}) {
      manifest += outside + "\t" + one + "\n";
    }
    WriteTestFile(dir.File("f/.manifest"), manifest);
    ManagedFolder managed(folder, ".manifest", {".md"}, kHead);
    if (offered) {
      EXPECT_FALSE(managed.CanUseFolder("Linked"));
      EXPECT_TRUE(managed.CanUseFolder("Books"));
      EXPECT_EQ(managed.Offer("Linked/a.md", "two"), Action::kTaken);
      EXPECT_EQ(managed.Offer("Files/a.md", "two"), Action::kTaken);
    }
    managed.Commit();
    for (const char* outside : {"outside/a.md", "outside/b.md", "outside.md"}) {
      EXPECT_EQ(ReadTestFile(dir.File(outside)), "one") << outside;
    }
    EXPECT_TRUE(fs::is_symlink(dir.File("f/Files/a.md")));
    EXPECT_TRUE(fs::is_symlink(dir.File("f/Linked")));
    EXPECT_FALSE(fs::exists(dir.File("f/Books/a.md")));
  }
}

// The manifest itself a link: never written through.
TEST(ManagedFolderTest, AManifestThatIsALinkIsNotWrittenThrough) {
  TempDir dir;
  WriteTestFile(dir.File("elsewhere"), "Books/a.md\n");
  fs::create_directories(dir.File("f"));
  if (!Symlink(dir.File("elsewhere"), dir.File("f/.manifest"), false)) {
    GTEST_SKIP() << "symbolic links can't be made here";
  }
  EXPECT_THROW(RunOnce(dir.File("f"), {{"Books/a.md", "one"}}), ScrivletError);
  EXPECT_EQ(ReadTestFile(dir.File("elsewhere")), "Books/a.md\n");
}

TEST(ManagedFolderTest, BesideNamesFitTheFileNameLimits) {
  EXPECT_EQ(BesideName("Plan.md", ".md"), "Plan (from Palm).md");
  EXPECT_EQ(BesideName("MPD1.JPG", ".jpg"), "MPD1 (from Palm).jpg");
  const std::string beside = BesideName(std::string(96, 'x') + ".md", ".md");
  EXPECT_EQ(beside, std::string(85, 'x') + " (from Palm).md");
  EXPECT_EQ(beside.size(), kMostFileNameCharacters);
}

}  // namespace
}  // namespace scrivlet
