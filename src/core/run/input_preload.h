// The stored input read and parsed on a thread of its own while the window is being built.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/platform/settings_location.h"
#include "core/readers/pilot_memo_pad.h"

namespace scrivlet {

// Loads the input that the settings file names into a reader of its own, on a second
// thread, so that start-up finds it parsed. Nothing else touches that reader until Take
// hands it over, whole, on the caller's thread. A load that fails is dropped: start-up then
// loads the file itself and reports the error where it always did.
class InputPreload {
 public:
  // Fills the reader (its InputFile set); on the loading thread.
  using Loader = std::function<void(TPMemoPad& reader)>;

  // Starts loading, unless the settings name no input file that exists.
  explicit InputPreload(const SettingsFiles& settings, Loader loader = LoadReader);
  // Waits for the loading thread.
  ~InputPreload();
  InputPreload(const InputPreload&) = delete;
  InputPreload& operator=(const InputPreload&) = delete;

  // Waits for the load to end. Gives the reader when it was loaded from `path` as written
  // (the caller's Load then finds the file unchanged, or reads it again if it changed);
  // nothing when another file or none was loaded, or the load failed. Once only.
  std::optional<TPMemoPad> Take(const std::string& path);

  // On this thread alone: the window is being built on the other core.
  static void LoadReader(TPMemoPad& reader) { reader.Load(TPMemoPad::Threads::kThisOne); }

 private:
  void LoadStoredInput(const SettingsFiles& settings, const Loader& loader);

  // Written by the loading thread only, read only after it has been joined.
  std::optional<TPMemoPad> loaded_;
  std::thread thread_;
};

}  // namespace scrivlet
