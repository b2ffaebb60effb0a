// The file-open dialog that both file choosers share.
#include "gui/open_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace scrivlet::gui {
namespace {

// Turns the prompts of the options into questions before the dialog accepts a file name.
class PromptingFileDialog : public QFileDialog {
 public:
  PromptingFileDialog(QWidget* parent, unsigned options) : QFileDialog(parent), options_(options) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
      QFileDialog::accept();  // enters the folder, or does nothing
      return;
    }
    const QFileInfo file(files.first());
    if ((options_ & OpenDialog::ofPathMustExist) && !file.absoluteDir().exists()) {
      QMessageBox::warning(this, windowTitle(),
                           tr("%1\nPath does not exist.\nCheck the path and try again.")
                               .arg(QDir::toNativeSeparators(file.absolutePath())));
      return;
    }
    if (file.exists() && (options_ & OpenDialog::ofOverwritePrompt) &&
        !Ask(tr("%1 already exists.\nDo you want to replace it?"), file)) {
      return;
    }
    if (!file.exists() && (options_ & OpenDialog::ofCreatePrompt) &&
        !Ask(tr("%1\nThis file does not exist.\nDo you want to create it?"), file)) {
      return;
    }
    QFileDialog::accept();
  }

 private:
  bool Ask(const QString& question, const QFileInfo& file) {
    return QMessageBox::question(this, windowTitle(), question.arg(file.fileName())) ==
           QMessageBox::Yes;
  }

  unsigned options_;
};

// The extension a name typed without one takes under a filter: the filter's own where it
// names one other than the chooser's default (the export filters), as the system's dialog
// does; the default under its own pattern and under every file.
QString SuffixForFilter(const QString& patterns, const QString& default_suffix) {
  const QString first = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
  if (!first.startsWith(QLatin1String("*.")) || first == QLatin1String("*.*")) {
    return default_suffix;
  }
  const QString own = first.mid(2);
  return own.compare(default_suffix, Qt::CaseInsensitive) == 0 ? default_suffix : own;
}

}  // namespace

bool OpenDialog::Execute(QWidget* parent) {
  if (!Show(parent)) return false;
  // The platform's dialog leaves the current directory where the user last browsed.
  QDir::setCurrent(QFileInfo(QDir::fromNativeSeparators(FileName)).absolutePath());
  return true;
}

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    }
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

bool QtOpenDialog::Show(QWidget* parent) {
  PromptingFileDialog dialog(parent, Options);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The descriptions already name their patterns.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode((Options & ofFileMustExist) ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
  QString suffix = DefaultExt;
  if (suffix.startsWith(QLatin1String("*."))) suffix.remove(0, 2);
  dialog.setDefaultSuffix(suffix);

  const QStringList filters = QtNameFilters(Filter);
  const QStringList parts = Filter.split(QLatin1Char('|'));
  dialog.setNameFilters(filters);
  // The dialog names a filter as it shows it: its description alone.
  const auto filter_index = [&filters, &parts](const QString& shown) -> qsizetype {
    for (qsizetype i = 0; i < filters.size(); ++i) {
      if (shown == filters[i] || shown == parts[2 * i].trimmed()) return i;
    }
    return -1;
  };
  const auto follow_filter = [&dialog, &parts, &filter_index, suffix](const QString& chosen) {
    const qsizetype i = filter_index(chosen);
    if (i >= 0) dialog.setDefaultSuffix(SuffixForFilter(parts[2 * i + 1], suffix));
  };
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow_filter);
  if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[FilterIndex - 1]);
    follow_filter(filters[FilterIndex - 1]);
  }
  if (!FileName.isEmpty()) {
    // A stored Windows path names its folder with "\".
    const QString initial_name = QDir::fromNativeSeparators(FileName);
    const QFileInfo initial(initial_name);
    if (initial_name.contains(QLatin1Char('/'))) dialog.setDirectory(initial.absolutePath());
    dialog.selectFile(initial.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = QDir::toNativeSeparators(dialog.selectedFiles().first());
  if (const qsizetype i = filter_index(dialog.selectedNameFilter()); i >= 0) {
    FilterIndex = static_cast<int>(i) + 1;
  }
  return true;
}

}  // namespace scrivlet::gui
