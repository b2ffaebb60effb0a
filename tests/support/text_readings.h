// For tests that run once for each reading of the memo text conversions
// (core/writers/common/text_reading.h): the readings by name, and a skip for those this build or
// processor doesn't run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/writers/common/text_reading.h"

namespace scrivlet::testing {

// Every reading, for INSTANTIATE_TEST_SUITE_P, with its name.
inline auto EveryTextReading() {
  return ::testing::Values(TextReading::kPortable, TextReading::kSse2, TextReading::kAvx512);
}

inline const char* TextReadingName(const ::testing::TestParamInfo<TextReading>& reading) {
  switch (reading.param) {
    case TextReading::kPortable:
      return "Portable";
    case TextReading::kSse2:
      return "Sse2";
    case TextReading::kAvx512:
      return "Avx512";
  }
  return "Unknown";
}

inline bool Runs(TextReading reading) {
  const std::vector<TextReading> runnable = RunnableTextReadings();
  return std::find(runnable.begin(), runnable.end(), reading) != runnable.end();
}

}  // namespace scrivlet::testing

#define SCRIVLET_SKIP_UNLESS_THE_READING_RUNS(reading)                                \
  do {                                                                                \
    if (!::scrivlet::testing::Runs(reading))                                          \
      GTEST_SKIP() << "this build or processor doesn't run this reading of the text"; \
  } while (false)
