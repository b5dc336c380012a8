// A small INI text file: [section] lines and key=value lines, read whole and written whole.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace zv {

class IniFile {
public:
  // A missing or unreadable file reads as empty.
  bool load(const QString& path);
  // Written to a temporary file and renamed over the old one.
  bool save(const QString& path) const;

  QString value(const QString& section, const QString& key, const QString& defaultValue) const;
  bool contains(const QString& section, const QString& key) const;
  void setValue(const QString& section, const QString& key, const QString& value);

private:
  struct Section {
    QString name;
    QList<QPair<QString, QString>> entries;
  };
  const Section* find(const QString& section) const;
  QList<Section> sections_;
};

}  // namespace zv
