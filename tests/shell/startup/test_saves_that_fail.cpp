// Nothing the user saved is lost, and nothing fails silently: a damaged database is named and left as it
// was, a read-only one or a full disk is told at start or at the save, and the exit's failed save is seen
// (and answered) before the main window goes. Through the real start-up and exit.
#include "../shell_fixture.h"

#include "library/database/data_module.h"
#include "library/lists/history.h"
#include "library/songs/songlist_slots.h"
#include "platform/db/database.h"
#include "platform/db/file_check.h"
#include "playback/state/paths.h"
#include "shell/startup/close_form.h"
#include "shell/startup/data_folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <sys/mount.h>

namespace zv::test {
namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool containsText(const QStringList& texts, const QString& part) {
  return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); });
}

// A small file system of its own (tmpfs) at a folder, gone with the test; where mounting is not allowed
// (not root, no capability) mounted() is false and the test is skipped.
class TSmallMount {
public:
  TSmallMount(const QString& path, const char* size) : path_(path) {
    QDir().mkpath(path);
    mounted_ = ::mount("tmpfs", path.toLocal8Bit().constData(), "tmpfs", 0, (QByteArray("size=") + size).constData()) == 0;
  }
  ~TSmallMount() {
    if (mounted_) ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  bool makeReadOnly() const {
    return ::mount("tmpfs", path_.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

private:
  QString path_;
  bool mounted_ = false;
};

class SavesThatFailTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetDataPaths();  // where this home's program keeps its data, known before the start
  }

  // The live database, made from the template before the start, with songs in list 1.
  void makeLiveDatabase(int songs = 0) {
    QDir().mkpath(DatabaseFolder);
    ASSERT_TRUE(QFile::copy(DatabaseTemplateFile, DatabaseFilePath));
    QFile::setPermissions(DatabaseFilePath, QFile::permissions(DatabaseFilePath) | QFile::WriteOwner);
    db::Database db;
    ASSERT_TRUE(db.open(DatabaseFilePath)) << db.lastError().toStdString();
    for (int id = 1; id <= songs; ++id)
      ASSERT_EQ(db.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, CHORDS, "
                        "PROG, START_POS, END_POS, EDITED) VALUES (?, 1, ?, ?, '', '', 'KAR', 'Y', 'N', ?, 0, 0, 'N')",
                        {id, QString("/songs/%1.kar").arg(id), QString("Song %1 ").arg(id).repeated(8), id * 10}),
                1)
          << db.lastError().toStdString();
  }

  // Overwrites the page header of the table's first page: SQLite can no longer read the table's tree.
  void damageTable(const QString& table) {
    qint64 page = 0;
    {
      db::Database db;
      ASSERT_TRUE(db.open(DatabaseFilePath));
      page = db.scalar("SELECT rootpage FROM sqlite_master WHERE upper(name) = ? AND type = 'table'", {table}).toLongLong();
    }
    ASSERT_GT(page, 1);
    QFile file(DatabaseFilePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(18);
    const int pageSize = (quint8(header[16]) << 8 | quint8(header[17])) == 1 ? 65536 : (quint8(header[16]) << 8 | quint8(header[17]));
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    file.write(QByteArray(12, '\x7f'));
  }

  void clickExitYes() {
    wMainW->ButtonCloseAppClick();
    ASSERT_NE(wMainW->CloseFormWindow(), nullptr);
    wMainW->CloseFormWindow()->ButtonExitNow->click();
  }

  // Every message with whether the main window was still there, unended, when it was shown.
  void recordWhetherTheWindowWasThere() {
    SetInfoMessagePresenter([this](const QString& text) {
      messages << text;
      if (wMainW && wMainW->isVisible() && ends == 0) shownWithTheWindow << text;
    });
  }
  QStringList shownWithTheWindow;
};

TEST_F(SavesThatFailTest, ADamagedPageInEitherTableIsNamedAndTheFileIsNeverWritten) {
  for (const char* table : {"SONGS", "SONGLISTS"}) {
    SCOPED_TRACE(table);
    QFile::remove(DatabaseFilePath);
    makeLiveDatabase(200);
    damageTable(QString::fromLatin1(table));
    const QByteArray damaged = fileBytes(DatabaseFilePath);
    messages.clear();

    start();
    ASSERT_NE(wMainW, nullptr) << "the program goes on without a database";
    EXPECT_FALSE(DMMain->Connected()) << "the damaged file is closed";
    const QString notice = messages.filter("is damaged").value(0);
    EXPECT_TRUE(notice.contains(DatabaseFilePath)) << messages.join('\n').toStdString();
    EXPECT_TRUE(notice.contains("Page") || notice.contains("malformed") || notice.contains("corrupt"))
        << "SQLite's reason: " << notice.toStdString();
    EXPECT_EQ(messages.filter("is damaged").size(), 1) << messages.join('\n').toStdString();

    SonglistNames[2] = QStringLiteral("Changed");
    clickExitYes();
    ASSERT_TRUE(processUntil([&] { return ends == 1; }));
    EXPECT_EQ(fileBytes(DatabaseFilePath), damaged) << "the user's file stays byte for byte as it was";
    EXPECT_FALSE(QFileInfo::exists(DatabaseFilePath + "-journal"));
    stopProcess();
    ends = 0;
  }
}

TEST_F(SavesThatFailTest, AReadOnlyDatabaseIsToldAtStartAndAtEverySave) {
  TSmallMount mount(DatabaseFolder, "8m");
  if (!mount.mounted()) GTEST_SKIP() << "mounting a small file system is not allowed here: read-only database not tried";
  makeLiveDatabase();
  ASSERT_TRUE(mount.makeReadOnly());
  const QByteArray before = fileBytes(DatabaseFilePath);
  recordWhetherTheWindowWasThere();

  start();
  EXPECT_TRUE(DMMain->Connected()) << "its songs are still played";
  EXPECT_TRUE(containsText(messages, "is read-only: changes to the songs and songlists cannot be saved"))
      << messages.join('\n').toStdString();

  messages.clear();
  SonglistNames[4] = QStringLiteral("Tonight");
  EXPECT_FALSE(SAVE_SONGLISTS());
  QCoreApplication::processEvents();
  EXPECT_EQ(messages, QStringList{"ERROR :Cannot save Options"}) << "a songlist save that fails says so at once";

  shownWithTheWindow.clear();
  clickExitYes();
  ASSERT_TRUE(processUntil([&] { return ends == 1; }));
  EXPECT_TRUE(shownWithTheWindow.contains("ERROR :Cannot save Options")) << "the exit's failed save, before the window goes";
  EXPECT_EQ(fileBytes(DatabaseFilePath), before);
}

TEST_F(SavesThatFailTest, AFullDiskKeepsWhatWasSavedAndSaysWhatIsNot) {
  TSmallMount mount(UserDocumentsFolder(), "4m");
  if (!mount.mounted()) GTEST_SKIP() << "mounting a small file system is not allowed here: full disk not tried";
  start();
  ASSERT_TRUE(DMMain->Connected());
  const QByteArray options = fileBytes(OptionsFilePath);
  ASSERT_FALSE(options.isEmpty());
  {
    QFile filler(DataFolder + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    for (const int size : {64 * 1024, 4096, 512, 1}) {
      const QByteArray block(size, 'x');
      while (filler.write(block) == size) {}
    }
  }
  recordWhetherTheWindowWasThere();

  HISTORY_MODE_SAVE = 0;
  AddHistoryEntry(QStringLiteral("Volare"), QStringLiteral("Modugno"), {});
  ASSERT_TRUE(processUntil([&] { return containsText(messages, "No space left"); }))
      << "the history's failed write says so: " << messages.join('\n').toStdString();
  EXPECT_TRUE(containsText(messages, HistoryFolder));

  KARAOKE_SIZE_MAIN = 7;
  SonglistNames[3] = QStringLiteral("Rehearsal");
  clickExitYes();
  ASSERT_TRUE(processUntil([&] { return ends == 1; }));
  EXPECT_EQ(shownWithTheWindow.count("ERROR :Cannot save Options"), 2)
      << "the options and the songlists, each before the window goes: " << shownWithTheWindow.join('\n').toStdString();
  EXPECT_EQ(fileBytes(OptionsFilePath), options) << "the options saved before are whole";
  db::Database db;
  ASSERT_TRUE(db.open(DatabaseFilePath));
  EXPECT_EQ(db::FindDamage(db), QString()) << "the database is whole";
}

TEST_F(SavesThatFailTest, TheExitWaitsForTheAnswerToItsFailedSave) {
  start();
  // A folder where the options file should be: its save fails whoever runs the program.
  ASSERT_TRUE(QFile::remove(OptionsFilePath));
  ASSERT_TRUE(QDir().mkpath(OptionsFilePath));
  SetInfoMessagePresenter({});  // the real box

  clickExitYes();
  QMessageBox* box = nullptr;
  ASSERT_TRUE(processUntil([&] {
    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "InfoMessage" && w->isVisible()) box = qobject_cast<QMessageBox*>(w);
    return box != nullptr;
  }));
  EXPECT_EQ(box->text(), "ERROR :Cannot save Options");
  EXPECT_TRUE(wMainW->isVisible()) << "the main window is still there";
  EXPECT_EQ(ends, 0) << "the exit waits for the answer";

  box->button(QMessageBox::Ok)->click();
  ASSERT_TRUE(processUntil([&] { return ends == 1; }));
  EXPECT_FALSE(wMainW->isVisible());
}

}  // namespace
}  // namespace zv::test
