// The package creator window offscreen, the file browser and the save dialog faked: the folder rules, the
// header it writes, the archive read back with libzip, the password setting, and a failed zip.
#include "editor/editor_services.h"
#include "editor/zmt_creator.h"
#include "editor/zmt_window.h"
#include "lyrics/lyrics_layer.h"
#include "lyrics/lyrics_sources.h"
#include "platform/zip/zip_archive.h"
#include "playback/files/whole_file.h"
#include "playback/messages/questions.h"
#include "playback/players/zmt_package.h"
#include "playback/state/paths.h"
#include "playback/state/shell_state.h"
#include "../playback/player_fixture.h"
#include "../playback/qstring_print.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

// The file browser answers with the track the test names.
class BrowserShell : public FakeShell {
public:
  QString pick;
  // Starts as another mode, so finding BMT_ZmtCreation here proves that the window asked for it.
  BrowserModeType mode = BMT_Folder;
  // Answers at once instead of opening a window. The mode and the picked path are set before
  // closed() runs, so a callback that reads them finds this pick.
  void ShowFileBrowserModal(BrowserModeType m, QWidget*, std::function<void()> closed) override {
    mode = m;
    BrowserMode = m;
    PickedFilePath = pick;
    closed();
  }
};

// Keeps what the window asks of the editor services instead of acting on it, so that a test can
// read the folder and file back after a click.
class RecordingEditor : public EditorServices {
public:
  int mainShown = 0;
  QString browsedFolder, browsedFile;
  void BrowseToFile(const QString& folder, const QString& file) override {
    browsedFolder = folder;
    browsedFile = file;
  }
  void ShowMainWindow() override { ++mainShown; }
};

class ZmtWindow : public PlayerTest {
protected:
  // The services, folders, password and question hook are set before the form is built, so
  // anything the form reads while it is being built belongs to this test.
  void SetUp() override {
    PlayerTest::SetUp();
    InstallShellServices(&browser);
    InstallEditorServices(&editor);
    InstallLyricsLayer().sources() = AvailableLyricsSources();
    TempFolder = folder("temp");
    ExportedSongsFolder = folder("Exported Songs");
    StoreFolder = folder("STORE");
    ZmtPackagePassword = kDefaultZmtPackagePassword;
    TrackKeyLock = {};
    // Each question is recorded and answered with Ok. The list of files in the reply is empty
    // until a test sets saveAs, which then stands for the name chosen in the save dialog.
    SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions.push_back(q);
      return TQuestionReply{TAnswer::Ok, {}, saveAs.isEmpty() ? QStringList{} : QStringList{saveAs}};
    });
    form = std::make_unique<TFormZmt>();
  }
  void TearDown() override {
    // The form goes first, while the question hook and the editor services it can call are still
    // in place.
    form.reset();
    SetQuestionHook({});
    InstallEditorServices(nullptr);
    // The password is shared by all tests, and one of them changes it, so it is put back here.
    ZmtPackagePassword = kDefaultZmtPackagePassword;
    PlayerTest::TearDown();
  }
  QString folder(const std::string& name) {
    const QString p = QString::fromStdString(dir.file(name));
    QDir().mkpath(p);
    return p;
  }
  // A folder of short WAV tracks; the ones named in `withLyrics` carry a sync-text block.
  QString tracks(const std::string& name, const QStringList& files, const QStringList& withLyrics = {}) {
    const QString f = folder(name);
    for (const QString& t : files) {
      const std::string p = QDir(f).filePath(t).toStdString();
      // The content is WAV whatever the name says, also for a track called Drums.mp3.
      writeWav16(p, sine16(440, 0.3, 4410, 44100, 2), 44100, 2);
      if (withLyrics.contains(t)) {
        QByteArray b = ReadWholeFile(QString::fromStdString(p));
        // The block follows the audio data: twelve pieces "100|la |", "400|la |" and so on up to
        // 3400, then "0||/" and the closing mark.
        b += "<ZV5SYNCT>";
        for (int i = 0; i < 12; ++i) b += QByteArray::number(100 + 300 * i) + "|la |";
        b += "0||/<ZV5SYNCT>";
        ReplaceFileContents(QString::fromStdString(p), b);
      }
    }
    return f;
  }
  void pickMain(const QString& path) {
    browser.pick = path;
    form->ButtonZmtMainTrack->click();
    QCoreApplication::processEvents();  // the information boxes are queued
  }
  // Clicks Save and pumps events until the form has finished, giving up after 30 seconds so that a
  // stuck save cannot hang the test. The result is read from CreatedZmtPath, so a failed save has
  // to leave it empty even when an earlier one succeeded.
  bool save(const QString& as) {
    saveAs = as;
    form->ButtonSave->click();
    QElapsedTimer t;
    t.start();
    while (form->Saving() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more round for events still queued when Saving() turned false.
    QCoreApplication::processEvents();
    return !CreatedZmtPath.isEmpty();
  }
  QLabel* row(int i) { return form->findChild<QLabel*>(u"LabelInst%1"_s.arg(i)); }
  QCheckBox* box(int i) { return form->findChild<QCheckBox*>(u"CheckBox%1"_s.arg(i)); }
  // Returns the names in archive order and checks on the way that each entry is stored
  // uncompressed and encrypted.
  static QStringList memberNames(const QString& zmt) {
    QList<zip::Entry> entries;
    QString error;
    EXPECT_TRUE(zip::listEntries(zmt, entries, error));
    QStringList names;
    for (const zip::Entry& e : entries) {
      names << e.name;
      EXPECT_TRUE(e.stored && e.encrypted) << e.name.toStdString();
    }
    return names;
  }
  // When the entry cannot be read or has the wrong size, the header comes back as constructed, so
  // a wrong password shows as an empty maintrack().
  static Tzmt headerOf(const QString& zmt, const QString& password) {
    QByteArray data;
    QString error;
    Tzmt h;
    if (zip::readEntry(zmt, kZmtHeaderName, password, data, error) && data.size() == Tzmt::kSize)
      std::copy(data.begin(), data.end(), h.bytes.begin());
    return h;
  }

  BrowserShell browser;
  RecordingEditor editor;
  QString saveAs;
  std::vector<TQuestion> questions;
  std::unique_ptr<TFormZmt> form;
};

TEST_F(ZmtWindow, StartsEmptyWithItsTexts) {
  EXPECT_EQ(form->objectName(), u"FormZmt"_s);
  EXPECT_EQ(form->windowTitle(), u"Zmt Zonvale multi track"_s);
  EXPECT_TRUE(form->PanelClient->isHidden());
  EXPECT_TRUE(form->PanelCreated->isHidden());
  EXPECT_TRUE(form->ProgressBar1->isHidden());
  EXPECT_FALSE(form->BottomBar1->isEnabled());
  EXPECT_EQ(form->LabelFile->text(), u"-"_s);
  EXPECT_EQ(form->LabelFileName->text(), u"{select a file in a folder and set as main zmt track}"_s);
  EXPECT_EQ(form->ButtonSave->text(), u"Save .zmt"_s);
  EXPECT_EQ(form->ButtonLoad->text(), u"LOAD / PLAY"_s);
  EXPECT_EQ(form->ButtonBrowse->text(), u"BROWSE / IMPORT"_s);
  for (int i = 1; i <= 16; ++i) {
    EXPECT_NE(row(i), nullptr);
    ASSERT_NE(box(i), nullptr);
    // Names count from 1 and tags from 0: CheckBox1 has tag 0, CheckBox16 has tag 15.
    EXPECT_EQ(box(i)->property("tag").toInt(), i - 1);
  }
}

TEST_F(ZmtWindow, FolderRules) {
  struct Case {
    const char* name;
    QStringList files;
    QString main;
    int tracks;  // 0: refused
    QString message;
  };
  QStringList twenty;
  // Two digits with a leading zero make the order by name the same as the order by number.
  for (int i = 1; i <= 20; ++i) twenty << u"t%1.wav"_s.arg(i, 2, 10, QChar(u'0'));
  const std::vector<Case> cases = {
      {"two", {u"Drums.mp3"_s, u"Voice.wav"_s}, u"Drums.mp3"_s, 2, {}},
      {"one", {u"Solo.wav"_s}, u"Solo.wav"_s, 0, u"This folder \"%1/\" is not valid or not have 2 or more files"_s},
      {"twenty", twenty, u"t18.wav"_s, 16,
       u"This folder \"%1/\" have 20 file.\r\nMax 16 tracks are allowed, will be taken first 16 tracks"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    // The cases share one form, so the tracks of the case before are removed; otherwise the
    // refused folder could not be seen to leave the window empty.
    form->ButtonRemoveExtraClick();
    const QString f = tracks(c.name, c.files);
    pickMain(QDir(f).filePath(c.main));
    EXPECT_EQ(browser.mode, BMT_ZmtCreation);
    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message.arg(f)});
    if (c.tracks == 0) {
      EXPECT_TRUE(form->PanelClient->isHidden());
      EXPECT_EQ(form->LabelFile->text(), u"-"_s);
      continue;
    }
    EXPECT_FALSE(form->PanelClient->isHidden());
    EXPECT_TRUE(form->BottomBar1->isEnabled());
    EXPECT_EQ(TrackCount, c.tracks);
    EXPECT_EQ(form->LabelTotTracks->text(), u"ZMT tracks : %1"_s.arg(c.tracks));
    EXPECT_EQ(form->EditTitle->text(), QString::fromLatin1(c.name));
    // The main track takes the first row wherever its name sorts. t18.wav lies beyond the first 16
    // files, yet it leads and leaves 15 places for t01 to t15.
    EXPECT_EQ(row(1)->text(), c.main);
    EXPECT_EQ(TrackNames[0], c.main);
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(box(i)->isVisibleTo(form.get()), i <= c.tracks) << i;
    if (c.tracks == 16) {
      // The main track and the first 15 others.
      EXPECT_EQ(TrackNames[1], u"t01.wav"_s);
      EXPECT_EQ(TrackNames[15], u"t15.wav"_s);
    }
  }
  EXPECT_GT(browser.resets, 0);  // the song stopped and the screen reset before each pick
}

TEST_F(ZmtWindow, SavedPackageAndItsHeader) {
  const QString f = tracks("My Song", {u"Click.wav"_s, u"Drums.mp3"_s, u"Voice.wav"_s}, {u"Voice.wav"_s});
  pickMain(QDir(f).filePath(u"Voice.wav"_s));
  const QString longTitle = QString(300, u'é');
  // Lifts the line edit's own limit above 300, so that the cut to 255 characters seen in the
  // header is made by the header and not by the field.
  form->EditTitle->setMaxLength(400);
  form->EditTitle->setText(longTitle);
  form->EditGen->setText(u"Rock"_s);
  form->EditKey->setText(u"F#m"_s);
  form->EditArtist->setText(u"Artista"_s);
  box(1)->setChecked(true);
  box(3)->setChecked(true);
  ASSERT_TRUE(save(QDir(folder("out")).filePath(u"song.ZMT"_s)));
  const QString zmt = QDir(folder("out")).filePath(u"song.zmt"_s);
  EXPECT_EQ(CreatedZmtPath, zmt);
  EXPECT_EQ(messages.last(), u"File saved correctly"_s);
  EXPECT_TRUE(form->PanelClient->isHidden());
  EXPECT_FALSE(form->PanelCreated->isHidden());
  EXPECT_TRUE(form->ButtonSave->isEnabled());
  ASSERT_FALSE(questions.empty());
  EXPECT_EQ(questions.back().kind, TQuestionKind::SaveFile);
  EXPECT_EQ(questions.back().filter, u"Zonvale multi track|*.zmt"_s);
  EXPECT_TRUE(questions.back().value.startsWith(ExportedSongsFolder));

  // The main track comes first, the others follow by name, and the header is the last member.
  EXPECT_EQ(memberNames(zmt), (QStringList{u"Voice.wav"_s, u"Click.wav"_s, u"Drums.mp3"_s, kZmtHeaderName}));
  const Tzmt h = headerOf(zmt, kDefaultZmtPackagePassword);
  EXPECT_EQ(h.maintrack(), u"Voice.wav"_s);
  // The ticked boxes are bits counted from their tags: boxes 1 and 3 give 1 + 4 = 5.
  EXPECT_EQ(h.numericExtra(0), 5);
  // Voice.wav, the main track, carries the sync-text block. The flag is then -1, which is 0xFF in
  // both of its bytes; without lyrics it is 0.
  EXPECT_EQ(h.haveTags(0), -1);
  EXPECT_EQ(h.bytes[Tzmt::kHaveTagsAt], 0xFF);
  EXPECT_EQ(h.bytes[Tzmt::kHaveTagsAt + 1], 0xFF);
  EXPECT_EQ(h.genre(), u"Rock"_s);
  EXPECT_EQ(h.key(), u"F#m"_s);
  EXPECT_EQ(h.artist(), u"Artista"_s);
  EXPECT_EQ(h.title(), QString(255, u'é'));
  EXPECT_NE(h.bytes[254], 0);  // no terminating zero
  // Nothing was entered for this stretch, so it has to be zeros and not leftover memory.
  for (int i = 1279; i < Tzmt::kLocNameAt + 200; ++i) ASSERT_EQ(h.bytes[std::size_t(i)], 0) << i;

  // Browse hands the package to the file browser.
  form->ButtonBrowse->click();
  EXPECT_EQ(editor.browsedFile, zmt);
  EXPECT_EQ(editor.browsedFolder, QFileInfo(zmt).absolutePath());
}

TEST_F(ZmtWindow, TargetNamesAndNoLyrics) {
  // The extension is put in lower case, added when there is none, and replaced when it is another
  // one.
  for (const auto& [chosen, target] : std::vector<std::pair<QString, QString>>{
           {u"/a/song.ZMT"_s, u"/a/song.zmt"_s}, {u"/a/song"_s, u"/a/song.zmt"_s}, {u"/a/song.old"_s, u"/a/song.zmt"_s}})
    EXPECT_EQ(ZmtTargetName(chosen), target);
  const QString f = tracks("plain", {u"A.wav"_s, u"Drums.mp3"_s});
  pickMain(QDir(f).filePath(u"Drums.mp3"_s));
  // The header can be built from the picked tracks alone, without saving a package.
  const Tzmt h = form->BuildZmtHeader();
  EXPECT_EQ(h.maintrack(), u"Drums.mp3"_s);
  EXPECT_EQ(h.haveTags(0), 0);
}

TEST_F(ZmtWindow, PasswordSettingAndFailedZipKeepsTheOldPackage) {
  const QString f = tracks("pw", {u"A.wav"_s, u"B.wav"_s});
  pickMain(QDir(f).filePath(u"A.wav"_s));
  // Changed after the form was built and the track picked, so the save must use the setting as it
  // stands at that moment.
  ZmtPackagePassword = u"anotherpassword"_s;
  const QString zmt = QDir(folder("out")).filePath(u"pw.zmt"_s);
  ASSERT_TRUE(save(zmt));
  EXPECT_EQ(headerOf(zmt, u"anotherpassword"_s).maintrack(), u"A.wav"_s);
  EXPECT_EQ(headerOf(zmt, kDefaultZmtPackagePassword).maintrack(), QString());

  // A track removed between the pick and the save.
  const QByteArray before = ReadWholeFile(zmt);
  QFile::remove(QDir(f).filePath(u"B.wav"_s));
  EXPECT_FALSE(save(zmt));
  EXPECT_EQ(messages.last(), u"Error while creating ZMT"_s);
  // The failed save was aimed at the same name, so the earlier package must survive byte for byte.
  EXPECT_EQ(ReadWholeFile(zmt), before);
  // No half-written archive is left beside it either.
  EXPECT_EQ(QDir(folder("out")).entryList(QDir::Files), QStringList{u"pw.zmt"_s});
  EXPECT_TRUE(form->ButtonSave->isEnabled());
}

}  // namespace
}  // namespace zv
