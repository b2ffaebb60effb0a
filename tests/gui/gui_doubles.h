// Stand-ins for the window's dialog and boxes: told their answers, they record every use.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "gui/message_boxes.h"
#include "gui/open_dialog.h"

namespace scrivlet::testing {

// The file dialog, told its next answer: choose a path (and a filter) or cancel.
class ScriptedOpenDialog : public gui::OpenDialog {
 public:
  // The set-up the window gave the dialog for one use.
  struct Use {
    unsigned options;
    QString default_ext;
    QString filter;
    int filter_index;
    QString file_name;
  };

  // filter_index 0 keeps the filter in force.
  void ChooseNext(const QString& path, int filter_index = 0) {
    answers_.push_back({true, path, filter_index});
  }
  void CancelNext() { answers_.push_back({false, QString(), 0}); }

  std::vector<Use> uses;

 protected:
  bool Show(QWidget*) override {
    uses.push_back({Options, DefaultExt, Filter, FilterIndex, FileName});
    if (answers_.empty()) {
      ADD_FAILURE() << "the file dialog opened without a scripted answer";
      return false;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    if (!answer.choose) return false;
    FileName = answer.path;
    if (answer.filter_index != 0) FilterIndex = answer.filter_index;
    return true;
  }

 private:
  struct Answer {
    bool choose;
    QString path;
    int filter_index;
  };
  std::deque<Answer> answers_;
};

// The boxes, recorded instead of shown; each returns at once as if OK was pressed.
class RecordingMessageBoxes : public gui::MessageBoxes {
 public:
  enum class Kind { kMessage, kError };
  struct Box {
    Kind kind;
    QString text;
  };

  void Message(QWidget*, const QString& text) override { Record({Kind::kMessage, text}); }
  void Error(QWidget*, const QString& message) override { Record({Kind::kError, message}); }

  std::vector<Box> boxes;
  // Called as each box appears, to look at the window while the box would be up.
  std::function<void(const Box&)> on_show;

 private:
  void Record(const Box& box) {
    boxes.push_back(box);
    if (on_show) on_show(box);
  }
};

}  // namespace scrivlet::testing
