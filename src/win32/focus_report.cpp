// The focus report: a hook on the thread's focus changes, writing one name a change.
#include "win32/focus_report.h"

#include <cstdio>

namespace scrivlet::win32 {
namespace {

struct Report {
  char path[MAX_PATH] = {};
  ControlNamer name_of = nullptr;
  void* context = nullptr;
  HHOOK hook = nullptr;
};
Report report;

// Called before the focus moves: the control named is the one about to have it.
LRESULT CALLBACK OnFocusChange(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_SETFOCUS) {
    const char* name = report.name_of(reinterpret_cast<HWND>(wparam), report.context);
    if (FILE* out = std::fopen(report.path, "w")) {
      std::fprintf(out, "%s\n", name != nullptr ? name : "other");
      std::fclose(out);
    }
  }
  return CallNextHookEx(report.hook, code, wparam, lparam);
}

}  // namespace

void StartFocusReport(ControlNamer name_of, void* context) {
  if (report.hook != nullptr) return;
  const DWORD length = GetEnvironmentVariableA("SCRIVLET_FOCUS_FILE", report.path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  report.name_of = name_of;
  report.context = context;
  report.hook = SetWindowsHookExA(WH_CBT, &OnFocusChange, nullptr, GetCurrentThreadId());
}

}  // namespace scrivlet::win32
