// Rows of comma- or tab-separated values, as the desktop memo exports write them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"

namespace scrivlet {

// Splits separated values into rows of fields. A field in double quotes may hold separators
// and line breaks, and "" for a quote; an unquoted field runs to the next separator or line
// end, quotes and all. A row ends at LF, CR LF or CR outside quotes; an empty line is no row.
//
// Hand-written rather than taken from a library: the exports need no more than this, each
// fault must name its row for the user, and the Windows build would have to carry the
// library too.
class CsvRows {
 public:
  // `text` must outlive the reader; rows are numbered from `first_row`.
  CsvRows(std::string_view text, char separator, std::size_t first_row = 1);

  // The next row's fields; false at the end. Raises CsvFault for a quoted field that never
  // ends or text after a closing quote.
  bool Next(std::vector<std::string>& fields);
  // The number of the row Next gave last.
  std::size_t Row() const { return row_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  char separator_;
  std::size_t row_;
};

struct CsvFault {
  std::size_t row;
  std::string what;
};

// "<name> is damaged: row <row>: <what>".
ScrivletError RowFault(const std::string& name, std::size_t row, const std::string& what);

// Reads every row of a memo export whose rows are three fields with the private flag ("0"
// or "1") in the middle, handing each row's fields and number to `each`. A row of another
// count or flag, and a fault of the rows themselves, is raised as the row's RowFault;
// `writes` says what the exporting program writes ("J-Pilot writes 3 (category, private,
// text)").
void ForEachMemoRow(
    CsvRows& rows, const std::string& name, std::string_view writes,
    const std::function<void(const std::vector<std::string>& fields, std::size_t row)>& each);

}  // namespace scrivlet
