// Times loading a large archive or memo database, writing the archive's page, and converting
// its memo texts for each output.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/readers/pilot_memo_pad.h"
#include "core/writers/enex/enml_text.h"
#include "core/writers/markdown/markdown_text.h"
#include "core/writers/page/memo_text_html.h"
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

// The archive's memo texts (about 45 MB), each converted on its own as the writers do.
const std::vector<std::string_view>& MemoTexts() {
  static const TPMemoPad pad = [] {
    TPMemoPad loaded;
    loaded.LoadFromBytes(Archive(), "bench.dat");
    return loaded;
  }();
  static const std::vector<std::string_view> texts = [] {
    std::vector<std::string_view> all;
    for (const scrivlet::MemoListItem& item : pad.MemoList()) all.push_back(item.Memo.Text);
    return all;
  }();
  return texts;
}

template <class Convert>
void ConvertEveryText(benchmark::State& state, Convert convert) {
  std::size_t bytes = 0;
  for (const std::string_view text : MemoTexts()) bytes += text.size();
  std::string out;
  for (auto _ : state) {
    for (const std::string_view text : MemoTexts()) {
      out.clear();
      convert(out, text);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The reading a benchmark's argument names: 0 the plain one, 1 SSE2's (where the build has
// it).
scrivlet::TextReading ReadingOf(const benchmark::State& state) {
  return state.range(0) == 0 ? scrivlet::TextReading::kPlain : scrivlet::kFastestTextReading;
}

void BM_MemoTextHtml(benchmark::State& state) {
  const scrivlet::TextReading reading = ReadingOf(state);
  ConvertEveryText(state, [reading](std::string& out, std::string_view text) {
    scrivlet::AppendConvertedMemoTextBy(reading, out, text, scrivlet::SpaceModes::kNbsp);
  });
}
BENCHMARK(BM_MemoTextHtml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EnmlText(benchmark::State& state) {
  const scrivlet::TextReading reading = ReadingOf(state);
  ConvertEveryText(state, [reading](std::string& out, std::string_view text) {
    std::size_t replaced = 0;
    scrivlet::AppendEnmlTextBy(reading, out, text, replaced);
  });
}
BENCHMARK(BM_EnmlText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MarkdownText(benchmark::State& state) {
  const scrivlet::TextReading reading = ReadingOf(state);
  ConvertEveryText(state, [reading](std::string& out, std::string_view text) {
    std::size_t replaced = 0;
    out += scrivlet::MarkdownTextBy(reading, text, replaced);
  });
}
BENCHMARK(BM_MarkdownText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
