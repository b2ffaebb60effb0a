// The ways the memo text conversions (memo_text_html, enml_text) can read a text, and which
// of them this build has and this processor runs.
#pragma once

#include <vector>

// The AVX-512 readings are built for x86-64 Linux alone: GCC for Windows may keep vector
// registers on a stack it has not aligned for them. A function that uses them is marked
// SCRIVLET_AVX512_TARGET and is compiled for AVX-512 alone; nothing else is.
#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define SCRIVLET_AVX512_READING 1
#define SCRIVLET_AVX512_TARGET __attribute__((target("avx512f,avx512bw")))
#endif

namespace scrivlet {

// Every build has the portable reading, which builds without SSE2 (32-bit Windows) use;
// x86-64 builds also SSE2's; x86-64 Linux builds also AVX-512's, used where the processor
// has AVX-512BW.
enum class TextReading { kPortable, kSse2, kAvx512 };

// The fastest reading this build has and this processor runs: what the conversions use.
TextReading FastestTextReading();
// Every reading this build has and this processor runs, the fastest last. Tests and
// fuzzers hold each of them to the same rule.
std::vector<TextReading> RunnableTextReadings();

}  // namespace scrivlet
