// What the window model asks of a toolkit's window: set and read its controls, open the
// file chooser, show boxes and the log. Each window (Qt, Win32) renders through this.
#pragma once

#include <string>
#include <vector>

#include "core/settings/conversion_settings.h"
#include "core/window/chooser_filters.h"
#include "core/window/window_design.h"

namespace scrivlet {

class WindowView {
 public:
  virtual ~WindowView() = default;

  // A control's text: a box's contents, a button's caption. Text is bytes as the core
  // holds them: file names for the two path boxes, Windows-1252 elsewhere; the multi-line
  // boxes break their lines with CR LF.
  virtual void SetText(ControlId control, const std::string& text) = 0;
  virtual std::string Text(ControlId control) const = 0;

  // The tick of a check box or a spacing button.
  virtual void SetChecked(ControlId control, bool checked) = 0;
  virtual bool Checked(ControlId control) const = 0;

  // The category tick list.
  virtual void SetTicks(const std::vector<CategoryTick>& ticks) = 0;
  virtual std::vector<CategoryTick> Ticks() const = 0;

  virtual void SetShown(ControlId control, bool shown) = 0;
  virtual void SetEnabled(ControlId control, bool enabled) = 0;
  // The client area's width; its height stays kClientHeight.
  virtual void SetClientWidth(int width) = 0;

  // The file chooser, set up as given, starting from `file_name`; a choice replaces it, a
  // cancel leaves it.
  virtual void ChooseFile(const ChooserSetup& setup, std::string& file_name) = 0;

  virtual void ClearLog() = 0;
  virtual void AppendLog(const std::string& line) = 0;
  // A box captioned "Error" with one OK button; the standard error box.
  virtual void MessageBox(const std::string& text) = 0;
  virtual void ErrorBox(const std::string& message) = 0;

  // A run holds the window from its start to its end (the wait cursor shows meanwhile).
  virtual void RunStarting() = 0;
  virtual void RunEnded() = 0;
};

}  // namespace scrivlet
