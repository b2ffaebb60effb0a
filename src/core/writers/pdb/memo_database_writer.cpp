// The memo database writer: categories into slots, memos into records, then the bytes.
#include "core/writers/pdb/memo_database_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/errors.h"
#include "core/readers/palm_database.h"
#include "core/text/text_encoding.h"
#include "core/text/utf8.h"
#include "core/writers/common/file_output.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/memos_text.h"
#include "core/writers/pdb/memo_parts.h"

namespace scrivlet {
namespace {

constexpr std::size_t kSlotCount = 16;
constexpr std::size_t kNameField = 16;
// The category block (renamed bits, names, ids, last unique id, padding) and the memo
// application's own 4 bytes (reserved, sort order, padding).
constexpr std::size_t kAppInfoSize = 2 + kSlotCount * kNameField + kSlotCount + 2 + 4;
constexpr std::size_t kGapSize = 2;
constexpr std::uint16_t kBackupAttribute = 0x0008;
constexpr std::uint8_t kSecretBit = 0x10;
constexpr std::uint32_t kLargestUniqueId = 0xFFFFFF;

void PutU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value & 0xFF);
}

void PutU32(std::string& out, std::uint32_t value) {
  PutU16(out, static_cast<std::uint16_t>(value >> 16));
  PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Days from 1904-01-01 to the date (proleptic Gregorian).
std::int64_t DaysSince1904(std::int64_t year, unsigned month, unsigned day) {
  // Howard Hinnant's days_from_civil, shifted from 1970 to 1904.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  constexpr std::int64_t k1904From1970 = -24107;
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468 - k1904From1970;
}

// Where each input category goes: its slot by position, the names by slot, and the names
// merged into Unfiled.
struct CategorySlots {
  std::vector<std::uint8_t> ByPosition;
  std::array<std::string, kSlotCount> Names;
  std::vector<std::string> Merged;
};

// The handheld's text of the job: the memos' bytes as they are when they are in the handheld's
// set already (the lossless choice: a sequence the set doesn't hold goes back as it came),
// else their UTF-8 encoded into it, each character it has no bytes for written as "?" and
// named once in the notices.
class HandheldText {
 public:
  explicit HandheldText(const OutputJob& job)
      : set_(job.Settings.Encoding == TextEncoding::kAuto ||
                     job.Settings.Encoding == TextEncoding::kUtf8
                 ? TextEncoding::kWindows1252
                 : job.Settings.Encoding),
        utf8_(TextIsUtf8(job.Memos)) {}

  TextEncoding Set() const { return set_; }

  std::string Of(std::string_view text) {
    if (!utf8_) return std::string(text);
    if (std::optional<std::string> bytes = EncodeText(text, set_)) return std::move(*bytes);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t start = i;
      if (!DecodeUtf8At(text, i)) ++i;
      char32_t unmapped = 0;
      if (std::optional<std::string> bytes =
              EncodeText(text.substr(start, i - start), set_, &unmapped)) {
        out += *bytes;
      } else {
        out += '?';
        if (std::find(unmapped_.begin(), unmapped_.end(), unmapped) == unmapped_.end()) {
          unmapped_.push_back(unmapped);
        }
      }
    }
    return out;
  }

  // The text as the log shows it.
  std::string Quoted(std::string_view text) const {
    return "\"" + (utf8_ ? std::string(text) : DecodeText(text, set_).Utf8) + "\"";
  }

  // The notice for the characters that had no bytes in the set; empty when none.
  std::string UnmappedNotice() const {
    if (unmapped_.empty()) return {};
    std::string characters;
    for (const char32_t c : unmapped_) {
      if (!characters.empty()) characters += " ";
      AppendUtf8(characters, c);
    }
    return std::to_string(unmapped_.size()) + " character" + (unmapped_.size() == 1 ? "" : "s") +
           " not in " + std::string(EncodingName(set_)) + " written as \"?\": " + characters;
  }

 private:
  TextEncoding set_;
  bool utf8_;
  std::vector<char32_t> unmapped_;
};

CategorySlots PlaceCategories(const TPMemoPad& memos, HandheldText& handheld) {
  std::vector<std::string> names;
  for (const std::string& name : memos.CategoryList()) names.push_back(handheld.Of(name));
  const std::vector<std::int8_t>& file_slots = memos.CategorySlots();
  CategorySlots placed;
  placed.ByPosition.assign(names.size(), 0);
  placed.Names[0] = "Unfiled";
  for (std::size_t p = 1; p < names.size(); ++p) {
    // An input that gives no slots: the categories in their order.
    const int slot = file_slots.size() == names.size() ? file_slots[p] : static_cast<int>(p);
    const auto s = static_cast<std::size_t>(slot);
    if (slot > 0 && s < kSlotCount && placed.Names[s].empty() && !names[p].empty()) {
      placed.Names[s] =
          names[p].substr(0, WholeCharacterPrefix(names[p], kNameField - 1, handheld.Set()));
      placed.ByPosition[p] = static_cast<std::uint8_t>(s);
    } else {
      placed.Merged.push_back(memos.CategoryList()[p]);
    }
  }
  return placed;
}

struct Record {
  std::size_t Offset = 0;  // in the records' data
  std::uint8_t Attributes = 0;
  std::uint32_t UniqueId = 0;  // 0 until given
  std::int32_t RecordId = 0;   // the memo's, for its first part; 0 for a later part
};

// Keeps each record's memo id where it can, then gives the rest new ones; returns how many
// are new and the highest id.
std::pair<std::size_t, std::uint32_t> GiveUniqueIds(std::vector<Record>& records) {
  std::unordered_set<std::uint32_t> used;
  used.reserve(records.size());
  std::uint32_t highest = 0;
  for (Record& record : records) {
    const auto id = static_cast<std::uint32_t>(record.RecordId);
    if (record.RecordId > 0 && id <= kLargestUniqueId && used.insert(id).second) {
      record.UniqueId = id;
      highest = std::max(highest, id);
    }
  }
  std::size_t new_ids = 0;
  std::uint32_t next = highest;
  for (Record& record : records) {
    if (record.UniqueId != 0) continue;
    // At most 65,535 records: a free id is always found.
    do {
      next = next >= kLargestUniqueId ? 1 : next + 1;
    } while (used.count(next) != 0);
    used.insert(next);
    record.UniqueId = next;
    highest = std::max(highest, next);
    ++new_ids;
  }
  return {new_ids, highest};
}

// The text as the handheld keeps it: up to its first NUL, each CR LF made LF.
std::string HandheldLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// "1 record was", "2 records were".
std::string CountWas(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? " was" : "s were");
}

void AppendHeader(std::string& out, std::uint32_t now, std::uint32_t seed, std::size_t count) {
  std::string name = "MemoDB";
  name.resize(32, '\0');
  out += name;
  PutU16(out, kBackupAttribute);
  PutU16(out, 0);    // version
  PutU32(out, now);  // created
  PutU32(out, now);  // modified
  PutU32(out, 0);    // backed up
  PutU32(out, 0);    // modification number
  PutU32(out,
         static_cast<std::uint32_t>(kPalmHeaderSize + kPalmRecordEntrySize * count + kGapSize));
  PutU32(out, 0);  // no sort block
  out += "DATAmemo";
  PutU32(out, seed);
  PutU32(out, 0);  // next record list
  PutU16(out, static_cast<std::uint16_t>(count));
}

void AppendAppInfo(std::string& out, const CategorySlots& slots) {
  PutU16(out, 0);  // renamed bits
  for (const std::string& name : slots.Names) {
    std::string field = name;
    field.resize(kNameField, '\0');
    out += field;
  }
  for (std::size_t id = 0; id < kSlotCount; ++id) out += static_cast<char>(id);
  out += static_cast<char>(kSlotCount - 1);  // last unique id
  out.append(5, '\0');                       // padding, the memo application's 4 bytes
}

}  // namespace

std::uint32_t HandheldTime(std::time_t time) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  const std::int64_t days =
      DaysSince1904(std::int64_t{local.tm_year} + 1900, static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday));
  const std::int64_t seconds =
      days * 86400 + std::int64_t{local.tm_hour} * 3600 + local.tm_min * 60 + local.tm_sec;
  return static_cast<std::uint32_t>(seconds);
}

MemoDatabaseFile MakeMemoDatabase(const OutputJob& job) {
  const TPMemoPad& memos = job.Memos;
  const MemoSelection selection(job.Settings);
  HandheldText handheld(job);
  const CategorySlots slots = PlaceCategories(memos, handheld);
  MemoDatabaseFile file;
  std::vector<std::string>& notices = file.Counts.Notices;

  std::string& data = file.Records;
  std::vector<Record> records;
  std::size_t drawings = 0;
  for (const MemoListItem& item : memos.MemoList()) {
    if (!selection.Shown(item.Memo)) continue;
    if (job.Drawings && job.Drawings(item.Memo.RecordId) != nullptr) ++drawings;
    std::uint8_t attributes = slots.ByPosition[static_cast<std::size_t>(item.Memo.Category)];
    if (item.Memo.Private) attributes |= kSecretBit;
    const std::vector<std::string> parts =
        MemoParts(HandheldLineEnds(handheld.Of(VisibleText(item.Memo))), handheld.Set());
    if (parts.size() > 1) {
      notices.push_back(handheld.Quoted(item.Title()) + " was split into " +
                        std::to_string(parts.size()) +
                        " memos: the handheld holds 4,096 bytes a memo.");
    }
    for (const std::string& part : parts) {
      records.push_back({.Offset = data.size(),
                         .Attributes = attributes,
                         .RecordId = &part == &parts.front() ? item.Memo.RecordId : 0});
      data += part;
      data += '\0';
    }
  }
  if (records.size() > kMostHandheldRecords) {
    throw ScrivletError("Cannot write " + job.Path + ": the memos make " +
                        std::to_string(records.size()) +
                        " records, and a memo database holds at most 65,535.");
  }
  const auto [new_ids, highest] = GiveUniqueIds(records);

  const std::size_t data_start =
      kPalmHeaderSize + kPalmRecordEntrySize * records.size() + kGapSize + kAppInfoSize;
  std::string& out = file.Head;
  out.reserve(data_start);
  AppendHeader(out, HandheldTime(job.Now), highest < kLargestUniqueId ? highest + 1 : 0,
               records.size());
  for (const Record& record : records) {
    PutU32(out, static_cast<std::uint32_t>(data_start + record.Offset));
    PutU32(out, std::uint32_t{record.Attributes} << 24 | record.UniqueId);
  }
  out.append(kGapSize, '\0');
  AppendAppInfo(out, slots);

  if (!slots.Merged.empty()) {
    std::string names;
    for (const std::string& name : slots.Merged)
      names += (names.empty() ? "" : ", ") + handheld.Quoted(name);
    notices.push_back("The handheld's 16 categories have no place for " + names +
                      ": their memos are filed under Unfiled.");
  }
  if (std::string unmapped = handheld.UnmappedNotice(); !unmapped.empty()) {
    notices.push_back(std::move(unmapped));
  }
  if (new_ids > 0) {
    notices.push_back(CountWas(new_ids, "record") +
                      " given new unique ids: the later parts of split memos, and "
                      "memos whose record id doesn't fit the handheld's 24 bits or repeats one.");
  }
  if (drawings > 0) {
    notices.push_back(CountWas(drawings, "drawing") +
                      " not written: they belong to the Memo PLUS database, not "
                      "to the memo database.");
  }
  file.Counts.Notes = records.size();
  return file;
}

ExportCounts WriteMemoDatabase(const OutputJob& job) {
  MemoDatabaseFile file = MakeMemoDatabase(job);
  // Failing as the other outputs fail, with the system's reason.
  UnlessUnchangedFileWriter out(job.Path, UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  out.SetSyncOnCommit(false);
  out.Write(file.Head);
  out.Write(file.Records);
  out.Commit();
  return std::move(file.Counts);
}

}  // namespace scrivlet
