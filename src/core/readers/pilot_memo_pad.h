// The Memo Pad archive reader: the desktop software's Memopad.dat as categories and memos.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/byte_buffer.h"
#include "core/platform/file_reader.h"
#include "core/readers/memo_list.h"

namespace scrivlet {

// Memopad.dat, one forward sequence of fields. Numbers are little-endian; "skip" fields are
// read over and never examined. P, Q, L, C, K, S, E, t and T are values read earlier.
//
//   Size      Field                                   Use
//   --------  --------------------------------------  -----------------------------------------
//   Header
//   4         tag                                     00 01 50 4D, else no archive
//   1         P                                       length of the first string; 255 is plain
//   P         first string (the archive's own path)   skip
//   1         Q                                       length of the second string; 255: L follows
//   2         L, only when Q = 255                    length of the second string
//   Q or L    second string                           skip
//   4         next free category id                   skip
//   1         C                                       number of category entries (low byte)
//   3         rest of the 32-bit count                skip
//   Category entry, C times
//   1         category index, 0 to 16                 ties memos to this entry
//   11        rest of the index, id, dirty flag       skip
//   1         K                                       length of the name
//   K         name                                    kept byte for byte
//   1         S                                       length of the short name
//   S         short name                              skip
//   Memo table header
//   4         schema resource id                      skip
//   4         fields per row                          6
//   12        record id, status, position field nos.  skip
//   2         schema field count                      6
//   12        the six field types (2 bytes each)      1, 1, 1, 5, 6, 1
//   4         E, signed                               field count: E / 6 memos (none if <= 0)
//   Memo entry, E / 6 times
//   4         field type                              1
//   4         record id, signed                       RecordId
//   4         field type                              1
//   1         status (low byte of a 32-bit field)     4, 128 or 129: Omitted
//   3         rest of status                          skip
//   4         field type                              1
//   4         placement                               skip
//   4         field type                              5
//   4         padding                                 skip
//   1         t                                       length of the text; 255: T follows
//   2         T, only when t = 255                    length of the text (else T = t)
//   T         text                                    kept byte for byte, NULs included
//   4         field type                              6
//   1         private flag (low byte)                 exactly 1: Private
//   3         rest of the flag                        skip
//   4         field type                              1
//   1         category index (low byte)               looked up to give Category
//   3         rest of the category field              skip
//
// Bytes after the last memo entry are ignored. A schema or field type other than these is
// damage, named with the memo and the field where it lies.

// Holds one loaded archive: the category names sorted after "Unfiled", and the memos in
// archive order. Call SetInputFile, Clear, Load, then read. Copies share the loaded bytes.
class TPMemoPad {
 public:
  // The archive's path; setting it loads nothing.
  const std::string& InputFile() const { return input_file_; }
  void SetInputFile(std::string path) { input_file_ = std::move(path); }

  // The memo read by the accessors below; stored without a range check.
  std::int32_t MemoIndex() const { return memo_index_; }
  void SetMemoIndex(std::int32_t index) { memo_index_ = index; }

  // Position 0 is "Unfiled", positions 1 to C the archive's categories in CompareText order.
  const std::vector<std::string>& CategoryList() const { return category_list_; }
  // By position: the category index the file gave each category (memo_list.h).
  const std::vector<std::int8_t>& CategorySlots() const { return category_slots_; }
  // One item per memo, in archive order.
  const MemoItems& MemoList() const { return memo_list_; }
  // True when the file loaded last is a memo export: it has no drawings, and its record ids
  // are only its memos' numbers.
  bool IsExport() const { return is_export_; }
  // What the file tells of an item of MemoList beyond the archive's fields (memo_list.h);
  // null when it tells nothing.
  const MemoExtras* ExtrasOf(const MemoListItem& item) const {
    if (memo_extras_.empty()) return nullptr;
    return &memo_extras_[static_cast<std::size_t>(&item - memo_list_.data())];
  }
  // The set of the texts and names when the file says it (memo_list.h).
  std::optional<TextEncoding> KnownEncoding() const { return known_encoding_; }

  // Reads by position; outside the list they raise "List index out of bounds (%d)".
  std::int32_t CategoryCount() const { return static_cast<std::int32_t>(category_list_.size()); }
  const std::string& CategoryName(std::int32_t position) const;
  std::int32_t MemoCount() const { return static_cast<std::int32_t>(memo_list_.size()); }
  std::string_view MemoTitle(std::int32_t position) const;
  const TPMemo& Memo(std::int32_t position) const;

  // Empties both lists; InputFile and MemoIndex keep their values. What was last read from
  // the file is kept, so that loading the same file again while it is unchanged needs
  // neither a read nor a parse.
  void Clear();

  // Reads the archive named by InputFile, or the handheld's memo database when the file's
  // header names one (palm_memo_db.h), or J-Pilot's memo export (jpilot_csv.h), or the desktop
  // software's, Windows or Mac (desktop_export.h, mac_tab_return.h). Raises "Cannot open file
  // <path>" when it can't be read, and "<path> is damaged: ..." when an archive ends before its
  // own counts and lengths are met, departs from the schema above or carries a category index
  // above 16, or a database's parts lie out of place. A file that is neither is refused with the
  // message of file_kinds.h, naming what it is when that is known. The lists change only when
  // the whole file was read; the new content then replaces them.
  void Load();
  // Load, for bytes already in memory (they are copied); name_for_messages stands for the
  // path in errors.
  void LoadFromBytes(std::string_view bytes, const std::string& name_for_messages);
  // Holds `contents` as a Load would have given them (the run's copy of an input with its
  // text decoded); InputFile and MemoIndex keep their values.
  void LoadContents(MemoContents contents);

  // Fields of the memo at MemoIndex. The views stay valid until the next Clear or Load.
  std::string_view MemoText() const;  // Text up to its first NUL
  std::int32_t MemoCategory() const;
  bool MemoPrivate() const;
  bool MemoOmitted() const;
  std::int32_t MemoRecordId() const;

 private:
  const TPMemo& CurrentMemo() const;
  void Parse(ByteBuffer bytes, const std::string& name_for_messages);
  void Install(MemoContents contents, std::shared_ptr<const ByteBuffer> bytes, bool as_read);

  // The file's bytes; every memo's Text views them. An archive's are as read
  // (archive_as_read_); a memo database's may hold its texts rewritten with CR LF, never to
  // be parsed again. The file they were read from, as it was then; none for bytes given in
  // memory.
  std::shared_ptr<const ByteBuffer> archive_;
  bool archive_as_read_ = false;
  std::optional<FileIdentity> archive_identity_;
  // A memo database's texts with their line breaks made CR LF that its own bytes had no room
  // for (a file made mostly of line breaks); those memos view them. None for an archive.
  std::shared_ptr<const ByteBuffer> memo_database_texts_;
  std::vector<std::string> category_list_;
  std::vector<std::int8_t> category_slots_;
  MemoItems memo_list_;
  std::vector<MemoExtras> memo_extras_;  // by memo; empty for an archive
  bool is_export_ = false;
  std::optional<TextEncoding> known_encoding_;
  // The lists Clear took away from a Load of the file; the next Load takes them back while
  // the file is unchanged (start-up lists the archive, and the run loads it again).
  std::optional<MemoContents> parked_;
  std::string input_file_;
  std::int32_t memo_index_ = 0;
};

}  // namespace scrivlet
