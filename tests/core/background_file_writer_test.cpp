// Tests of the background file writer: order, the first failure, and stopping early.
#include "core/writers/common/background_file_writer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace scrivlet {
namespace {

// Records each file "written", in the writer's order; fails the file named `failing`.
struct Recorder {
  std::mutex mutex;
  std::vector<std::string> written;
  std::string failing;

  BackgroundFileWriter::WriteFile Writer() {
    return [this](const std::string& path, std::string_view bytes) {
      if (path == failing) throw std::runtime_error("cannot write " + path);
      const std::lock_guard lock(mutex);
      written.push_back(path + "=" + std::string(bytes));
    };
  }
};

std::string Name(int n) { return "f" + std::to_string(n); }

TEST(BackgroundFileWriterTest, WritesEveryFileInTheOrderAdded) {
  // Counts around the batch the writer is woken for, and around a full queue.
  for (int count : {0, 1, 15, 16, 17, 64, 65, 1000}) {
    Recorder recorder;
    std::vector<std::string> expected;
    {
      BackgroundFileWriter files(recorder.Writer());
      for (int n = 0; n < count; ++n) {
        files.Add(Name(n), std::to_string(n));
        expected.push_back(Name(n) + "=" + std::to_string(n));
      }
      files.Finish();
      EXPECT_EQ(recorder.written, expected) << count << " files";
      // Usable again after Finish.
      files.Add("again", "x");
      files.Finish();
    }
    expected.push_back("again=x");
    EXPECT_EQ(recorder.written, expected) << count << " files";
  }
}

TEST(BackgroundFileWriterTest, TheFirstFailureStopsTheWritingAndIsRaised) {
  for (int failing : {0, 5, 16, 500}) {
    Recorder recorder;
    recorder.failing = Name(failing);
    BackgroundFileWriter files(recorder.Writer());
    std::string raised;
    try {
      for (int n = 0; n < 1000; ++n) files.Add(Name(n), "x");
      files.Finish();
    } catch (const std::runtime_error& error) {
      raised = error.what();
    }
    EXPECT_EQ(raised, "cannot write " + Name(failing));
    // Every file before the failing one, none after it.
    ASSERT_EQ(recorder.written.size(), static_cast<std::size_t>(failing));
    for (int n = 0; n < failing; ++n) EXPECT_EQ(recorder.written[n], Name(n) + "=x");
    // Raised again by Finish: the run's first failure stays its failure.
    EXPECT_THROW(files.Finish(), std::runtime_error);
  }
}

TEST(BackgroundFileWriterTest, DestroyedWithoutFinishWritesNoLaterFile) {
  Recorder recorder;
  {
    BackgroundFileWriter files(recorder.Writer());
    for (int n = 0; n < 200; ++n) files.Add(Name(n), "x");
  }
  // Whatever was written is the start of the order; nothing is written after the end.
  const std::size_t written = recorder.written.size();
  ASSERT_LE(written, 200u);
  for (std::size_t n = 0; n < written; ++n) {
    EXPECT_EQ(recorder.written[n], Name(static_cast<int>(n)) + "=x");
  }
}

}  // namespace
}  // namespace scrivlet
