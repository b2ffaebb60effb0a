// The file-open dialog that both file choosers share, set up anew before each use.
#pragma once

#include <QString>
#include <QStringList>

#include "core/window/chooser_filters.h"

class QWidget;

namespace scrivlet::gui {

// Holds the set-up of the next use and what the last use chose. The filter in force is kept
// from one successful choice to the next, so one chooser opens on the pair the other left.
// Showing is left to a subclass: the real dialog, or a test's stand-in told its next answer.
class OpenDialog {
 public:
  // The options of the core's chooser set-ups.
  enum Option : unsigned {
    ofReadOnly = scrivlet::ofReadOnly,
    ofOverwritePrompt = scrivlet::ofOverwritePrompt,
    ofHideReadOnly = scrivlet::ofHideReadOnly,
    ofPathMustExist = scrivlet::ofPathMustExist,
    ofFileMustExist = scrivlet::ofFileMustExist,
    ofCreatePrompt = scrivlet::ofCreatePrompt,
  };

  virtual ~OpenDialog() = default;

  unsigned Options = 0;
  QString DefaultExt;  // as "*.dat"
  // Pairs of a description and its patterns, all separated by "|"; patterns by ";".
  QString Filter;
  int FilterIndex = 1;  // 1-based position of the pair in force
  // The initial file name before a use; the chosen file's full path after a choice.
  QString FileName;

  // Shows the dialog and waits. True when a file was chosen: FileName and FilterIndex then
  // hold the choice, and the process's current directory is the chosen file's folder,
  // where later runs save the template files. After a cancel nothing has changed.
  bool Execute(QWidget* parent);

 protected:
  // Shows the dialog as set up; on a choice sets FileName (and FilterIndex) and returns true.
  virtual bool Show(QWidget* parent) = 0;
};

// The filter's pairs as Qt name filters: the description, then the patterns in parentheses,
// where the platform's "*.*" (every file) is "*".
QStringList QtNameFilters(const QString& filter);

// The real dialog, a QFileDialog. It asks the questions of ofCreatePrompt and
// ofOverwritePrompt itself, so it doesn't use the desktop's native dialog.
class QtOpenDialog : public OpenDialog {
 protected:
  bool Show(QWidget* parent) override;
};

}  // namespace scrivlet::gui
