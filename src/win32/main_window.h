// TForm1 on Windows: the program's only window, built from the window's design tables
// with the system's controls, rendering the same window model as every other window.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/windows_api.h"
#include "core/run/scrivlet_app.h"
#include "core/window/window_design.h"
#include "core/window/window_model.h"
#include "core/window/window_view.h"
#include "win32/open_dialog.h"

namespace scrivlet::win32 {

class TForm1 : private WindowView {
 public:
  TForm1(HINSTANCE instance, SettingsFiles settings);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Creates the window, hidden, with every control as designed.
  bool Create();
  // Start-up: restores the settings and template lines into the controls; with "/AUTO"
  // it runs one conversion too.
  StartupResult Start(std::string_view first_argument);
  void Show();
  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(int id, int code);
  void Paint();

  // WindowView: what the model asks of the controls.
  void SetText(ControlId control, const std::string& text) override;
  std::string Text(ControlId control) const override;
  void SetChecked(ControlId control, bool checked) override;
  bool Checked(ControlId control) const override;
  void SetTicks(const std::vector<CategoryTick>& ticks) override;
  std::vector<CategoryTick> Ticks() const override;
  void SetShown(ControlId control, bool shown) override;
  void SetEnabled(ControlId control, bool enabled) override;
  void SetClientWidth(int width) override;
  void ChooseFile(const ChooserSetup& setup, std::string& file_name) override;
  void ClearLog() override;
  void AppendLog(const std::string& line) override;
  void MessageBox(const std::string& text) override;
  void ErrorBox(const std::string& message) override;
  void RunStarting() override;
  void RunEnded() override;

  void CreateControls();
  void CreateFonts(int pixel_height);
  // Fonts and places for the window's DPI: the design's font height scaled, or less where a
  // face doesn't grow as the DPI does and a caption would be cut.
  void ApplyDpi();
  // The window's big and small icons in the sizes of its DPI (the class's are the system's).
  void SetIcons();
  // The width a control's caption may take beside its box or frame; -1 for no caption.
  int CaptionRoom(const ControlDesign& control) const;
  bool CaptionsFit() const;
  // Every control placed and sized for the window's DPI, in fonts made for it.
  void LayOut();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  // A length of the design, at 96 DPI, in pixels at the window's DPI.
  int Scaled(int length) const;
  RECT ScaledPlace(ControlId control) const;
  // The window's outer size for a client area of the design's size, at the window's DPI or
  // at another.
  SIZE OuterSize(int client_width, int client_height) const;
  SIZE OuterSize(int client_width, int client_height, UINT dpi) const;
  // A test aid: with SCRIVLET_LAYOUT_FILE set, the client area, each control's place,
  // caption width and visibility, and the tick list's items are written to that file once
  // the window shows, and again whenever the drawing options show or hide or the tick list
  // is filled.
  void WriteLayout() const;
  // A test aid: with SCRIVLET_MOVE_TO_DPI set, the window is told once it shows that it
  // moved to a screen of that DPI, with the rectangle Windows suggests for it, as a move
  // between screens of other scales does (which a one-screen test display never does).
  void MoveToTestDpi();
  // Where the window was when last closed, kept in a section of its own in the settings
  // file; the window comes back there, or as near as a screen shows it whole.
  void RestorePlace();
  void StorePlace() const;
  void AddHints();
  void CreateControl(const ControlDesign& control, DWORD extra_style);
  // The control's window; none for the panels, which the window draws itself.
  HWND Control(ControlId control) const { return controls_[static_cast<std::size_t>(control)]; }
  void ShowDrawingOptions(bool shown);
  void KeepTabOnTickedSpacing();
  HWND BoxOwner() const;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  HWND last_focus_ = nullptr;  // the control that had the focus when the window was left
  HFONT font_ = nullptr;
  HFONT chooser_font_ = nullptr;
  HICON icons_[2] = {nullptr, nullptr};  // big, small
  HCURSOR cursor_before_run_ = nullptr;
  UINT dpi_ = 96;
  int client_width_ = kAdvancedClientWidth;  // in the design's pixels
  std::array<HWND, kControlCount> controls_{};
  std::vector<CategoryTick> filled_ticks_;  // the tick list's names, as the model gave them
  SettingsFiles settings_files_;
  WindowModel model_;
  OpenDialog open_dialog_;
  bool drawings_shown_ = false;
  bool running_ = false;  // inside a conversion run
  bool passing_focus_ = false;
};

}  // namespace scrivlet::win32
