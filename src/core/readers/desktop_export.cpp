// The desktop software 6.x's memo export read into memos.
#include "core/readers/desktop_export.h"

#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/readers/csv_rows.h"
#include "core/readers/export_memos.h"
#include "core/readers/file_kinds.h"

namespace scrivlet {
namespace {

ScrivletError RowFault(const std::string& name, std::size_t row, const std::string& what) {
  return ScrivletError(name + " is damaged: row " + std::to_string(row) + ": " + what);
}

bool IsFlag(const std::string& field) { return field == "0" || field == "1"; }

// The separator whose first row is a memo row.
std::optional<char> SeparatorOf(std::string_view file) {
  if (!file.starts_with('"')) return std::nullopt;
  for (char separator : {',', '\t'}) {
    try {
      CsvRows rows(file, separator);
      std::vector<std::string> fields;
      if (rows.Next(fields) && fields.size() == 3 && IsFlag(fields[1])) return separator;
    } catch (const CsvFault&) {
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsDesktopExport(std::string_view file) { return SeparatorOf(file).has_value(); }

MemoContents ParseDesktopExport(std::string_view file, const std::string& name) {
  const std::optional<char> separator = SeparatorOf(file);
  if (!separator) throw RefuseFile(file, name);
  ExportMemos memos;
  CsvRows rows(file, *separator);
  std::vector<std::string> fields;
  std::string category;
  std::string text;
  try {
    while (rows.Next(fields)) {
      const std::size_t row = rows.Row();
      if (fields.size() != 3) {
        throw RowFault(name, row,
                       std::to_string(fields.size()) +
                           " fields where the desktop software writes 3 (text, private, "
                           "category)");
      }
      if (!IsFlag(fields[1])) {
        throw RowFault(name, row, "the private flag is \"" + fields[1] + "\", not 0 or 1");
      }
      category.clear();
      text.clear();
      AppendHandheldText(category, fields[2], false);
      AppendHandheldText(text, fields[0], false);
      memos.Add(category, fields[1] == "1", text);
    }
  } catch (const CsvFault& fault) {
    throw RowFault(name, fault.row, fault.what);
  }
  return memos.Finish();
}

}  // namespace scrivlet
