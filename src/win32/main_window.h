// TForm1 on Windows: the program's only window, built from the window's design tables
// with the system's controls, over the same core as every other front end.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/platform/windows_api.h"
#include "core/run/front_end.h"
#include "core/run/scrivlet_app.h"
#include "core/window/window_design.h"
#include "win32/open_dialog.h"

namespace scrivlet::win32 {

class TForm1 : private FrontEnd {
 public:
  TForm1(HINSTANCE instance, SettingsFiles settings);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Creates the window, hidden, with every control as designed.
  bool Create();
  // Start-up: restores the settings and template lines into the controls; with "/AUTO"
  // it runs one conversion too.
  StartupResult FormCreate(std::string_view first_argument);
  void Show();
  HWND Handle() const { return window_; }

  // The handlers.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void ButtonAdvClick();
  void HeadTextChange();
  void FootTextChange();
  void Button4Click();
  void Button5Click();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(int id, int code, HWND control);
  void Paint();

  // FrontEnd: what the core reports.
  void MessageBox(const std::string& text) override;
  void ErrorBox(const std::string& message) override;
  void ClearLog() override;
  void AppendLog(const std::string& line) override;
  void TickListChanged() override;
  void DrawingOptionChanged() override;

  void CreateControls();
  void CreateFonts();
  void AddHints();
  HWND CreateControl(const ControlDesign& control, DWORD extra_style);
  HWND Control(std::string_view name) const;
  void ShowLayout(bool advanced);
  void ShowDrawingOptions(bool shown);
  void KeepTabOnTickedSpacing();
  void SettingsToControls(const StartupResult& startup);
  void ControlsToSettings();
  void FillEditor(HWND editor, const LineList& lines);
  std::string Text(HWND control) const;
  HWND BoxOwner() const;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  HWND last_focus_ = nullptr;  // the control that had the focus when the window was left
  HFONT font_ = nullptr;
  HFONT chooser_font_ = nullptr;
  std::map<std::string, HWND, std::less<>> controls_;
  std::map<int, std::string> names_by_id_;
  ScrivletApp app_;
  OpenDialog open_dialog_;
  bool drawings_shown_ = false;
  bool filling_ = false;  // the program itself is filling an editor
  bool running_ = false;  // inside a conversion run
  bool passing_focus_ = false;
};

}  // namespace scrivlet::win32
