// The Mac desktop software's Tab & Return memo export read into memos.
#include "core/readers/mac_tab_return.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/readers/csv_rows.h"
#include "core/readers/export_memos.h"
#include "core/readers/locale_dates.h"
#include "core/text/ascii_case.h"
#include "core/text/mac_roman.h"

namespace scrivlet {
namespace {

enum Column : std::size_t {
  kTitle,
  kBody,
  kTime,
  kDate,
  kModified,
  kCategory1,
  kCategory2,
  kPrivate,
  kColumnCount
};

constexpr std::string_view kColumnsExpected =
    "export the memos with the default columns, in this order: title, body, time, date, "
    "modified, category 1, category 2, private";

// The Mac's line break inside a field.
constexpr char kFieldLineBreak = '\xA6';

struct Record {
  std::size_t row;
  std::array<std::string_view, kColumnCount> fields;
};

ScrivletError ColumnsFault(const std::string& name, std::size_t row, const std::string& what) {
  return ScrivletError(name + " can't be read as the Mac desktop software's Tab & Return memo " +
                       "export: row " + std::to_string(row) + ": " + what + "; " +
                       std::string(kColumnsExpected));
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The records, each a line ended by CR (CR LF or LF from a copy that changed them), numbered
// as lines; empty lines are no record. Raises the first record of another column count.
std::vector<Record> SplitRecords(std::string_view file, const std::string& name) {
  std::vector<Record> records;
  std::size_t pos = 0;
  std::size_t row = 0;
  while (pos < file.size()) {
    const std::size_t end = std::min(file.find_first_of("\r\n", pos), file.size());
    ++row;
    if (end > pos) {
      Record& record = records.emplace_back();
      record.row = row;
      const std::string_view line = file.substr(pos, end - pos);
      std::size_t count = 0;
      std::size_t start = 0;
      while (true) {
        const std::size_t tab = std::min(line.find('\t', start), line.size());
        if (count < kColumnCount) record.fields[count] = line.substr(start, tab - start);
        ++count;
        if (tab == line.size()) break;
        start = tab + 1;
      }
      if (count != kColumnCount) {
        throw ColumnsFault(name, row, "it has " + std::to_string(count) + " columns, not 8");
      }
    }
    pos = end + (file.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return records;
}

// Appends a Mac Roman field as the handheld's bytes, its line breaks made CR LF. Returns the
// first character the handheld's set has no place for.
std::optional<char32_t> AppendFromMacRoman(std::string& out, std::string_view field) {
  for (const char c : field) {
    if (c == kFieldLineBreak) {
      out += "\r\n";
    } else if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      const char32_t character = MacRomanCharacter(static_cast<unsigned char>(c));
      const std::optional<unsigned char> byte = HandheldByteFor(character);
      if (!byte) return character;
      out += static_cast<char>(*byte);
    }
  }
  return std::nullopt;
}

// Which of the private column's words (in the handheld's bytes) marks a private memo: the
// English "Private"; of two words, the one the other ends with ("Not Private", "Nicht
// privat"); a lone word of the user's language is taken as private unless it holds a blank,
// as the negated forms do.
std::optional<std::string> PrivateWord(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (EqualsIgnoringAsciiCase(word, "Private")) return word;
  }
  const auto ends_with = [](std::string_view text, std::string_view end) {
    return text.size() > end.size() && EndsWithIgnoringAsciiCase(text, end);
  };
  if (words.size() == 2) {
    if (ends_with(words[0], words[1])) return words[1];
    if (ends_with(words[1], words[0])) return words[0];
    return std::nullopt;
  }
  if (words.size() == 1 && words[0].find(' ') == std::string::npos &&
      !EqualsIgnoringAsciiCase(words[0], "Not Private")) {
    return words[0];
  }
  return std::string();
}

// The day order that reads every date of the file, the US one when any would; raises the
// first row whose date no order left reads.
DayOrder DayOrderOf(const std::vector<Record>& records, const std::string& name) {
  unsigned orders = kMonthFirst | kDayFirst;
  for (const Record& record : records) {
    for (const Column column : {kDate, kModified}) {
      const std::string_view field = record.fields[column];
      if (field.empty()) continue;
      const unsigned allowed = DateOrders(field);
      if (allowed == 0) {
        throw ColumnsFault(name, record.row,
                           std::string(column == kDate ? "the date" : "the modified") +
                               " column holds " + Quoted(field) + ", which is no date");
      }
      if ((orders & allowed) == 0) {
        throw ColumnsFault(name, record.row,
                           "the date " + Quoted(field) +
                               " puts the day and month the other way round from earlier rows");
      }
      orders &= allowed;
    }
  }
  return (orders & kMonthFirst) != 0 ? kMonthFirst : kDayFirst;
}

}  // namespace

bool IsMacTabReturn(std::string_view file) {
  const std::string_view first = file.substr(0, file.find_first_of("\r\n"));
  if (first.size() < file.size() && file[first.size()] != '\r') return false;
  return first.find('\t') != std::string_view::npos &&
         std::none_of(first.begin(), first.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

MemoContents ParseMacTabReturn(std::string_view file, const std::string& name) {
  const std::vector<Record> records = SplitRecords(file, name);
  // First the columns are told apart over the whole file: the time column, the private
  // column's words (as the handheld's bytes) and the dates' day order.
  std::vector<std::string> words;
  std::size_t second_word_row = 0;
  std::string word;
  for (const Record& record : records) {
    if (const std::string_view time = record.fields[kTime]; !time.empty() && !IsLocaleTime(time)) {
      throw ColumnsFault(name, record.row,
                         "the time column holds " + Quoted(time) + ", which is no time");
    }
    word.clear();
    if (const auto lost = AppendFromMacRoman(word, record.fields[kPrivate])) {
      throw RowFault(name, record.row, NoPlaceInHandheldSet(*lost));
    }
    if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) {
      if (words.size() == 2) {
        throw ColumnsFault(name, record.row,
                           "the private column holds a third word, " + Quoted(word));
      }
      words.push_back(word);
      if (words.size() == 2) second_word_row = record.row;
    }
  }
  const std::optional<std::string> private_word = PrivateWord(words);
  if (!private_word) {
    throw ColumnsFault(name, second_word_row,
                       "the private column's words " + Quoted(words[0]) + " and " +
                           Quoted(words[1]) + " don't tell which marks a private memo");
  }
  const DayOrder order = DayOrderOf(records, name);

  ExportMemos memos;
  std::array<std::string, kColumnCount> fields;
  std::string text;
  for (const Record& record : records) {
    for (const Column c : {kTitle, kBody, kCategory1, kCategory2, kPrivate}) {
      fields[c].clear();
      if (const auto lost = AppendFromMacRoman(fields[c], record.fields[c])) {
        throw RowFault(name, record.row, NoPlaceInHandheldSet(*lost));
      }
    }
    const std::string& title = fields[kTitle];
    const std::string& body = fields[kBody];
    if (body.starts_with(title)) {
      text = body;
    } else {
      text = title;
      if (!body.empty()) text.append("\r\n").append(body);
    }
    const std::string* category = &fields[kCategory1];
    MemoExtras extras;
    if (category->empty()) {
      category = &fields[kCategory2];
    } else if (fields[kCategory2] != *category && fields[kCategory2] != "Unfiled") {
      extras.SecondCategory = fields[kCategory2];
    }
    if (const std::string_view modified = record.fields[kModified]; !modified.empty()) {
      extras.Modified = ParseLocaleDate(modified, order);
    }
    memos.Add(*category, !private_word->empty() && fields[kPrivate] == *private_word, text,
              std::move(extras));
  }
  return memos.Finish();
}

}  // namespace scrivlet
