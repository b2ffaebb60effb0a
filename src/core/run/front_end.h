// What the core asks of the program's front end (the window, or the windowless command).
#pragma once

#include <exception>
#include <new>
#include <string>

namespace scrivlet {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // A box captioned "Error" with the text and one OK button; returns once dismissed.
  virtual void MessageBox(const std::string& text) = 0;
  // The same box about a file: the window shows the text alone, the command line names
  // the file after it (`file` is NamedFile's, conversion.h).
  virtual void FileMessageBox(const std::string& text, const std::string& file) {
    static_cast<void>(file);
    MessageBox(text);
  }
  // The standard error box: an error ended start-up or a run; the message says what failed.
  virtual void ErrorBox(const std::string& message) = 0;

  virtual void ClearLog() = 0;
  virtual void AppendLog(const std::string& line) = 0;

  // The category tick list (ConversionSettings::CategoryTicks) was rebuilt or emptied.
  virtual void TickListChanged() {}
  // A run unticked the drawing option (ConversionSettings::DoDrawings).
  virtual void DrawingOptionChanged() {}
};

// Runs one step sequence; an error ends it, and the standard error box shows its message.
// Returns false when an error ended it.
template <typename Steps>
bool RunGuarded(FrontEnd& front_end, Steps&& steps) {
  try {
    steps();
    return true;
  } catch (const std::bad_alloc&) {
    front_end.ErrorBox("Out of memory");
  } catch (const std::exception& error) {
    front_end.ErrorBox(error.what());
  }
  return false;
}

}  // namespace scrivlet
