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
  dialog.setNameFilters(filters);
  if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[FilterIndex - 1]);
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
  // The dialog names the filter in force as it shows it: its description alone.
  const QString shown = dialog.selectedNameFilter();
  const QStringList parts = Filter.split(QLatin1Char('|'));
  for (qsizetype i = 0; i < filters.size(); ++i) {
    if (shown == filters[i] || shown == parts[2 * i].trimmed()) {
      FilterIndex = static_cast<int>(i) + 1;
      break;
    }
  }
  return true;
}

}  // namespace scrivlet::gui
