// Times loading a large archive or memo database and writing the archive's page.
#include <benchmark/benchmark.h>

#include "core/readers/pilot_memo_pad.h"
#include "core/writers/page/page_writer.h"
#include "support/synthetic_archive.h"
#include "support/temp_dir.h"

namespace {

using scrivlet::ConversionSettings;
using scrivlet::TPMemoPad;

const std::string& Archive() {
  static const std::string archive = scrivlet::testing::SyntheticArchive();
  return archive;
}

ConversionSettings AllTicked(const TPMemoPad& pad) {
  ConversionSettings settings;
  for (int p = 0; p < pad.CategoryCount(); ++p) settings.CategoryTicks.push_back({"", true});
  settings.ExcludePrivate = false;
  return settings;
}

void BM_LoadArchive(benchmark::State& state) {
  scrivlet::testing::TempDir dir;
  scrivlet::testing::WriteTestFile(dir.File("Memopad.dat"), Archive());
  for (auto _ : state) {
    // A reader of its own each time: a reader that has read the file loads it again
    // without reading while it is unchanged.
    TPMemoPad pad;
    pad.SetInputFile(dir.File("Memopad.dat"));
    pad.Load();
    benchmark::DoNotOptimize(pad.MemoCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Archive().size()));
}
BENCHMARK(BM_LoadArchive)->Unit(benchmark::kMillisecond);

// The memo database of the format's most records, 65,535.
void BM_LoadMemoDatabase(benchmark::State& state) {
  static const std::string database = scrivlet::testing::SyntheticMemoDatabase();
  scrivlet::testing::TempDir dir;
  scrivlet::testing::WriteTestFile(dir.File("MemoDB.pdb"), database);
  for (auto _ : state) {
    TPMemoPad pad;
    pad.SetInputFile(dir.File("MemoDB.pdb"));
    pad.Load();
    benchmark::DoNotOptimize(pad.MemoCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * database.size()));
}
BENCHMARK(BM_LoadMemoDatabase)->Unit(benchmark::kMillisecond);

void BM_WritePage(benchmark::State& state) {
  scrivlet::testing::TempDir dir;
  TPMemoPad pad;
  pad.LoadFromBytes(Archive(), "bench.dat");
  const ConversionSettings settings = AllTicked(pad);
  for (auto _ : state) {
    scrivlet::WritePage(dir.File("page.htm"), pad, settings);
  }
}
BENCHMARK(BM_WritePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
