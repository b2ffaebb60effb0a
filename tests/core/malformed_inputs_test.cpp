// Tests that damaged and hostile files are refused cleanly: huge counts and lengths fail with
// "ends early" without allocating for what they claim, and inputs found by fuzzing stay fixed.
//
// This program replaces the global operator new and delete to count the bytes live on the
// heap, so a test can bound the peak a Load reaches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>

#include "core/errors.h"
#include "core/readers/memo_plus_drawing_db.h"
#include "core/readers/pilot_memo_pad.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace {

// Each block carries its size in front, so a delete without a size can still be counted.
// 16 bytes keep the block's alignment what malloc gives.
constexpr std::size_t kSizeHeader = 16;

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

void* CountedAllocate(std::size_t size) {
  void* block = std::malloc(size + kSizeHeader);
  if (block == nullptr) return nullptr;
  *static_cast<std::size_t*>(block) = size;
  const std::size_t live = live_bytes.fetch_add(size) + size;
  std::size_t peak = peak_bytes.load();
  while (live > peak && !peak_bytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(block) + kSizeHeader;
}

void CountedFree(void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kSizeHeader;
  live_bytes.fetch_sub(*static_cast<std::size_t*>(block));
  std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
  void* pointer = CountedAllocate(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size);
}
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { CountedFree(pointer); }

namespace scrivlet {
namespace {

// The most the heap may grow by while a short file claiming millions of items is refused:
// the file itself and the reader's read buffer, nowhere near what the claims would take.
constexpr std::size_t kPeakLimit = std::size_t{1} << 20;

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

// Runs `action` and returns the message of the ScrivletError it raises (empty when none),
// with the peak heap growth above what was live before it started.
struct Outcome {
  std::string error;
  std::size_t peak_growth = 0;
};
Outcome RunCounted(const std::function<void()>& action) {
  Outcome outcome;
  const std::size_t before = live_bytes.load();
  peak_bytes.store(before);
  try {
    action();
  } catch (const ScrivletError& error) {
    outcome.error = error.what();
  }
  outcome.peak_growth = peak_bytes.load() - before;
  return outcome;
}

// The archive header with empty strings and no category: 4 + 1 + 1 + 8 bytes.
std::string EmptyArchiveHeader() {
  return Bytes({0x00, 0x01, 'P', 'M',      // tag
                0x00,                      // P: first string empty
                0x00,                      // Q: second string empty
                0x01, 0x00, 0x00, 0x00,    // next free category id
                0x00, 0x00, 0x00, 0x00});  // C = 0, rest of the count
}

// The memo table header: the desktop's six-field schema, then the field count E.
std::string MemoTableHeader(std::uint32_t field_count) {
  return Bytes({0x40, 0, 0, 0, 6, 0, 0, 0,                 // resource id, fields per row
                0,    0, 0, 0, 1, 0, 0, 0,                 // record id and status positions
                2,    0, 0, 0, 6, 0,                       // placement position, field count
                1,    0, 1, 0, 1, 0, 5, 0, 6, 0, 1, 0}) +  // field types
         Bytes({static_cast<int>(field_count & 0xFF), static_cast<int>(field_count >> 8 & 0xFF),
                static_cast<int>(field_count >> 16 & 0xFF),
                static_cast<int>(field_count >> 24 & 0xFF)});
}

// The fixed part of a memo entry up to its text length byte (33 bytes).
std::string MemoFixedPart(int text_length_byte) {
  return Bytes({0x01,
                0x00,
                0x00,
                0x00,  // field type
                0x2A,
                0x00,
                0x00,
                0x00,  // record id 42
                0x01,
                0x00,
                0x00,
                0x00,  // field type
                0x00,
                0x00,
                0x00,
                0x00,  // status
                0x01,
                0x00,
                0x00,
                0x00,  // field type
                0x00,
                0x00,
                0x00,
                0x00,  // placement
                0x05,
                0x00,
                0x00,
                0x00,  // field type
                0x00,
                0x00,
                0x00,
                0x00,  // padding
                text_length_byte});
}

// A Palm OS database header of the given signature claiming `count` records: 78 bytes.
std::string DatabaseHeader(const std::string& type_and_creator, std::uint16_t count) {
  return std::string(60, '\0') + type_and_creator +  // name ... info offsets; signature
         std::string(8, '\0') +                      // unique-id seed, next record list
         Bytes({count >> 8, count & 0xFF});          // record count, big-endian
}

class MalformedInputsTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir_.File(name);
    testing::WriteTestFile(path, bytes);
    return path;
  }

  testing::TempDir dir_;
};

TEST_F(MalformedInputsTest, ArchiveClaimingHugeCountsOrLengthsEndsEarlyWithLittleMemory) {
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      // 2^31 - 1 fields: 357,913,941 memos of at least 49 bytes each, in a 100-byte file.
      {"field count 2^31 - 1",
       EmptyArchiveHeader() + MemoTableHeader(0x7FFFFFFF) + std::string(48, '\0')},
      {"second string of 65,535 bytes",
       Bytes({0x00, 0x01, 'P', 'M', 0x00,  // tag, empty first string
              0xFF, 0xFF, 0xFF}) +         // Q = 255, L = 65535
           std::string(92, 'x')},
      {"255 categories", Bytes({0x00, 0x01, 'P', 'M', 0x00, 0x00,  // tag, empty strings
                                0x01, 0x00, 0x00, 0x00,            // next free category id
                                0xFF, 0x00, 0x00, 0x00}) +         // C = 255
                             std::string(86, '\0')},
      {"memo text of 65,535 bytes", EmptyArchiveHeader() + MemoTableHeader(6) +
                                        MemoFixedPart(0xFF) + Bytes({0xFF, 0xFF}) +
                                        std::string(13, 'x')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.bytes.size(), 100u);
    const std::string path = Write("Memopad.dat", c.bytes);
    TPMemoPad memos;
    memos.SetInputFile(path);
    memos.Clear();

    const Outcome outcome = RunCounted([&] { memos.Load(); });

    EXPECT_EQ(outcome.error, path + " is damaged: it ends early");
    EXPECT_LT(outcome.peak_growth, kPeakLimit);
    EXPECT_EQ(memos.CategoryCount(), 0);
    EXPECT_EQ(memos.MemoCount(), 0);
  }
}

TEST_F(MalformedInputsTest, DatabaseClaimingHugeRecordCountEndsEarlyWithLittleMemory) {
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      // 65,535 records: a record list of 524,280 bytes that isn't there.
      {"variant 1, record list cut", DatabaseHeader("G010G201", 0xFFFF) + std::string(22, '\0')},
      {"variant 4, record list cut", DatabaseHeader("G012G201", 0xFFFF) + std::string(22, '\0')},
      // One record listed, then record data that ends inside the first title field.
      {"variant 2, title field cut", DatabaseHeader("G013G201", 1) + std::string(8, '\0') +
                                         Bytes({0x00, 0x00}) +  // list, gap
                                         std::string(12, 'x')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.bytes.size(), 100u);
    const std::string path = Write("MemoPlusDrawingDB.PDB", c.bytes);
    TMemoPlusDrawingDB db;
    db.SetInputFile(path);
    db.Clear();

    const Outcome outcome = RunCounted([&] { db.Load(); });

    EXPECT_EQ(outcome.error, path + " is damaged: it ends early");
    EXPECT_LT(outcome.peak_growth, kPeakLimit);
    EXPECT_TRUE(db.Entries().empty());
    EXPECT_EQ(db.EntryIndex(), -1);
  }
}

TEST_F(MalformedInputsTest, MemoDatabaseClaimingHugeCountsOrOffsetsIsRefusedWithLittleMemory) {
  // One record listed at offset `offset`, after an application-info block at `app_info`.
  auto one_record = [](std::uint32_t app_info, std::uint32_t offset) {
    std::string file = DatabaseHeader("DATAmemo", 1) + std::string(8, '\0') + std::string(14, 'x');
    testing::PatchU32BE(file, testing::kAppInfoOffsetField, app_info);
    testing::PatchU32BE(file, testing::RecordOffsetField(0), offset);
    return file;
  };
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } kCases[] = {
      {"65,535 records", DatabaseHeader("DATAmemo", 0xFFFF) + std::string(22, '\0'),
       "its record list ends early"},
      {"block at 4 GB", one_record(0xFFFFFFFF, 90),
       "its application-info block runs past the end of the file"},
      {"block longer than the file", one_record(86, 90),
       "its application-info block runs past the end of the file"},
      {"record at 4 GB", one_record(0, 0xFFFFFFF0), "record 1 starts past the end of the file"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.bytes.size(), 100u);
    const std::string path = Write("MemoDB.pdb", c.bytes);
    TPMemoPad memos;
    memos.SetInputFile(path);
    memos.Clear();

    const Outcome outcome = RunCounted([&] { memos.Load(); });

    EXPECT_EQ(outcome.error, path + " is damaged: " + c.message);
    EXPECT_LT(outcome.peak_growth, kPeakLimit);
    EXPECT_EQ(memos.CategoryCount(), 0);
    EXPECT_EQ(memos.MemoCount(), 0);
  }
}

// The counter itself: a Load that keeps a large memo must show it, or the bounds above
// prove nothing.
TEST_F(MalformedInputsTest, PeakCountSeesWhatALoadKeeps) {
  const std::string text(60000, 'x');
  const std::string path =
      Write("Memopad.dat", EmptyArchiveHeader() + MemoTableHeader(6) + MemoFixedPart(0xFF) +
                               Bytes({0x60, 0xEA}) + text +       // T = 60000, the text
                               Bytes({6, 0, 0, 0, 0, 0, 0, 0,     // private flag
                                      1, 0, 0, 0, 0, 0, 0, 0}));  // category
  TPMemoPad memos;
  memos.SetInputFile(path);
  memos.Clear();

  const Outcome outcome = RunCounted([&] { memos.Load(); });

  ASSERT_EQ(outcome.error, "");
  ASSERT_EQ(memos.MemoCount(), 1);
  EXPECT_EQ(memos.Memo(0).Text, text);
  EXPECT_GT(outcome.peak_growth, text.size());  // the file's bytes, which the text views
}

}  // namespace
}  // namespace scrivlet
