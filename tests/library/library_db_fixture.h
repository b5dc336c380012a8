// A live song database made from the template in a temporary folder, opened with its song store, for the
// tests of the song and songlist stores and of the database's life cycle.
#pragma once

#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "library/database/database_template.h"
#include "library/database/settings_config.h"
#include "library/songs/song_store.h"
#include "playback/state/paths.h"
#include "test_support.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

namespace zv::test {

class LibraryDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    SettingsConfigPath = path("settings.config");
    DatabaseTemplateFile = path("ZONVALE.ZVMDB");
    QDir().mkpath(path("Database"));
    DatabaseFilePath = path("Database/ZONVALE.ZVMDB");
    QString error;
    ASSERT_TRUE(MakeTemplateDatabase(DatabaseTemplateFile, &error)) << error.toStdString();
    ASSERT_TRUE(init_database(false));
    ASSERT_TRUE(SongStore);
  }
  void TearDown() override {
    close_database();
    DMMain.reset();
    DatabaseFilePath.clear();
    DatabaseTemplateFile.clear();
    SettingsConfigPath.clear();
  }

  QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
  db::Database& db() { return DMMain->DB; }

  // A row written straight into the table (the store's own import is tested on its own).
  void addRow(int id, int list, const QString& title, const QString& singer = {}, const QString& mime = "KAR") {
    ASSERT_EQ(db().exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, "
                        "CHORDS, PROG, START_POS, END_POS, EDITED) VALUES (?, ?, ?, ?, ?, '', ?, 'Y', 'N', ?, 0, 0, "
                        "'N')",
                        {id, list, QString("/songs/%1/%2.kar").arg(list).arg(title), title, singer, mime, id * 10}),
              1)
        << db().lastError().toStdString();
  }
  void setSort(int list, const QStringList& fields, const QStringList& orders) {
    ASSERT_EQ(db().exec("UPDATE SONGLISTS SET SORT_FIELD_1 = ?, SORT_FIELD_2 = ?, SORT_FIELD_3 = ?, "
                        "SORT_ORDER_1 = ?, SORT_ORDER_2 = ?, SORT_ORDER_3 = ? WHERE ID = ?",
                        {fields.value(0), fields.value(1), fields.value(2), orders.value(0), orders.value(1),
                         orders.value(2), list}),
              1);
  }
  static QStringList titles(const TListSongs& songs) {
    QStringList t;
    for (const TZonvaleSong& s : songs) t << s.Title;
    return t;
  }
  static QList<int> ids(const TListSongs& songs) {
    QList<int> t;
    for (const TZonvaleSong& s : songs) t << s.ID;
    return t;
  }

  TempDir dir;
};

}  // namespace zv::test
