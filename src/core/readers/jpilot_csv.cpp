// J-Pilot's CSV memo export read into memos.
#include "core/readers/jpilot_csv.h"

#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/readers/csv_rows.h"
#include "core/readers/export_memos.h"
#include "core/text/utf8.h"

namespace scrivlet {
namespace {

constexpr std::string_view kHeaderEnd = ": Category, Private, Memo Text";

}  // namespace

bool IsJPilotCsv(std::string_view file) {
  const std::string_view line = file.substr(0, file.find('\n'));
  if (!line.starts_with("CSV memo version ") && !line.starts_with("CSV memos version ")) {
    return false;
  }
  const std::size_t end = line.find(kHeaderEnd);
  return end != std::string_view::npos &&
         line.substr(end + kHeaderEnd.size()).find_first_not_of('\r') == std::string_view::npos;
}

MemoContents ParseJPilotCsv(std::string_view file, const std::string& name) {
  const std::size_t header_end = file.find('\n');
  const std::string_view rows_text =
      header_end == std::string_view::npos ? std::string_view() : file.substr(header_end + 1);
  const bool utf8 = IsUtf8(file);
  ExportMemos memos;
  CsvRows rows(rows_text, ',', 2);
  std::string category;
  std::string text;
  ForEachMemoRow(
      rows, name, "J-Pilot writes 3 (category, private, text)",
      [&](const std::vector<std::string>& fields, std::size_t row) {
        category.clear();
        text.clear();
        for (auto [field, out] : {std::pair{&fields[0], &category}, std::pair{&fields[2], &text}}) {
          if (const auto lost = AppendHandheldText(*out, *field, utf8)) {
            throw RowFault(name, row, NoPlaceInHandheldSet(*lost));
          }
        }
        memos.Add(category, fields[1] == "1", text);
      });
  return memos.Finish();
}

}  // namespace scrivlet
