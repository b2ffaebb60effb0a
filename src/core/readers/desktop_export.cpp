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
  std::string category;
  std::string text;
  ForEachMemoRow(rows, name, "the desktop software writes 3 (text, private, category)",
                 [&](const std::vector<std::string>& fields, std::size_t) {
                   category.clear();
                   text.clear();
                   AppendHandheldText(category, fields[2], false);
                   AppendHandheldText(text, fields[0], false);
                   memos.Add(category, fields[1] == "1", text);
                 });
  return memos.Finish();
}

}  // namespace scrivlet
