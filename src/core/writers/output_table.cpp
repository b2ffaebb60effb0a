// The table of outputs.
#include "core/writers/output_table.h"

#include <array>

#include "core/platform/paths.h"
#include "core/text/ascii_case.h"
#include "core/writers/enex/enex_notebooks.h"
#include "core/writers/enex/enex_writer.h"
#include "core/writers/markdown/markdown_writer.h"
#include "core/writers/page/page_writer.h"
#include "core/writers/pdb/memo_database_writer.h"

namespace scrivlet {
namespace {

ExportCounts WritePageOutput(const OutputJob& job) {
  WritePage(job.Path, job.Memos, job.Settings, job.Drawings);
  return {};
}

ExportCounts WriteEnexOutput(const OutputJob& job) {
  if (job.Settings.Notebooks) {
    return WriteEnexNotebooks(job.Path, job.Memos, job.Settings, job.Drawings, EnexDate(job.Now));
  }
  return WriteEnexFile(job.Path, job.Memos, job.Settings, job.Drawings, EnexDate(job.Now));
}

ExportCounts WriteMarkdownOutput(const OutputJob& job) {
  return WriteMarkdownFolder(job.Path, job.Memos, job.Settings, job.Drawings);
}

constexpr std::array<OutputFormat, 4> kFormats = {{
    {OutputKind::kPage, "", "HTML files (*.HTM)", "*.HTM", "memos.htm",
     "the HTML page, with a JPEG file per drawing beside it\n"
     "(any name the lines below don't take)",
     WritePageOutput},
    {OutputKind::kEnex, ".enex", "Evernote export files (*.enex)", "*.enex", "memos.enex",
     "an Evernote export file: a note per memo, tagged with\n"
     "its category, its drawing inside (--notebooks: a\n"
     "folder memos/ of one such file per category)",
     WriteEnexOutput},
    {OutputKind::kMarkdown, ".md", "Markdown notes (*.md)", "*.md", "notes.md",
     "a Markdown index note, and beside it the folder notes/\n"
     "with a note per memo in a folder per category, drawings\n"
     "in notes/attachments/",
     WriteMarkdownOutput},
    {OutputKind::kMemoDatabase, ".pdb", "Handheld memo databases (*.pdb)", "*.pdb", "MemoDB.pdb",
     "the handheld's memo database, to install on a handheld\n"
     "or an emulator (no drawings)",
     WriteMemoDatabase},
}};

}  // namespace

std::span<const OutputFormat> OutputFormats() { return kFormats; }

const OutputFormat& OutputFormatOf(std::string_view output_path) {
  const std::string_view name = output_path.substr(FolderPart(output_path).size());
  for (const OutputFormat& format : kFormats) {
    if (!format.Extension.empty() && EndsWithIgnoringAsciiCase(name, format.Extension))
      return format;
  }
  return kFormats[0];
}

const OutputFormat& OutputFormatFor(OutputKind kind) {
  for (const OutputFormat& format : kFormats) {
    if (format.Kind == kind) return format;
  }
  return kFormats[0];
}

}  // namespace scrivlet
