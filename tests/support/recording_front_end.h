// A front end for tests: keeps what the core reports, in order, and waits for nobody.
#pragma once

#include <string>
#include <vector>

#include "core/run/front_end.h"

namespace scrivlet::testing {

class RecordingFrontEnd : public FrontEnd {
 public:
  void MessageBox(const std::string& text) override {
    events.push_back("box: " + text);
    messages.push_back(text);
  }
  void ErrorBox(const std::string& message) override {
    events.push_back("error: " + message);
    messages.push_back(message);
  }
  void ClearLog() override { events.push_back("clear log"); }
  void AppendLog(const std::string& line) override { events.push_back("log: " + line); }
  void TickListChanged() override { events.push_back("ticks changed"); }
  void DrawingOptionChanged() override { events.push_back("drawing option changed"); }

  // Everything, as "box: <text>", "error: <message>", "log: <line>", "clear log", ...
  std::vector<std::string> events;
  // The texts of the boxes alone, message boxes and error boxes alike.
  std::vector<std::string> messages;
};

}  // namespace scrivlet::testing
