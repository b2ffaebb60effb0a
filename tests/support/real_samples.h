// Real files written by other programs live beside the repository in ../shared/samples and are
// never copied into it; a test that reads them skips, saying why, where that folder is missing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace scrivlet::testing {

inline std::string RealSamplePath(const std::string& name) {
  return SCRIVLET_SAMPLES_DIR "/" + name;
}

}  // namespace scrivlet::testing

#define SCRIVLET_SKIP_WITHOUT_REAL_SAMPLES()                                                   \
  do {                                                                                         \
    if (!std::filesystem::is_directory(SCRIVLET_SAMPLES_DIR))                                  \
      GTEST_SKIP() << "needs the real sample files in " SCRIVLET_SAMPLES_DIR                   \
                      ", which are kept outside the repository and are not beside this clone"; \
  } while (false)
