// Reading the conversion settings from the settings file and storing them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/settings_location.h"
#include "core/settings/conversion_settings.h"
#include "core/settings/profile_file.h"

namespace scrivlet {

// Puts the stored values into `settings` (paths as the program holds them, path_text.h); a value
// the file doesn't hold takes its default, and a stored spacing mode out of range leaves the
// spacing as it stands. Returns the stored "Advanced" value, inverted (1, or anything but 0, is the
// Basic layout), for start-up to apply once the categories are listed.
std::int32_t RestoreSettings(const SettingsFiles& files, ConversionSettings& settings);

// The tick stored for a category name (unticked when the file has none).
bool StoredCategoryTick(const ProfileFile& ini, const std::string& name);

// Writes every setting back, and returns the file as it was before, with the ticks stored
// earlier. Each tick goes under its own category's name. A name of `category_names` (the
// reader's list as last loaded) that the tick list holds no tick for, because the lists
// drifted apart or a missing input emptied the list, keeps the value stored for it: no run
// loses a stored choice. The paths are stored as the platform keeps them in the file
// (path_text.h); a path that can't be is left as the file held it, and a line for the log
// saying so goes into `unstored`.
ProfileFile StoreSettings(const SettingsFiles& files, const ConversionSettings& settings,
                          const std::vector<std::string>& category_names,
                          std::vector<std::string>* unstored = nullptr);

// The tick for a category name: the item at the name's own position when it bears that
// name, else the first item of that name; null when the list holds none.
const CategoryTick* FindTick(const std::vector<CategoryTick>& ticks, const std::string& name,
                             std::size_t position);

}  // namespace scrivlet
