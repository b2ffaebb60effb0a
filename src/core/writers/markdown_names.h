// File names, links and text for the Markdown folder: safe on Windows and Linux, unique,
// and shown by a CommonMark renderer as the memo was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// The most characters a note's, a category folder's or an image's file name has.
inline constexpr std::size_t kMostFileNameCharacters = 100;

// A name (UTF-8) made safe as a file or folder name on Windows and Linux: each of
// \ / : * ? " < > | becomes "_", control characters go, blanks and dots at either end go
// (no name can be "." or "..", or hide), a reserved device name (CON, NUL, COM1 ...) gets
// a "_" after it, at most `most` characters; "Untitled" when nothing is left. On Windows a
// character the ANSI code page lacks becomes "_" too (path_text.h).
std::string SafeFileName(std::string_view name, std::size_t most = kMostFileNameCharacters);

// Hands out names unique within one folder, as Windows compares them (letter case aside):
// a second "Shopping" becomes "Shopping 2", then "Shopping 3". `extension` (".md") counts
// towards the name's length. Keeps every name it handed out, by number, packed into one
// buffer: an archive can have a hundred thousand memos in one category, and a string and a
// tree node each would take more memory than the rest of the run.
class UniqueNames {
 public:
  // Room for `count` names of `bytes` bytes in all, so that a large folder's names are not
  // copied as they grow.
  void Expect(std::size_t count, std::size_t bytes);
  // A name that is never handed out (the attachments folder beside the category folders).
  void Reserve(std::string_view name);
  // `name` is SafeFileName's; the result is the file name with its extension.
  std::string Take(std::string_view name, std::string_view extension);

  // Lets go of what telling names apart takes: no name can be taken after this.
  void Seal();

  // The names reserved and handed out, numbered from 0 in that order.
  std::size_t Count() const { return starts_.size(); }
  std::string_view Name(std::size_t number) const;

 private:
  // Keeps `name` unless its folded form is taken already; whether it did.
  bool Add(std::string_view name);
  void Grow();

  std::string names_;                  // the names one after another
  std::vector<std::uint32_t> starts_;  // where each begins in names_
  std::vector<std::uint32_t> hashes_;  // each one's folded form, hashed
  std::vector<std::uint32_t> slots_;   // open addressing over hashes_: a number + 1, or 0
  bool sealed_ = false;
};

// A relative link's target: every byte but letters, digits, "-", ".", "_", "~" and "/"
// percent-encoded, so spaces and non-ASCII characters resolve.
std::string PercentEncoded(std::string_view path);

// Text (UTF-8) escaped for a Markdown line where no block may start: a link text, a heading.
std::string EscapedInline(std::string_view text);

// A memo's text (the handheld's bytes) as Markdown: each line break a hard break, the
// characters that would start Markdown syntax escaped, blank runs and tabs kept with fixed
// blanks (U+00A0) as the page keeps them, an empty line a line of one fixed blank; trailing
// empty lines dropped. Characters XML forbids become U+FFFD, counted in `replaced`.
std::string MarkdownText(std::string_view text, std::size_t& replaced);

}  // namespace scrivlet
