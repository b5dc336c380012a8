/*
 * Turns each grid column's layout into one "|"-separated text and keeps these texts under numbered
 * keys in the settings file. Saving merges them into the file's other settings, while a reset
 * deletes the file first. Loading is all or nothing: one unreadable column rejects the whole
 * layout.
 */
#include "library/windows/column_prop.h"

#include "library/database/ini_file.h"
#include "library/database/settings_config.h"

#include <QStringList>

namespace zv {

namespace {

const QString kGrid = QStringLiteral("grid");

QString columnKey(int n) { return QStringLiteral("column") + QString::number(n); }

// Parses 64 bits and then narrows, so a colour reads the same in signed or unsigned form: "-1" and
// "4294967295" both end as 0xFFFFFFFF.
std::int32_t toInt(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok);
  return ok ? static_cast<std::int32_t>(v) : 0;
}

}  // namespace

// A default column gives "0|0|0|||0|-1|-1": the first -1 is the ForeColor 0xFFFFFFFF, the second
// is Visible.
QString TColumnProp::SaveProp() const {
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
      .arg(Index)
      .arg(Position)
      .arg(Size)
      .arg(Header, MemberName)
      .arg(static_cast<std::int32_t>(BackColor))
      .arg(static_cast<std::int32_t>(ForeColor))
      .arg(Visible ? QStringLiteral("-1") : QStringLiteral("0"));
}

bool TColumnProp::LoadProp(const QString& prop) {
  const QStringList items = prop.split(u'|');
  // Both checks come before the first assignment, so a false return leaves the object unchanged.
  // Items after the eighth are ignored.
  if (items.size() < 8) return false;
  const QString visible = items[7].trimmed();
  bool isNumber = false;
  const qlonglong v = visible.toLongLong(&isNumber);
  if (!isNumber && visible.compare(QStringLiteral("true"), Qt::CaseInsensitive) != 0 &&
      visible.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0)
    return false;
  Index = toInt(items[0]);
  Position = toInt(items[1]);
  Size = toInt(items[2]);
  Header = items[3];
  MemberName = items[4];
  BackColor = static_cast<std::uint32_t>(toInt(items[5]));
  ForeColor = static_cast<std::uint32_t>(toInt(items[6]));
  // Any number other than 0 means visible, and the words "true" and "false" are accepted in any
  // case.
  Visible = isNumber ? v != 0 : visible.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
  return true;
}

void SaveGridColumns(const QList<TColumnProp>& columns) {
  if (columns.isEmpty()) return;
  // All columns in one write, so that the file never holds half a layout.
  IniFile ini;
  // Loaded first, so that the other settings in the file survive the save.
  ini.load(SettingsConfigFile());
  for (int n = 0; n < columns.size(); ++n) ini.setValue(kGrid, columnKey(n), columns[n].SaveProp());
  ini.save(SettingsConfigFile());
}

void ResetGridColumns(const QList<TColumnProp>& present) {
  DeleteSettingsConfig();
  SaveGridColumns(present);
}

bool LoadGridColumns(int columnCount, QList<TColumnProp>& columns) {
  columns.clear();
  if (!SettingsConfigExists()) return false;
  QList<TColumnProp> read;
  for (int n = 0; n < columnCount; ++n) {
    TColumnProp prop;
    // A missing key yields an empty text, which has too few items and fails here. Saved columns
    // beyond columnCount are not looked at.
    if (!prop.LoadProp(ReadSetting(kGrid, columnKey(n), QString()))) return false;
    read.append(prop);
  }
  columns = read;
  return true;
}

}  // namespace zv
