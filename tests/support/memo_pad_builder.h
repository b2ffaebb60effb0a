// Builds Memo Pad archives (Memopad.dat) byte by byte, for tests and the demo archive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scrivlet::testing {

// One memo entry as stored; fields in the order they appear in the file.
struct ArchiveMemo {
  std::int32_t record_id = 0;
  std::uint8_t status = 0;  // 4 deleted, 128 archived; anything else is shown
  std::string text;         // written with the 255 + 16-bit length form when longer than 254
  std::uint8_t private_flag = 0;
  std::uint8_t category_index = 0;
};

// Writes the skipped fields as the desktop software does (field type codes, schema), so
// that a built archive looks like a real one byte for byte.
class MemoPadBuilder {
 public:
  enum class LengthForm { kShortest, kExtended };

  // The 4-byte tag; the desktop writes "\0\x01PM".
  MemoPadBuilder& Tag(std::string tag);
  // The first header string (the archive's path on the PC); its length byte is plain, so at
  // most 255 bytes.
  MemoPadBuilder& FirstString(std::string text);
  // The second header string; kExtended writes 255 and a 16-bit length even when short.
  MemoPadBuilder& SecondString(std::string text, LengthForm form = LengthForm::kShortest);
  // A category entry; the short name defaults to the name's first 8 bytes.
  MemoPadBuilder& Category(std::uint8_t index, std::string name,
                           std::optional<std::string> short_name = std::nullopt);
  MemoPadBuilder& Memo(ArchiveMemo memo);
  // The memo table's field count; 6 per memo unless set.
  MemoPadBuilder& FieldCount(std::int32_t count);

  std::string Build() const;

 private:
  struct CategoryEntry {
    std::uint8_t index;
    std::string name;
    std::string short_name;
  };

  std::string tag_ = std::string("\0\x01PM", 4);
  std::string first_string_ = "C:\\Pilot\\Test\\memopad\\memopad.dat";
  std::string second_string_;
  LengthForm second_form_ = LengthForm::kShortest;
  std::vector<CategoryEntry> categories_;
  std::vector<ArchiveMemo> memos_;
  std::optional<std::int32_t> field_count_;
};

// The project's demo archive (samples/demo/Memopad/Memopad.dat). Record ids run from 9000001
// to 9000015 in archive order, memo n having record id 9000000 + n:
//   9000001 shopping list (errands)         9000009 phone numbers, tabs (Unfiled)
//   9000002 meeting notes, tabs (Business)  9000010 reading list (Books)
//   9000003 private memo (Personal)         9000011 old tax notes (_Archive)
//   9000004 deleted memo, status 4          9000012 archived memo, status 128
//   9000005 memo in category index 9,       9000013 one line longer than 50 bytes
//           which no category carries       9000014 gift ideas, runs of spaces (Personal)
//   9000006 recipe over 255 bytes           9000015 text starting with a line break
//   9000007 "<" and "&" in the text (Business)
//   9000008 Windows-1252 accents and the euro sign (Recipes)
// Categories in archive order: 1 Business, 2 Personal, 3 errands, 4 _Archive, 5 Recipes,
// 6 Books; sorted: Unfiled, Books, Business, errands, Personal, Recipes, _Archive.
std::string DemoMemoPadArchive();

// The demo archive's categories (index and name, in archive order) and memos, shared with
// the demo memo database.
struct DemoCategory {
  std::uint8_t index;
  std::string name;
};
std::vector<DemoCategory> DemoCategories();
std::vector<ArchiveMemo> DemoMemos();

}  // namespace scrivlet::testing
