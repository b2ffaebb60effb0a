// Writes an export for the run.
#include "core/run/export_output.h"

#include "core/writers/enex/enex_writer.h"
#include "core/writers/markdown/markdown_writer.h"

namespace scrivlet {

std::vector<std::string> WriteExportOutput(OutputKind kind, const ConversionSettings& settings,
                                           const TPMemoPad& memos,
                                           const TMemoPlusDrawingDB& drawings, std::time_t now) {
  // The drawings by record id, as the page finds them.
  const DrawingLookup drawing_of = [&drawings](std::int32_t record_id) {
    return drawings.DrawingFor(record_id);
  };
  const ExportCounts counts =
      kind == OutputKind::kEnex
          ? WriteEnexFile(settings.OutputPath, memos, settings, drawing_of, EnexDate(now))
          : WriteMarkdownFolder(settings.OutputPath, memos, settings, drawing_of);
  std::vector<std::string> log;
  if (counts.Replaced > 0) {
    log.push_back(
        std::to_string(counts.Replaced) +
        " control characters in the memos were written as U+FFFD, the replacement character.");
  }
  return log;
}

}  // namespace scrivlet
