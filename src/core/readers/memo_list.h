// What both memo readers (the archive and the handheld's memo database) give: the memos,
// their titles and the sorted category names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// One memo. Text views bytes the reader holds (one buffer for every memo, not a copy each):
// it stays valid while the reader that made it, or a copy of that reader, holds them, that
// is until its next Clear or Load.
struct TPMemo {
  std::int32_t Category = 0;  // position in CategoryList; 0 is "Unfiled"
  bool Private = false;       // the file marks the memo private
  bool Omitted = false;       // deleted or archived: no output shows it
  std::string_view Text;      // every stored byte of the text, NULs included
  std::int32_t RecordId = 0;  // the record id the handheld gave it

  friend bool operator==(const TPMemo&, const TPMemo&) = default;
};

// One item of MemoList. The title is always a prefix of the memo's text, so only its
// length is kept.
struct MemoListItem {
  TPMemo Memo;
  std::size_t TitleLength = 0;

  std::string_view Title() const { return Memo.Text.substr(0, TitleLength); }

  friend bool operator==(const MemoListItem&, const MemoListItem&) = default;
};

// What a reader parsed from one file.
struct MemoContents {
  // "Unfiled", then the file's categories in CompareText order.
  std::vector<std::string> Categories;
  // In file order.
  std::vector<MemoListItem> Memos;
  // Texts the reader made (a memo database's, with its line breaks made CR LF) for the memos
  // to view; null when they view the file's own bytes.
  std::shared_ptr<const std::string> Texts;
};

// The memo's text as every output shows it: up to its first NUL.
inline std::string_view VisibleText(const TPMemo& memo) {
  return memo.Text.substr(0, memo.Text.find('\0'));
}

// A memo's title: the bytes before the first carriage return when it lies within the first
// 50 bytes, else the first 50 bytes (or the whole text when shorter).
std::string MakeTitle(std::string_view text);
// The length of that title.
std::size_t TitleLength(std::string_view text);
// The same for the text up to its first NUL, looking at no more than the title's bytes.
std::size_t TitleLengthUpToNul(std::string_view text);

}  // namespace scrivlet
