// Times the character-set decoder against the handheld's byte table it replaces, over each
// kind of set, and the detection over a large archive's texts (what `auto` costs a run).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/text/handheld_text.h"
#include "core/text/text_encoding.h"
#include "support/synthetic_archive.h"

namespace {

using scrivlet::TextEncoding;

// About a megabyte of text in the set: a memo's worth repeated.
std::string Text(TextEncoding e) {
  std::string_view memo =
      "Grocery list\r\n\x95 milk \x96 two\r\n\x95 caf\xE9 au lait\r\nCall Bob at ten\r\n";
  if (e == TextEncoding::kShiftJis) {
    memo =
        "\x94\x83\x82\xA2\x95\xA8\r\n\x8B\x8D\x93\xFB\x82\xC6\x83\x70\x83\x93\x82\xF0"
        "\x94\x83\x82\xA4\x81\x42 milk\r\n";
  } else if (e == TextEncoding::kWindows1251) {
    memo =
        "\xCF\xEE\xEA\xF3\xEF\xEA\xE8\r\n\xCA\xF3\xEF\xE8\xF2\xFC \xEC\xEE\xEB\xEE\xEA\xEE "
        "\xE8 \xF5\xEB\xE5\xE1.\r\n";
  }
  std::string text;
  while (text.size() < (1u << 20)) text += memo;
  return text;
}

// What the exports do today: each byte's UTF-8 from the handheld's table.
void BM_HandheldTable(benchmark::State& state) {
  const std::string text = Text(TextEncoding::kWindows1252);
  const auto& table = scrivlet::HandheldUtf8Table();
  for (auto _ : state) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char c : text) out += table[static_cast<unsigned char>(c)];
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_HandheldTable);

void BM_DecodeText(benchmark::State& state) {
  const auto e = static_cast<TextEncoding>(state.range(0));
  const std::string text = Text(e);
  for (auto _ : state) {
    scrivlet::DecodedText decoded = scrivlet::DecodeText(text, e);
    benchmark::DoNotOptimize(decoded.Utf8.data());
  }
  state.SetLabel(std::string(scrivlet::EncodingName(e)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeText)
    ->Arg(static_cast<int>(TextEncoding::kWindows1252))
    ->Arg(static_cast<int>(TextEncoding::kWindows1251))
    ->Arg(static_cast<int>(TextEncoding::kShiftJis));

// The detection over every memo text of the benchmark archive, read as one text each.
void BM_DetectEncoding(benchmark::State& state) {
  const std::string archive = scrivlet::testing::SyntheticArchive();
  std::vector<std::string_view> texts;
  for (std::size_t at = 0; at < archive.size(); at += 200) {
    texts.push_back(std::string_view(archive).substr(at, 200));
  }
  const std::vector<std::string_view> names = {"Unfiled", "Business", "Personal"};
  for (auto _ : state) {
    scrivlet::EncodingGuess guess = scrivlet::DetectEncoding(names, texts);
    benchmark::DoNotOptimize(guess.Encoding);
  }
  state.SetLabel(std::to_string(texts.size()) + " texts");
}
BENCHMARK(BM_DetectEncoding);

}  // namespace
