// The memos of a desktop or J-Pilot export gathered into what the archive reader gives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/readers/memo_list.h"

namespace scrivlet {

// Appends `text` to `out` as the handheld's single-byte text (handheld_text.h), every line
// break (CR LF, LF or CR) made CR LF as the archive has them. From UTF-8 when `from_utf8`,
// else the bytes are the handheld's already. Returns the first character the handheld's set
// has no byte for, leaving `out` as it was; nullopt when the whole text was appended.
std::optional<char32_t> AppendHandheldText(std::string& out, std::string_view text, bool from_utf8);

// The handheld's byte for a character of its set (handheld_text.h) above ASCII; nullopt for
// one it has no place for.
std::optional<unsigned char> HandheldByteFor(char32_t c);

// "U+20AC has no place in the handheld's character set", for a row's fault.
std::string NoPlaceInHandheldSet(char32_t c);

// Collects an export's memos in file order. Categories are names: "Unfiled" (or an empty
// name) is position 0, the others are listed after it sorted as an archive's. Record ids
// count from 1 in file order; an export has no deleted or archived memos.
class ExportMemos {
 public:
  // `text` holds the handheld's bytes with CR LF line breaks.
  void Add(std::string_view category, bool is_private, std::string_view text,
           MemoExtras extras = {});
  // The memos; their texts are held in MemoContents::Texts.
  MemoContents Finish();

 private:
  struct Entry {
    std::size_t category;
    bool is_private;
    std::size_t start;
    std::size_t size;
  };

  std::vector<std::string> names_{"Unfiled"};  // in the order first met
  std::string texts_;
  std::vector<Entry> entries_;
  std::vector<MemoExtras> extras_;  // by entry
  bool any_extras_ = false;
};

}  // namespace scrivlet
