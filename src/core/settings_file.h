// Reading the conversion settings from the settings file and storing them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/conversion_settings.h"
#include "core/profile_file.h"
#include "core/settings_location.h"

namespace scrivlet {

// Puts the stored values into `settings`; a value the file doesn't hold takes its default,
// and a stored spacing mode out of range leaves the spacing as it stands. Returns the stored
// "Advanced" value, inverted (1, or anything but 0, is the Basic layout), for start-up to
// apply once the categories are listed.
std::int32_t RestoreSettings(const SettingsFiles& files, ConversionSettings& settings);

// The tick stored for a category name (unticked when the file has none).
bool StoredCategoryTick(const ProfileFile& ini, const std::string& name);

// Writes every setting back. Each tick is stored under the name at its position of
// `category_names` (the reader's list as last loaded); a tick without a name there (the
// lists drifted apart) has no key to go under.
void StoreSettings(const SettingsFiles& files, const ConversionSettings& settings,
                   const std::vector<std::string>& category_names);

}  // namespace scrivlet
