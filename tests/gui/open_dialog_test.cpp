// Tests of the real file dialog behind the choosers, answered by a timer while it waits.
#include "gui/open_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/window/chooser_filters.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using gui::OpenDialog;
using gui::QtOpenDialog;
using testing::TempDir;
using testing::WriteTestFile;

namespace fs = std::filesystem;

// Runs `answer` on the dialog once it is up.
void AnswerDialog(std::function<void(QFileDialog&)> answer) {
  QTimer::singleShot(0, [answer] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
        answer(*dialog);
        return;
      }
    }
    ADD_FAILURE() << "no file dialog is up";
  });
}

TEST(QtOpenDialogTest, SetsUpTheDialogAndKeepsTheChosenFilterAndFolder) {
  TempDir dir;
  const fs::path old_folder = fs::current_path();
  fs::current_path(dir.Path());
  const std::string archive = dir.File("pilot/Memopad.dat");
  WriteTestFile(archive, "x");

  QtOpenDialog dialog;
  dialog.Options = OpenDialog::ofReadOnly | OpenDialog::ofHideReadOnly |
                   OpenDialog::ofPathMustExist | OpenDialog::ofFileMustExist;
  dialog.DefaultExt = "*.dat";
  dialog.Filter = "Data files (*.DAT)|*.DAT|All files (*.*)|*.*";
  AnswerDialog([&](QFileDialog& shown) {
    EXPECT_EQ(shown.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(shown.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(shown.defaultSuffix(), "dat");
    // "*.*" is every file on the platform the filter was written for.
    EXPECT_EQ(shown.nameFilters(),
              QStringList({"Data files (*.DAT) (*.DAT)", "All files (*.*) (*)"}));
    EXPECT_EQ(shown.selectedNameFilter(), "Data files (*.DAT)");
    shown.selectNameFilter("All files (*.*) (*)");
    shown.selectFile(QString::fromStdString(archive));
    static_cast<QDialog&>(shown).accept();  // public in QDialog, as Open does
  });
  ASSERT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.FileName, QString::fromStdString(archive));
  EXPECT_EQ(dialog.FilterIndex, 2);
  EXPECT_EQ(fs::current_path(), fs::path(dir.File("pilot")));

  // The other chooser opens on the filter chosen last, in the folder browsed last.
  dialog.Options =
      OpenDialog::ofOverwritePrompt | OpenDialog::ofHideReadOnly | OpenDialog::ofCreatePrompt;
  dialog.DefaultExt = "*.htm";
  dialog.Filter = "HTML files (*.HTM)|*.HTM|All files (*.*)|*.*";
  dialog.FileName = "MemoPad.htm";
  AnswerDialog([&](QFileDialog& shown) {
    EXPECT_EQ(shown.fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(shown.selectedNameFilter(), "All files (*.*)");
    EXPECT_EQ(shown.directory().absolutePath(), QString::fromStdString(dir.File("pilot")));
    shown.reject();
  });
  EXPECT_FALSE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.FileName, "MemoPad.htm");
  EXPECT_EQ(dialog.FilterIndex, 2);
  fs::current_path(old_folder);
}

TEST(QtOpenDialogTest, InputChooserOffersMemoDatabasesMpaArchivesAndExportsAfterTheFirstTwoPairs) {
  TempDir dir;
  const fs::path old_folder = fs::current_path();
  const std::string archived = dir.File("Memopad/Archived.mpa");
  WriteTestFile(archived, "x");

  QtOpenDialog dialog;
  dialog.Filter = QString::fromStdString(InputChooserSetup().Filter);
  AnswerDialog([&](QFileDialog& shown) {
    EXPECT_EQ(shown.nameFilters(),
              QStringList({"Data files (*.DAT) (*.DAT)", "All files (*.*) (*)",
                           "Memo databases (*.pdb) (*.pdb)",
                           "Memo Pad archives (*.dat, *.mpa) (*.dat *.mpa)",
                           "Memo exports (*.csv, *.tab, *.txt) (*.csv *.tab *.txt)"}));
    shown.selectNameFilter("Memo Pad archives (*.dat, *.mpa) (*.dat *.mpa)");
    shown.selectFile(QString::fromStdString(archived));
    static_cast<QDialog&>(shown).accept();
  });
  ASSERT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.FileName, QString::fromStdString(archived));
  EXPECT_EQ(dialog.FilterIndex, 4);
  fs::current_path(old_folder);
}

TEST(QtOpenDialogTest, ANameTypedWithoutAnExtensionTakesTheChosenExportFiltersOwn) {
  TempDir dir;
  const fs::path old_folder = fs::current_path();
  const ChooserSetup setup = OutputChooserSetup();
  const struct {
    int filter_index;
    const char* suffix;
  } cases[] = {{1, "htm"}, {2, "htm"}, {3, "enex"}, {4, "md"}, {5, "pdb"}};
  for (const auto& c : cases) {
    QtOpenDialog dialog;
    dialog.Options = setup.Options;
    dialog.DefaultExt = QString::fromStdString(setup.DefaultExt);
    dialog.Filter = QString::fromStdString(setup.Filter);
    dialog.FilterIndex = c.filter_index;
    dialog.FileName = QString::fromStdString(dir.File("Palm"));
    AnswerDialog([&](QFileDialog& shown) {
      EXPECT_EQ(shown.defaultSuffix(), c.suffix) << "filter " << c.filter_index;
      shown.reject();
    });
    EXPECT_FALSE(dialog.Execute(nullptr));
  }
  // Choosing another filter in the open dialog changes it too.
  QtOpenDialog dialog;
  dialog.DefaultExt = QString::fromStdString(setup.DefaultExt);
  dialog.Filter = QString::fromStdString(setup.Filter);
  AnswerDialog([&](QFileDialog& shown) {
    EXPECT_EQ(shown.defaultSuffix(), "htm");
    // As a user's choice in the list of types: selectNameFilter alone tells nobody.
    auto* types = shown.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(3);
    emit types->activated(3);
    emit types->textActivated(types->itemText(3));
    EXPECT_EQ(shown.defaultSuffix(), "md");
    shown.reject();
  });
  EXPECT_FALSE(dialog.Execute(nullptr));
  fs::current_path(old_folder);
}

}  // namespace
}  // namespace scrivlet
