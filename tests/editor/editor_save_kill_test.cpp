// The karaoke editor's saves and the package creator killed at many points through the write: the song or
// package at the destination is the old one or the new one, whole (a package as its members read back).
#include "editor/song_savers.h"
#include "editor/zmt_creator.h"
#include "editor_fixtures.h"
#include "platform/zip/zip_archive.h"
#include "playback/files/whole_file.h"
#include "playback/players/zmt_package.h"
#include "playback/state/paths.h"
#include "save_kill.h"
#include "smf_writer.h"
#include "test_support.h"
#include "../lyrics/lyrics_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

constexpr int kKills = 40;

// Per save, two edits that differ in every syllable; many of them, so that each write is long.
std::vector<BlockSpec> blocks(bool second) {
  std::vector<BlockSpec> out;
  for (std::uint32_t i = 0; i < 400; ++i) {
    out.push_back(Syl(1000 + 100 * i, second ? u"ciào "_s : u"la "_s));
    if (i % 8 == 7) out.push_back(Brk(1050 + 100 * i));
    if (i % 16 == 0) out.push_back(Chd(1000 + 100 * i, second ? u"Am"_s : u"G7"_s));
  }
  return out;
}

TEditorModel& model() {
  static TEditorModel m;
  return m;
}
void edit(bool second) {
  setBlocks(model(), blocks(second));
  model().WriteBack();
}

// Waits for a save that answers on the window thread (the package zips on a worker).
void waitFor(const bool& done) {
  QElapsedTimer t;
  t.start();
  while (!done && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The members as the player unpacks them: names and bytes; a torn archive reads as "<broken>".
std::vector<QByteArray> packageState(const QString& zmt) {
  QList<zip::Entry> entries;
  QString error;
  if (!zip::listEntries(zmt, entries, error)) return {QByteArray("<broken>")};
  QByteArray all;
  QStringList names;
  for (const zip::Entry& e : entries) names << e.name;
  names.sort();
  for (const QString& name : names) {
    QByteArray data;
    if (!zip::readEntry(zmt, name, ZmtPackagePassword, data, error)) return {QByteArray("<broken>")};
    all += name.toUtf8() + '=' + data + '\n';
  }
  return {all};
}

QString song, tracks;  // the song or package saved, and the package creator's track folder

void writePackageTracks(const QString& d) {
  tracks = d + "/tracks";
  QDir().mkpath(tracks);
  ReplaceFileContents(tracks + "/Voice.wav", "RIFF" + QByteArray(200000, 'v'));
  ReplaceFileContents(tracks + "/Drums.mp3", fakeAudio(200000));
}

// An MP3 or WAV song saved in place, as the editor saves the song it has open.
SaveKind audioKind(const char* name, const char* file, const QByteArray& bytes) {
  return {name,
          [file, bytes](const QString& d) {
            song = d + '/' + QLatin1String(file);
            ReplaceFileContents(song, bytes);
            CurrentSong.filename = song;
          },
          [](bool second) {
            edit(second);
            SaveAudioText(song);
          },
          FilesState([] { return QStringList{song}; })};
}

std::vector<SaveKind> saveKinds() {
  std::vector<SaveKind> kinds = {
      {"MIDI song",
       [](const QString& d) {
         SmfTrack t;
         t.tempo(0, 500000).meta(0, 1, "@KMIDI KARAOKE FILE").program(0, 0, 0);
         for (std::uint32_t i = 0; i < 2000; ++i) t.note(i * 120, 100, 0, 60 + int(i % 12));
         song = d + "/song.kar";
         writeSmf(song.toStdString(), 0, 480, {t});
         CurrentSong.filename = song;
       },
       [](bool second) {
         edit(second);
         SaveMidiText(song);
       },
       FilesState([] { return QStringList{song}; })},
      audioKind("MP3 song", "song.mp3", fakeAudio(300000)),
      audioKind("WAV song", "song.wav", "RIFF" + QByteArray(300000, '\x01')),
      {"editor's package",
       [](const QString& d) {
         writePackageTracks(d);
         Tzmt header;
         header.setTitle(u"Canzone"_s);
         header.setMaintrack(u"Voice.wav"_s);
         const QString h = tracks + '/' + kZmtHeaderName;
         ReplaceFileContents(h, QByteArray(reinterpret_cast<const char*>(header.bytes.data()), Tzmt::kSize));
         song = d + "/song.zmt";
         QString error;
         ASSERT_TRUE(zip::writeArchive(song, ZmtPackagePassword, {tracks + "/Voice.wav", tracks + "/Drums.mp3", h},
                                       true, error))
             << error.toStdString();
         CurrentSong.filename = song;
         CurrentSong.tipo = mftZMT;
       },
       [](bool second) {
         edit(second);
         bool done = false;
         SaveZmtText(song, [&](int) { done = true; });
         waitFor(done);
       },
       [] { return packageState(song); }},
      {"package creator",
       [](const QString& d) {
         writePackageTracks(d);
         song = d + "/made.zmt";
       },
       [](bool second) {
         Tzmt header;
         header.setTitle(second ? u"Nuova"_s : u"Vecchia"_s);
         header.setMaintrack(second ? u"Drums.mp3"_s : u"Voice.wav"_s);
         bool done = false;
         createZmtFile(header, {tracks + "/Voice.wav", tracks + "/Drums.mp3"}, song,
                       [&](const QString&) { done = true; });
         waitFor(done);
       },
       [] { return packageState(song); }},
  };
  // The creator zips beside the target, then renames: a kill between the two leaves that whole archive
  // in the user's folder, which is no copy of the program's to sweep.
  kinds.back().mayLeave = {u"made.zmt.zip"_s};
  return kinds;
}

class EditorSaveKill : public ::testing::TestWithParam<std::size_t> {
protected:
  void SetUp() override {
    resetSongArrays();
    SongLengthSec = 600;
    TempFolder = QString::fromStdString(dir.file("temp"));
    StoreFolder = QString::fromStdString(dir.file("STORE"));
    QDir().mkpath(TempFolder);
    QDir().mkpath(StoreFolder);
    CompanionActive = false;
  }
  void TearDown() override {
    resetSongArrays();
    ClearCurrentSong();
    CreatedZmtPath.clear();
  }
  TempDir dir;
};

TEST_P(EditorSaveKill, TheSongIsTheOldOrTheNewOneWhole) {
  ExpectOldOrNewAfterEachKill(saveKinds()[GetParam()], QString::fromStdString(dir.path().string()), kKills);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EditorSaveKill, ::testing::Range<std::size_t>(0, saveKinds().size()));

}  // namespace
}  // namespace zv
