// make_language_archive: writes a Memo Pad archive, or a memo database when the name ends in
// ".pdb", of one language sample (tests/support/language_samples.h) in the set named.
#include <cstdio>
#include <exception>
#include <string>

#include "core/platform/file_writer.h"
#include "support/language_samples.h"
#include "tool_arguments.h"

int main(int argc, char** argv) {
  if (const auto status = scrivlet::tools::CheckArguments(
          argc, argv, 2, 2, "shift_jis|windows-1251|windows-1253|big5|gbk OUTPUT.dat|OUTPUT.pdb")) {
    return *status;
  }
  const scrivlet::testing::Language* language = scrivlet::testing::FindLanguage(argv[1]);
  if (language == nullptr) {
    std::fprintf(stderr, "%s: no sample in %s\n", argv[0], argv[1]);
    return 2;
  }
  const std::string output = argv[2];
  try {
    scrivlet::WriteFileAtomically(output, output.ends_with(".pdb")
                                              ? scrivlet::testing::LanguageDatabase(*language)
                                              : scrivlet::testing::LanguageArchive(*language));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
