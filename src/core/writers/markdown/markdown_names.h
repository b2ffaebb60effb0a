// File names, links and text for the Markdown folder: safe on Windows and Linux, unique,
// and shown by a CommonMark renderer as the memo was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivlet {

// The most characters a note's, a category folder's or an image's file name has.
inline constexpr std::size_t kMostFileNameCharacters = 100;
// The most bytes such a name has in UTF-8: file systems count a name's bytes (255 on Linux),
// and the temporary file a name is first written as is a few characters longer.
inline constexpr std::size_t kMostFileNameBytes = 240;

// A name (UTF-8) made safe as a file or folder name on Windows and Linux: each of
// \ / : * ? " < > | becomes "_", control characters go, blanks and dots at either end go
// (no name can be "." or "..", or hide), a reserved device name (CON, NUL, COM1 ...) gets
// a "_" after it, at most `most` characters and kMostFileNameBytes bytes; "Untitled" when
// nothing is left. A character
// the platform's paths can't hold would become "_" too (path_text.h; none today).
std::string SafeFileName(std::string_view name, std::size_t most = kMostFileNameCharacters);

// Hands out names unique within one folder, as Windows compares them (letter case aside):
// a second "Shopping" becomes "Shopping 2", then "Shopping 3". `extension` (".md") counts
// towards the name's length, in characters and in bytes. Keeps every name it handed out, by number,
// in little memory: an archive can have a hundred thousand memos in one category, and a string and
// a tree node each would take more than the rest of the run. A name that is a text the caller keeps
// anyway (a memo's title) followed by the extension is kept as the caller's number for that text.
class UniqueNames {
 public:
  // The text of a caller's number (Take's `source`), valid as long as the table is.
  using SourceText = std::function<std::string_view(std::uint32_t source)>;

  UniqueNames() = default;
  explicit UniqueNames(SourceText source_text) : source_text_(std::move(source_text)) {}

  // Room for `count` names, `bytes` of them copied, so that a large folder's names are not
  // moved as they grow; the table that tells them apart is made for as many at the first.
  void Expect(std::size_t count, std::size_t bytes);
  // A name that is never handed out (the attachments folder beside the category folders).
  void Reserve(std::string_view name);
  // `name` is SafeFileName's; the result is the file name with its extension. `source`, with
  // a SourceText, is the number of the text `name` was made from.
  std::string Take(std::string_view name, std::string_view extension,
                   std::optional<std::uint32_t> source = std::nullopt);
  // The names reserved and handed out, numbered from 0 in that order; by number only until
  // Seal.
  std::size_t Count() const { return refs_.size(); }
  std::string Name(std::size_t number) const;
  // The same in two parts, to be read one after the other: a name kept as a source's number
  // is that text and the extension; any other is all in the first part.
  std::pair<std::string_view, std::string_view> Parts(std::size_t number) const;

  // Lets go of what telling names apart takes, and puts the names in byte order: no name
  // can be taken after this, and the names are read by SortedParts or InOrder.
  void Seal();
  // The i-th name in byte order, in parts as Parts gives them.
  std::pair<std::string_view, std::string_view> SortedParts(std::size_t i) const;

  // The names of a sealed table in the order they were handed out, one after another.
  class InOrder {
   public:
    explicit InOrder(const UniqueNames& names) : names_(names) {}
    // The next name; `source` is what was given to Take for it (the same memo's place).
    std::string Next(std::optional<std::uint32_t> source = std::nullopt);

   private:
    const UniqueNames& names_;
    std::size_t number_ = 0;
    std::size_t copied_at_ = 0;  // where the next copied name starts in names_
  };

 private:
  static constexpr std::uint32_t kFromSource = std::uint32_t{1} << 31;

  std::pair<std::string_view, std::string_view> PartsOf(std::uint32_t ref) const;
  // Keeps `name` (as `source` when given) unless its folded form is taken; whether it did.
  bool Add(std::string_view name, std::optional<std::uint32_t> source);
  void Grow(std::size_t slot_count);

  SourceText source_text_;
  std::string source_extension_;  // what follows a source's text
  bool any_from_source_ = false;
  std::string names_;                 // the names copied, each ended by a NUL
  std::vector<std::uint32_t> refs_;   // each name's start in names_, or kFromSource | source
  std::vector<bool> from_source_;     // by number: whether the name is kept as a source's
  std::vector<std::uint32_t> slots_;  // open addressing: a number + 1, or 0
  std::vector<std::uint8_t> tags_;    // each slot's name's hash, its low byte
  std::size_t expected_ = 0;
  bool sealed_ = false;
};

// Whether one name, read in parts, comes before another byte by byte.
bool NameBefore(std::pair<std::string_view, std::string_view> a,
                std::pair<std::string_view, std::string_view> b);

// A relative link's target: every byte but letters, digits, "-", ".", "_", "~" and "/"
// percent-encoded, so spaces and non-ASCII characters resolve.
std::string PercentEncoded(std::string_view path);

// Text (UTF-8) escaped for a Markdown line where no block may start: a link text, a heading.
std::string EscapedInline(std::string_view text);

}  // namespace scrivlet
