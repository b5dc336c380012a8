/*
 * Holds an INI file in memory as a list of sections, each with its entries in file order. load
 * replaces the whole content, setValue changes only memory, and save writes everything back.
 * Section and key names are compared without regard to case. Comments and lines without a key are
 * not kept, so a load followed by a save drops them.
 */
#include "library/database/ini_file.h"

#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace zv {

bool IniFile::load(const QString& path) {
  sections_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  Section* current = nullptr;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      sections_.append(Section{line.mid(1, line.size() - 2).trimmed(), {}});
      // Points into the list, so it must be set again after each append, which may move the
      // sections.
      current = &sections_.last();
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    // Skips lines without an equals sign and lines with nothing before it, such as "=x".
    if (eq <= 0) continue;
    // Entries above the first header go into a nameless section; save writes it as "[]", which
    // load reads back as the same empty name.
    if (!current) {
      sections_.append(Section{QString(), {}});
      current = &sections_.last();
    }
    // Splits at the first equals sign and trims only the key: "a = b=c" gives key "a" and value "
    // b=c", with its leading space.
    current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
  }
  return true;
}

bool IniFile::save(const QString& path) const {
  QDir().mkpath(QFileInfo(path).absolutePath());  // a new account may have no Documents folder yet
  QString text;
  for (const Section& s : sections_) {
    text += u'[' + s.name + QStringLiteral("]\n");
    for (const auto& [key, value] : s.entries) text += key + u'=' + value + u'\n';
    text += u'\n';
  }
  // The one whole-file writer: a kill half-way leaves a copy that the next start sweeps.
  try {
    ReplaceFileContents(path, text.toUtf8());
  } catch (const FileError&) {
    return false;
  }
  return true;
}

const IniFile::Section* IniFile::find(const QString& section) const {
  for (const Section& s : sections_)
    if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

bool IniFile::contains(const QString& section, const QString& key) const {
  if (const Section* s = find(section))
    for (const auto& entry : s->entries)
      if (entry.first.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The default stands in only for a missing section or key; a stored empty value comes back empty.
QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
  if (const Section* s = find(section))
    for (const auto& entry : s->entries)
      if (entry.first.compare(key, Qt::CaseInsensitive) == 0) return entry.second;
  return defaultValue;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  // Line breaks would split the entry into lines of their own.
  QString clean = value;
  clean.replace(u'\r', u' ').replace(u'\n', u' ');
  Section* target = nullptr;
  for (Section& s : sections_)
    if (s.name.compare(section, Qt::CaseInsensitive) == 0) target = &s;
  if (!target) {
    sections_.append(Section{section, {}});
    target = &sections_.last();
  }
  for (auto& entry : target->entries)
    if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
      entry.second = clean;
      return;
    }
  target->entries.append({key, clean});
}

}  // namespace zv
