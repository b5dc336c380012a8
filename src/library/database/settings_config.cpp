/*
 * Keeps settings as section and key pairs in one INI file and holds no copy between calls. Each
 * function asks SettingsConfigFile for the path again, so a change of SettingsConfigPath takes
 * effect at the next call.
 */
#include "library/database/settings_config.h"

#include "library/database/ini_file.h"

#include <QFile>
#include <QStandardPaths>

namespace zv {

QString SettingsConfigFile() {
  if (!SettingsConfigPath.isEmpty()) return SettingsConfigPath;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/settings.config");
}

bool WriteSetting(const QString& section, const QString& key, const QString& value) {
  IniFile ini;
  const QString path = SettingsConfigFile();
  // Loading first brings in the keys already stored, so that the save does not leave them out.
  ini.load(path);
  ini.setValue(section, key, value);
  return ini.save(path);
}

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue) {
  IniFile ini;
  if (!ini.load(SettingsConfigFile())) return defaultValue;
  return ini.value(section, key, defaultValue);
}

void DeleteSettingsConfig() { QFile::remove(SettingsConfigFile()); }

bool SettingsConfigExists() { return QFile::exists(SettingsConfigFile()); }

}  // namespace zv
