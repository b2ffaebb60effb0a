// The stored input read and parsed on a thread of its own while the window is being built.
#include "core/run/input_preload.h"

#include <system_error>
#include <utility>

#include "core/platform/file_system.h"
#include "core/settings/conversion_settings.h"
#include "core/settings/profile_file.h"

namespace scrivlet {

InputPreload::InputPreload(const SettingsFiles& settings, Loader loader) {
  try {
    thread_ = std::thread(
        [this, settings, loader = std::move(loader)] { LoadStoredInput(settings, loader); });
  } catch (const std::system_error&) {
    // No thread to spare: start-up loads the input itself.
  }
}

InputPreload::~InputPreload() {
  if (thread_.joinable()) thread_.join();
}

void InputPreload::LoadStoredInput(const SettingsFiles& settings, const Loader& loader) {
  try {
    const ProfileFile ini(settings.Path, settings.Fallback);
    const std::string path = ini.ReadString(keys::kFileLocations, keys::kInput, "");
    if (!FileExists(path)) return;
    TPMemoPad reader;
    reader.SetInputFile(path);
    loader(reader);
    loaded_ = std::move(reader);
  } catch (...) {
    // Start-up meets the same fault on its own thread and reports it there.
  }
}

std::optional<TPMemoPad> InputPreload::Take(const std::string& path) {
  if (thread_.joinable()) thread_.join();
  std::optional<TPMemoPad> reader = std::move(loaded_);
  loaded_.reset();
  if (reader.has_value() && reader->InputFile() != path) reader.reset();
  return reader;
}

}  // namespace scrivlet
