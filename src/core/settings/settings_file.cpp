// Reading the conversion settings from the settings file and storing them back.
#include "core/settings/settings_file.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/platform/path_text.h"

namespace scrivlet {

std::int32_t RestoreSettings(const SettingsFiles& files, ConversionSettings& settings) {
  const ProfileFile ini(files.Path, files.Fallback);
  settings.InputPath = PathFromSettingsText(ini.ReadString(keys::kFileLocations, keys::kInput, ""));
  settings.OutputPath =
      PathFromSettingsText(ini.ReadString(keys::kFileLocations, keys::kOutput, ""));
  settings.PageTitle = ini.ReadString(keys::kPageSettings, keys::kTitle, "Pilot Memo Pad");
  const std::int32_t space_mode = ini.ReadInteger(keys::kPageSettings, keys::kSpaceMode, 1);
  const std::int32_t stored_advanced = ini.ReadInteger(keys::kPageSettings, keys::kAdvanced, 1);
  settings.ExcludePrivate = ini.ReadInteger(keys::kPageSettings, keys::kExcludePrivate, 1) == 1;
  settings.DrawingPrefix = ini.ReadString(keys::kMemoPlus, keys::kPrefix, "MPD");
  settings.DoDrawings = ini.ReadBool(keys::kMemoPlus, keys::kDoDrawings, false);
  settings.Notebooks = ini.ReadBool(keys::kOptions, keys::kNotebooks, false);
  // Absent (every file written before there was a choice) or a name of no set: auto.
  const std::optional<TextEncoding> encoding =
      EncodingFromName(ini.ReadString(keys::kOptions, keys::kEncoding, "auto"));
  settings.Encoding =
      encoding && *encoding != TextEncoding::kUtf8 ? *encoding : TextEncoding::kAuto;
  // Any other stored mode leaves the spacing as it stands ("&nbsp;" at start).
  if (space_mode >= static_cast<int>(SpaceModes::kNbsp) &&
      space_mode <= static_cast<int>(SpaceModes::kNone)) {
    settings.SpaceMode = static_cast<SpaceModes>(space_mode);
  }
  return stored_advanced;
}

bool StoredCategoryTick(const ProfileFile& ini, const std::string& name) {
  return ini.ReadBool(keys::kCategories, name, false);
}

const CategoryTick* FindTick(const std::vector<CategoryTick>& ticks, const std::string& name,
                             std::size_t position) {
  if (position < ticks.size() && ticks[position].Name == name) return &ticks[position];
  for (const CategoryTick& tick : ticks) {
    if (tick.Name == name) return &tick;
  }
  return nullptr;
}

ProfileFile StoreSettings(const SettingsFiles& files, const ConversionSettings& settings,
                          const std::vector<std::string>& category_names,
                          std::vector<std::string>* unstored) {
  ProfileFile ini(files.Path, files.Fallback);
  ProfileFile stored = ini;
  for (const auto& [key, path] : {std::pair{keys::kInput, &settings.InputPath},
                                  std::pair{keys::kOutput, &settings.OutputPath}}) {
    if (const std::optional<std::string> text = SettingsTextFromPath(*path)) {
      ini.WriteString(keys::kFileLocations, key, *text);
    } else if (unstored != nullptr) {
      unstored->push_back(*path +
                          " is not stored in the settings file: the system's code page "
                          "can't spell it");
    }
  }
  ini.WriteString(keys::kPageSettings, keys::kTitle, settings.PageTitle);
  ini.WriteInteger(keys::kPageSettings, keys::kSpaceMode, static_cast<int>(settings.SpaceMode));
  ini.WriteInteger(keys::kPageSettings, keys::kAdvanced, settings.AdvancedLayout ? 0 : 1);
  ini.WriteInteger(keys::kPageSettings, keys::kExcludePrivate, settings.ExcludePrivate ? 1 : 0);
  std::vector<std::pair<std::string, std::string>> kept;
  for (std::size_t p = 0; p < category_names.size(); ++p) {
    const std::string& name = category_names[p];
    if (FindTick(settings.CategoryTicks, name, p) == nullptr &&
        stored.HasKey(keys::kCategories, name)) {
      kept.emplace_back(name, stored.ReadString(keys::kCategories, name, ""));
    }
  }
  ini.EraseSection(keys::kCategories);
  for (const CategoryTick& tick : settings.CategoryTicks) {
    ini.WriteBool(keys::kCategories, tick.Name, tick.Ticked);
  }
  for (const auto& [name, value] : kept) ini.WriteString(keys::kCategories, name, value);
  ini.WriteBool(keys::kMemoPlus, keys::kDoDrawings, settings.DoDrawings);
  ini.WriteString(keys::kMemoPlus, keys::kPrefix, settings.DrawingPrefix);
  // The options are written once chosen: a settings file that never had them stays as it was
  // (auto is stored only over a stored choice).
  if (settings.Encoding != TextEncoding::kAuto || ini.HasKey(keys::kOptions, keys::kEncoding)) {
    ini.WriteString(keys::kOptions, keys::kEncoding, EncodingName(settings.Encoding));
  }
  if (settings.Notebooks || stored.HasKey(keys::kOptions, keys::kNotebooks)) {
    ini.WriteBool(keys::kOptions, keys::kNotebooks, settings.Notebooks);
  }
  ini.Save();
  return stored;
}

}  // namespace scrivlet
