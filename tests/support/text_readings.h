// For tests that run once for each reading of the memo text conversion
// (core/writers/common/text_reading.h): the readings by name, a skip for one this build
// doesn't have, and the texts to hold them to.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/writers/common/text_reading.h"

namespace scrivlet::testing {

// Every reading, for INSTANTIATE_TEST_SUITE_P, with its name.
inline auto EveryTextReading() {
  return ::testing::Values(TextReading::kPlain, TextReading::kSse2);
}

inline const char* TextReadingName(const ::testing::TestParamInfo<TextReading>& reading) {
  return reading.param == TextReading::kPlain ? "Plain" : "Sse2";
}

// The plain reading every build has; SSE2's the builds where it is the fastest.
inline bool Built(TextReading reading) {
  return reading == TextReading::kPlain || reading == kFastestTextReading;
}

// Texts of bytes drawn from `alphabet` (few letters and many special bytes, so that runs
// cross every 64-byte slice edge), twenty of each length. The lengths put the text's end on
// each side of where the conversion stops reading in place and reads a padded copy.
inline std::vector<std::string> TextsAcrossSliceEdges(std::string_view alphabet) {
  std::mt19937 random(20261216);
  std::vector<std::string> texts;
  for (std::size_t length :
       {0, 1, 2, 15, 16, 17, 63, 64, 65, 127, 128, 129, 191, 192, 193, 200, 1000, 70000}) {
    for (int round = 0; round < 20; ++round) {
      std::string& text = texts.emplace_back(length, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
    }
  }
  return texts;
}

}  // namespace scrivlet::testing

#define SCRIVLET_SKIP_UNLESS_THE_READING_IS_BUILT(reading)                \
  do {                                                                    \
    if (!::scrivlet::testing::Built(reading))                             \
      GTEST_SKIP() << "this build doesn't have this reading of the text"; \
  } while (false)
