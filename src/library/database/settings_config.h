// "settings.config": the database windows' INI file of grid column layouts and a few global values.
#pragma once

#include <QString>

namespace zv {

// Where the file lives; empty means "settings.config" in the user's Documents folder.
inline QString SettingsConfigPath;
QString SettingsConfigFile();

// Each write opens the file (created when missing), sets one key and saves at once.
bool WriteSetting(const QString& section, const QString& key, const QString& value);
// The default when the file or the key is missing.
QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue);
// Removes the whole file (its global keys go with it).
void DeleteSettingsConfig();
bool SettingsConfigExists();

}  // namespace zv
