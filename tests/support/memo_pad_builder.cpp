// Builds Memo Pad archives byte by byte, and the project's demo archive.
#include "support/memo_pad_builder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace scrivlet::testing {
namespace {

// Field type codes of the desktop's memo schema.
constexpr std::uint32_t kInteger = 1;
constexpr std::uint32_t kCString = 5;
constexpr std::uint32_t kBoolean = 6;
constexpr std::uint32_t kSchemaResourceId = 64;

void PutU16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void PutU32(std::string& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

void PutPlainString(std::string& out, const std::string& text) {
  if (text.size() > 255) throw std::invalid_argument("string too long for a plain length byte");
  out.push_back(static_cast<char>(text.size()));
  out += text;
}

void PutString(std::string& out, const std::string& text, MemoPadBuilder::LengthForm form) {
  if (text.size() > 0xFFFF) throw std::invalid_argument("string longer than 65,535 bytes");
  if (text.size() < 255 && form == MemoPadBuilder::LengthForm::kShortest) {
    out.push_back(static_cast<char>(text.size()));
  } else {
    out.push_back(static_cast<char>(255));
    PutU16(out, static_cast<std::uint32_t>(text.size()));
  }
  out += text;
}

}  // namespace

MemoPadBuilder& MemoPadBuilder::Tag(std::string tag) {
  if (tag.size() != 4) throw std::invalid_argument("the tag is 4 bytes");
  tag_ = std::move(tag);
  return *this;
}

MemoPadBuilder& MemoPadBuilder::FirstString(std::string text) {
  first_string_ = std::move(text);
  return *this;
}

MemoPadBuilder& MemoPadBuilder::SecondString(std::string text, LengthForm form) {
  second_string_ = std::move(text);
  second_form_ = form;
  return *this;
}

MemoPadBuilder& MemoPadBuilder::Category(std::uint8_t index, std::string name,
                                         std::optional<std::string> short_name) {
  std::string short_text = short_name ? std::move(*short_name) : name.substr(0, 8);
  categories_.push_back({index, std::move(name), std::move(short_text)});
  return *this;
}

MemoPadBuilder& MemoPadBuilder::Memo(ArchiveMemo memo) {
  memos_.push_back(std::move(memo));
  return *this;
}

MemoPadBuilder& MemoPadBuilder::FieldCount(std::int32_t count) {
  field_count_ = count;
  return *this;
}

std::string MemoPadBuilder::Build() const {
  std::string out = tag_;
  PutPlainString(out, first_string_);
  PutString(out, second_string_, second_form_);

  std::uint32_t next_free_id = 1;
  for (const CategoryEntry& category : categories_) {
    next_free_id = std::max<std::uint32_t>(next_free_id, category.index + 1u);
  }
  PutU32(out, next_free_id);
  PutU32(out, static_cast<std::uint32_t>(categories_.size()));
  for (const CategoryEntry& category : categories_) {
    PutU32(out, category.index);
    PutU32(out, category.index);  // category id
    PutU32(out, 0);               // dirty flag
    PutPlainString(out, category.name);
    PutPlainString(out, category.short_name);
  }

  PutU32(out, kSchemaResourceId);
  PutU32(out, 6);  // fields per row
  PutU32(out, 0);  // record id position
  PutU32(out, 1);  // status position
  PutU32(out, 2);  // placement position
  PutU16(out, 6);  // schema field count, then the field types
  for (std::uint32_t type : {kInteger, kInteger, kInteger, kCString, kBoolean, kInteger}) {
    PutU16(out, type);
  }
  auto memo_count = static_cast<std::int32_t>(memos_.size());
  PutU32(out, static_cast<std::uint32_t>(field_count_.value_or(6 * memo_count)));

  std::uint32_t placement = 0;
  for (const ArchiveMemo& memo : memos_) {
    PutU32(out, kInteger);
    PutU32(out, static_cast<std::uint32_t>(memo.record_id));
    PutU32(out, kInteger);
    PutU32(out, memo.status);
    PutU32(out, kInteger);
    PutU32(out, placement++);
    PutU32(out, kCString);
    PutU32(out, 0);  // padding before the string
    PutString(out, memo.text, LengthForm::kShortest);
    PutU32(out, kBoolean);
    PutU32(out, memo.private_flag);
    PutU32(out, kInteger);
    PutU32(out, memo.category_index);
  }
  return out;
}

std::vector<DemoCategory> DemoCategories() {
  return {{1, "Business"}, {2, "Personal"}, {3, "errands"},
          {4, "_Archive"}, {5, "Recipes"},  {6, "Books"}};
}

std::vector<ArchiveMemo> DemoMemos() {
  std::vector<ArchiveMemo> memos;

  constexpr std::uint8_t kUnfiled = 0, kBusiness = 1, kPersonal = 2, kErrands = 3, kArchive = 4,
                         kRecipes = 5, kBooks = 6, kDeletedCategory = 9;
  std::int32_t record_id = 9000000;
  auto add = [&](std::uint8_t category, std::string text, std::uint8_t status = 0,
                 std::uint8_t private_flag = 0) {
    memos.push_back({.record_id = ++record_id,
                     .status = status,
                     .text = std::move(text),
                     .private_flag = private_flag,
                     .category_index = category});
  };

  add(kErrands,
      "Shopping\r\nmilk\r\neggs\r\nbread\r\n  - whole wheat\r\n  - rye\r\ncoffee filters");
  add(kBusiness,
      "Meeting notes 3/14\r\nAttendees:\tAnn, Bob, Carla\r\nAgenda\r\n\t1. Budget\r\n"
      "\t\ta) travel\r\n\t\tb) equipment\r\n\t2. Hiring\r\nNext meeting:\tFriday 10:00");
  add(kPersonal, "PIN codes\r\nBank card:\t4711\r\nGarage door:\t0815", 0, 1);
  add(kErrands, "Old errands\r\nreturn library books\r\npick up dry cleaning", 4);
  add(kDeletedCategory,
      "Misfiled memo\r\nIts category was deleted on the handheld, so it shows as Unfiled.");
  add(kRecipes,
      "Ratatouille\r\n"
      "2 onions, 2 cloves garlic, 1 eggplant, 2 zucchini, 2 bell peppers, 4 tomatoes,\r\n"
      "olive oil, thyme, bay leaf, salt and pepper.\r\n"
      "\r\n"
      "1. Dice everything into pieces of about 2 cm.\r\n"
      "2. Soften the onions in oil for 5 minutes, then add the garlic.\r\n"
      "3. Add eggplant and peppers; cook 10 minutes.\r\n"
      "4. Add zucchini, tomatoes and herbs; simmer 30 minutes, stirring now and then.\r\n"
      "5. Season and serve warm or cold.");
  add(kBusiness,
      "Markup cheat sheet\r\nif (a < b && c > d) return;\r\nAT&T <b>not bold</b> & co\r\n"
      "&nbsp; stays as typed");
  add(kRecipes,
      "Caf\xE9 order\r\nCaf\xE9 au lait\t\x80 3,50\r\nCr\xE8me caramel\t\x80 4,20\r\n"
      "Gr\xFC\xDF Gott!");
  add(kUnfiled, "Phone numbers\r\nDoctor\t555-0134\r\nPlumber\t555-0199\r\nTaxi\t555-0101");
  add(kBooks, "Books to read\r\n- The Name of the Rose\r\n- Dune\r\n- Middlemarch");
  add(kArchive, "2019 taxes\r\nfiled April 2\r\nrefund received June 11");
  add(kBusiness, "Q3 plans (archived)\r\nmoved to the desktop archive", 128);
  add(kPersonal,
      "This memo is one long line with no line break at all, so its title stops at fifty bytes.");
  add(kPersonal, "Gift ideas\r\nMum:    scarf\r\nDad:    book     (hardback)\r\n  Sam:  kite");
  add(kUnfiled, "\r\nA memo that starts with a blank line has an empty title.");
  return memos;
}

std::string DemoMemoPadArchive() {
  MemoPadBuilder builder;
  builder.FirstString("C:\\Pilot\\DemoUser\\memopad\\memopad.dat").SecondString("0 1 0 0 1 OX");
  for (const DemoCategory& category : DemoCategories())
    builder.Category(category.index, category.name);
  for (ArchiveMemo& memo : DemoMemos()) builder.Memo(std::move(memo));
  return builder.Build();
}

}  // namespace scrivlet::testing
