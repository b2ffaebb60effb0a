// The main window's behaviour, the same for every toolkit: what each control does, the
// layouts, and moving values between the controls and the core's settings around each
// call into the core. A toolkit's window renders it through a WindowView and forwards its
// events here.
#pragma once

#include <string>
#include <string_view>

#include "core/run/front_end.h"
#include "core/run/scrivlet_app.h"
#include "core/text/text_lines.h"
#include "core/window/window_design.h"
#include "core/window/window_view.h"

namespace scrivlet {

class WindowModel : private FrontEnd {
 public:
  WindowModel(WindowView& view, std::string settings_path);
  // Settings read from `settings.Fallback` while `settings.Path` doesn't exist yet.
  WindowModel(WindowView& view, SettingsFiles settings);
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  // The controls' contents as the window is created: the instructions in the log, the
  // editors' initial text, the designed ticks, no drawing options (start-up, choosing an
  // archive and a run show them while the archive has a Memo PLUS database). The window's
  // controls exist, each placed and captioned from the design table.
  void ShowAsCreated();

  // Start-up: restores the settings and template lines into the controls; with "/AUTO" as
  // `first_argument` it runs one conversion too.
  StartupResult Start(std::string_view first_argument);

  // The window's events.
  void Go();
  void ChooseInput();
  void ChooseOutput();
  void SwitchLayout();
  void ResetHeader();
  void ResetFooter();
  // The user changed an editor's text (the model's own fills don't count).
  void HeaderEdited();
  void FooterEdited();
  // The user picked another encoding: the tick list shows the names read in it.
  void EncodingChosen();

  bool Advanced() const { return advanced_; }
  // The core behind the window: the settings as last moved there, the change flags, the
  // readers and the drawing file.
  ScrivletApp& App() { return app_; }

 private:
  // FrontEnd: what the core reports, passed on to the window.
  void MessageBox(const std::string& text) override;
  void ErrorBox(const std::string& message) override;
  void ClearLog() override;
  void AppendLog(const std::string& line) override;
  void TickListChanged() override;
  void DrawingOptionChanged() override;

  void ShowLayout(bool advanced);
  void ShowDrawingPanel(bool shown);
  // The drawing options follow the archive: its Memo PLUS database is looked for again and
  // the panel shows only while there is one. The tick is left as it is: a run without the
  // database drops it with its message.
  void FollowArchive();
  void SettingsToControls(const StartupResult& startup);
  void ControlsToSettings();
  // The ticks with the names as the list shows them.
  std::vector<CategoryTick> ShownTicks() const;
  // Puts text into a multi-line box without it counting as the user's edit.
  void Fill(ControlId editor, const std::string& crlf_text);

  WindowView& view_;
  ScrivletApp app_;
  bool advanced_ = false;  // the Advanced layout is shown; the window starts as designed
  bool drawings_shown_ = false;
  bool filling_ = false;
};

}  // namespace scrivlet
