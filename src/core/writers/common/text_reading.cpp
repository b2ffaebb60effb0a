// Which text readings the processor runs: asked once.
#include "core/writers/common/text_reading.h"

namespace scrivlet {
namespace {

#if defined(SCRIVLET_AVX512_READING)
bool ProcessorHasAvx512Bw() {
  // Both builtins also ask whether the system saves the AVX-512 registers.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#endif

}  // namespace

TextReading FastestTextReading() {
#if defined(SCRIVLET_AVX512_READING)
  static const bool avx512 = ProcessorHasAvx512Bw();
  if (avx512) return TextReading::kAvx512;
#endif
#if defined(__SSE2__)
  return TextReading::kSse2;
#else
  return TextReading::kPortable;
#endif
}

std::vector<TextReading> RunnableTextReadings() {
  std::vector<TextReading> readings{TextReading::kPortable};
#if defined(__SSE2__)
  readings.push_back(TextReading::kSse2);
#endif
  if (FastestTextReading() == TextReading::kAvx512) readings.push_back(TextReading::kAvx512);
  return readings;
}

}  // namespace scrivlet
