// Memos in the handheld's other character sets, a language each: a category and a memo of a
// few lines, as bytes and as the text they stand for, for the tests and the windows stage's
// comparison (tools/make_language_archive).
#pragma once

#include <string>
#include <vector>

namespace scrivlet::testing {

// A category and a memo of a few lines in one set: the bytes, and the text as written.
struct Language {
  const char* Encoding;  // the set's name, as --encoding takes it
  std::string Category, ShownCategory;
  std::string Title, ShownTitle;
  std::vector<std::string> Lines, ShownLines;
};

// Japanese (shift_jis), Russian (windows-1251), Greek (windows-1253), Chinese (big5, gbk).
const std::vector<Language>& Languages();
// The language of a set's name; null for none.
const Language* FindLanguage(const std::string& encoding);

// The title and the lines joined by `line_end`: the memo's text.
std::string LanguageText(const Language& language, const std::string& line_end);
// An archive with the category (index 1) and the memo in it; a memo database of the same.
std::string LanguageArchive(const Language& language);
std::string LanguageDatabase(const Language& language);

}  // namespace scrivlet::testing
