// Separated values split into rows of fields.
#include "core/readers/csv_rows.h"

namespace scrivlet {
namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Steps over one line end at `position`: CR LF, LF or CR.
void SkipLineEnd(std::string_view text, std::size_t& position) {
  if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n') {
    ++position;
  }
  ++position;
}

}  // namespace

CsvRows::CsvRows(std::string_view text, char separator, std::size_t first_row)
    : text_(text), separator_(separator), row_(first_row - 1) {}

bool CsvRows::Next(std::vector<std::string>& fields) {
  while (position_ < text_.size() && IsLineEnd(text_[position_])) {
    SkipLineEnd(text_, position_);
  }
  fields.clear();
  if (position_ >= text_.size()) return false;
  ++row_;
  while (true) {
    std::string& field = fields.emplace_back();
    if (position_ < text_.size() && text_[position_] == '"') {
      ++position_;
      while (true) {
        const std::size_t quote = text_.find('"', position_);
        if (quote == std::string_view::npos) throw CsvFault{row_, "a quoted field never ends"};
        field.append(text_.substr(position_, quote - position_));
        position_ = quote + 1;
        if (position_ < text_.size() && text_[position_] == '"') {
          field += '"';
          ++position_;
          continue;
        }
        break;
      }
      if (position_ < text_.size() && text_[position_] != separator_ &&
          !IsLineEnd(text_[position_])) {
        throw CsvFault{
            row_, "field " + std::to_string(fields.size()) + " has text after its closing quote"};
      }
    } else {
      std::size_t end = position_;
      while (end < text_.size() && text_[end] != separator_ && !IsLineEnd(text_[end])) ++end;
      field.assign(text_.substr(position_, end - position_));
      position_ = end;
    }
    if (position_ >= text_.size()) return true;
    if (text_[position_] == separator_) {
      ++position_;
      continue;
    }
    SkipLineEnd(text_, position_);
    return true;
  }
}

ScrivletError RowFault(const std::string& name, std::size_t row, const std::string& what) {
  return ScrivletError(name + " is damaged: row " + std::to_string(row) + ": " + what);
}

void ForEachMemoRow(
    CsvRows& rows, const std::string& name, std::string_view writes,
    const std::function<void(const std::vector<std::string>& fields, std::size_t row)>& each) {
  std::vector<std::string> fields;
  try {
    while (rows.Next(fields)) {
      const std::size_t row = rows.Row();
      if (fields.size() != 3) {
        throw RowFault(name, row,
                       std::to_string(fields.size()) + " fields where " + std::string(writes));
      }
      if (fields[1] != "0" && fields[1] != "1") {
        throw RowFault(name, row, "the private flag is \"" + fields[1] + "\", not 0 or 1");
      }
      each(fields, row);
    }
  } catch (const CsvFault& fault) {
    throw RowFault(name, fault.row, fault.what);
  }
}

}  // namespace scrivlet
