// Importing song files into the database through the real song start (probe mode), the lyrics readers as
// the program installs them and the engine on the "no sound" device; and the settings a start loads.
#include "../../lyrics/lyrics_fixtures.h"
#include "library/files/song_import.h"
#include "library/files/song_settings_file.h"
#include "library/files/song_titles.h"
#include "library/lists/library_layer.h"
#include "../library_db_fixture.h"
#include "lyrics/lyrics_layer.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi.h"
#include "platform/zip/zip_archive.h"
#include "playback/midi/midi_file_utility.h"
#include "playback/players/zmt_package.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/text/code_page.h"
#include "qt_file_fixtures.h"
#include "smf_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>

using namespace zv;
using zv::test::SmfTrack;

namespace {

// Half of the 480 ticks per quarter note that midi() writes, so events one unit apart are an
// eighth note apart.
constexpr std::uint32_t kUnit = 240;

// A song-information message: its kind in the fourth data byte, where a lyric line has 0.
std::vector<std::uint8_t> sysexText(std::uint8_t type, const std::string& text) {
  std::vector<std::uint8_t> m{0x00, 0x20, 0x24, type};
  for (char c : text) m.push_back(std::uint8_t(c));
  m.push_back(0x00);  // the byte before the end that the title leaves out
  m.push_back(0xF7);
  return m;
}

// Twelve lines (the words, then a letter): lyrics for the reader, no title for the song information.
SmfTrack& sysexLines(SmfTrack& t, const std::string& words = "") {
  for (int k = 0; k < 12; ++k) {
    std::vector<std::uint8_t> line{0x00, 0x20, 0x24, 0x00, 0x04};
    line.insert(line.end(), words.begin(), words.end());
    line.push_back(std::uint8_t('a' + k));
    line.push_back(0xF7);
    t.sysex(std::uint32_t(k) * kUnit, line);
    t.sysex(std::uint32_t(k) * kUnit + 100, {0x00, 0x20, 0x24, 0x00, 0x08, 0xF7});
  }
  return t;
}

// Runs the importer against a fresh database together with the global player state. Songs go below
// songs(), while the sources of archives and packages mostly lie beside that folder, so that a
// test which walks songs() does not pick them up.
class SongImportTest : public test::LibraryDbTest {
protected:
  // The database fixture comes first because the library layer and SongStore work on it, and the
  // audio device must be up before a font can be loaded. FAST_AUDIO is set after
  // SET_DEFAULT_OPTIONS so that the defaults cannot overwrite it. The last lines empty the stream
  // slots and the current song, which are globals and would otherwise carry over from an earlier
  // test.
  void SetUp() override {
    LibraryDbTest::SetUp();
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    font = audio::midiFontInit(test::testSoundFont(), 0);
    audio::midiStreamSetFonts(0, {{font, -1, 0}});
    SET_DEFAULT_OPTIONS();
    FAST_AUDIO = false;
    InstallLyricsLayer().sources() = AvailableLyricsSources();
    InstallLibraryLayer();
    CreateMidiFileObject();
    InitMidiTitleFilters();
    StoreFolder = path("STORE");
    TempFolder = path("temp");
    LocalPath = path("local");
    for (const QString& d : {StoreFolder, TempFolder, LocalPath}) QDir().mkpath(d);
    PlayerStreams = {};
    CurrentPlayerSlot = 0;
    ClearCurrentSong();
  }
  // An ASSERT that fails between StartImport and EndImport leaves the test with the import still
  // open, so it is aborted here while the store and the database still exist. The stream handles
  // are dropped before freeAll, which releases streams that a test left playing. The base fixture
  // goes last because the steps before it may still need the database.
  void TearDown() override {
    if (SongStore && SongStore->Importing()) SongStore->AbortImport();
    InstallLyricsServices(nullptr);
    InstallLibraryServices(nullptr);
    PlayerStreams = {};
    TrackStreams = {};
    audio::freeAll();
    QCoreApplication::processEvents();
    StoreFolder.clear();
    TempFolder.clear();
    LocalPath.clear();
    LibraryDbTest::TearDown();
  }

  QString songs(const QString& rel = {}) const { return path("songs") + (rel.isEmpty() ? "" : "/" + rel); }
  // More than one track gives a format 1 file, a single track format 0. The name is used as it
  // stands, so the extension and its case are up to the caller.
  QString midi(const QString& name, const std::vector<SmfTrack>& tracks) {
    QDir().mkpath(songs());
    test::writeSmf(songs(name).toStdString(), tracks.size() > 1 ? 1 : 0, 480, tracks);
    return songs(name);
  }
  // The tempo is in microseconds per quarter note, so 600000 stands for 60000000 / 600000 = 100
  // beats a minute. With 0 no tempo event is written and a reader has to fall back to the MIDI
  // default of 120. Two quarter notes follow, and the track ends at tick 1920.
  static SmfTrack notes(std::uint32_t tempo) {
    SmfTrack t;
    if (tempo) t.tempo(0, tempo);
    t.note(0, 480, 0, 60).note(480, 480, 0, 62).end(4 * 480);
    return t;
  }
  // Thirty lyric events (meta type 5), one per kUnit. Each fourth one ends in a carriage return,
  // which closes the line: seven full lines, then two syllables without an end of line.
  static SmfTrack lyrics() {
    SmfTrack w;
    for (int i = 0; i < 30; ++i) w.meta(std::uint32_t(i) * kUnit, 5, (i % 4 == 3 ? "la\r" : "la "));
    return w;
  }
  QString wav(const QString& name, double seconds = 1.0) {
    QDir().mkpath(songs());
    test::writeWav16(songs(name).toStdString(), test::sine16(440, 0.3, std::int64_t(seconds * 44100), 44100, 2), 44100, 2);
    return songs(name);
  }
  // An MP3 made with lame; empty when lame is missing.
  QString mp3(const QString& name, const QByteArray& before = {}, const QByteArray& after = {}) {
    if (!test::haveTool("lame")) return {};
    const QString src = path("src.wav");
    test::writeWav16(src.toStdString(), test::sine16(440, 0.3, 44100, 44100, 2), 44100, 2);
    const QString out = path("lame.mp3");
    if (!test::runTool("lame --quiet -b 64 '" + src.toStdString() + "' '" + out.toStdString() + "'")) return {};
    return test::writeFileBytes(songs(name), before + test::readFileBytes(out) + after);
  }
  // The members are paths of existing files. A failed write is reported but does not stop the
  // test, and the path is returned all the same.
  QString zipOf(const QString& name, const QStringList& members, const QString& password = {}) {
    QString error;
    EXPECT_TRUE(zip::writeArchive(songs(name), password, members, false, error)) << error.toStdString();
    return songs(name);
  }
  // A package is a ZIP with the header file and the main track, locked with ZmtPackagePassword.
  // The texts carry quotes, trailing blanks, a tab and a slash on purpose: the import has to store
  // Pack Title, The Artist and Author. A headerBytes below Tzmt::kSize cuts the header short, as
  // the short.zmt case does with 6000.
  QString package(const QString& name, bool lyricsMark, int headerBytes = Tzmt::kSize) {
    Tzmt h;
    h.setTitle("Pack \"Title\"   ");
    h.setArtist("The Artist\t");
    h.setAuthor("Au/thor");
    h.setMaintrack("main.wav");
    h.setHaveTags(0, lyricsMark ? -1 : 0);
    const QString folder = path(("pkg_" + name).toStdString());
    const QString header = test::writeFileBytes(folder + "/" + kZmtHeaderName,
                                                QByteArray(reinterpret_cast<const char*>(h.bytes.data()), headerBytes));
    test::writeWav16((folder + "/main.wav").toStdString(), test::sine16(440, 0.3, 4410, 44100, 2), 44100, 2);
    return zipOf(name, {header, folder + "/main.wav"}, ZmtPackagePassword);
  }

  // A file without a row gives a default song, whose ID of -1 is what the failing cases check for.
  TZonvaleSong rowOf(const QString& file) {
    const QVariant id = db().scalar("SELECT ID FROM SONGS WHERE FILENAME = ?", {file});
    return id.isValid() ? SongStore->LoadSong(id.toInt()) : TZonvaleSong{};
  }
  int rowCount() { return db().scalar("SELECT COUNT(*) FROM SONGS").toInt(); }

  audio::Handle font = 0;
};

// Builds one file per case, imports them in a single run and compares the stored rows afterwards.
// A new kind of song needs a line in the table and no other code.
TEST_F(SongImportTest, EachKindAsOneTable) {
  SmfTrack sysexTrack;
  // The karaoke case with this track expects the file name as its title, so neither this track
  // name nor the lyric messages may end up there.
  sysexTrack.meta(0, 3, "UNTITLED");
  sysexLines(sysexTrack);
  // The song's information after its lyric lines, as some tools write it.
  SmfTrack infoTrack;
  sysexLines(infoTrack, "Sing along ");
  infoTrack.sysex(12 * kUnit, sysexText(2, "Late Title"));
  infoTrack.sysex(12 * kUnit + 10, sysexText(3, "Late Singer"));
  SmfTrack liveTrack = notes(500000);
  liveTrack.meta(0, 3, "A track name that is not read");
  // Both MP3s carry timed words, one as text behind the audio and one as an ID3 tag in front of
  // it. Both strings are empty without the encoder, and the cases that use them are then left out.
  const QString sync = mp3("synced.mp3", {}, ToCodePageBytes("<ZV5SYNCT>100|Hel|300|lo|500|\n|600|\nwor|700|ld|0||/<ZV5SYNCT>"));
  const QString sylt =
      mp3("sylt.mp3", test::id3Tag(3, test::syltBody({{100, "Hel"}, {300, "lo "}, {500, "\nworld"}, {700, " end"}})));
  struct Case {
    QString file;
    TDbImportResult result;
    bool karaoke;
    // The value expected in TempoOld: beats a minute for MIDI files, 100 for WAVE and MP3, and 0
    // for archives, packages, documents, pictures and videos. For a case that must fail, the
    // fields after the result are not compared.
    int tempo;
    QString title, singer, author;
    TZonvaleSongFormatMime mime;
  };
  // The same base name, Song (live), appears as MIDI and as audio because the title rules differ:
  // the MIDI import drops the brackets and gives Song live, while WAVE and MP3 keep them.
  std::vector<Case> cases = {
      {midi("karaoke.kar", {notes(600000), lyrics()}), dbImportOk, true, 100, "karaoke", "", "", TZonvaleSongFormatMime::KAR},
      {midi("no tempo.mid", {notes(0)}), dbImportOk, false, 120, "no tempo", "", "", TZonvaleSongFormatMime::MID},
      {midi("Sysex song.kar", {notes(500000), sysexTrack}), dbImportOk, true, 120, "Sysex song", "", "",
       TZonvaleSongFormatMime::KAR},
      {midi("Info last.kar", {notes(500000), infoTrack}), dbImportOk, true, 120, "Late Title", "Late Singer", "",
       TZonvaleSongFormatMime::KAR},
      {midi("Song (live).mid", {liveTrack}), dbImportOk, false, 120, "Song live", "", "", TZonvaleSongFormatMime::MID},
      {wav("Song (live).wav"), dbImportOk, false, 100, "Song (live)", "", "", TZonvaleSongFormatMime::WAVE},
      {test::writeFileBytes(songs("broken.mp3"), QByteArray(3000, 'z')), dbImportFailed, false, 0, "", "", "",
       TZonvaleSongFormatMime::MP3},
      {test::writeFileBytes(songs("fake.zip"), "not a zip at all"), dbImportFailed, false, 0, "", "", "",
       TZonvaleSongFormatMime::ZIP},
      {package("pack.zmt", true), dbImportOk, true, 0, "Pack Title", "The Artist", "Author", TZonvaleSongFormatMime::ZMT},
      {package("plain.zmt", false), dbImportOk, false, 0, "Pack Title", "The Artist", "Author", TZonvaleSongFormatMime::ZMT},
      {package("short.zmt", true, 6000), dbImportFailed, false, 0, "", "", "", TZonvaleSongFormatMime::ZMT},
      {test::writeFileBytes(songs("sheet.pdf"), "%PDF-1.4"), dbImportOk, false, 0, "sheet", "", "", TZonvaleSongFormatMime::PDF},
      {test::writeFileBytes(songs("cover.jpg"), "\xFF\xD8"), dbImportOk, false, 0, "cover", "", "", TZonvaleSongFormatMime::IMG},
      {test::writeFileBytes(songs("clip.mp4"), "...."), dbImportOk, false, 0, "clip", "", "", TZonvaleSongFormatMime::VID},
  };
  // This file also lies in the songs folder but has no case of its own, so it gets no row; it only
  // serves as a member of the archives.
  const QString mp3Member = mp3("member.mp3");
  const QString cdgMember = test::writeFileBytes(path("member.cdg"), QByteArray(96, '\0'));
  if (!mp3Member.isEmpty()) {
    cases.push_back({mp3("Song (live).mp3"), dbImportOk, false, 100, "Song (live)", "", "", TZonvaleSongFormatMime::MP3});
    cases.push_back({sync, dbImportOk, true, 100, "synced", "", "", TZonvaleSongFormatMime::MP3});
    cases.push_back({sylt, dbImportOk, true, 100, "sylt", "", "", TZonvaleSongFormatMime::MP3});
    cases.push_back({zipOf("both.zip", {mp3Member, cdgMember}), dbImportOk, true, 0, "both", "", "", TZonvaleSongFormatMime::ZIP});
    cases.push_back({zipOf("mp3 only.zip", {mp3Member}), dbImportOk, false, 0, "mp3 only", "", "", TZonvaleSongFormatMime::ZIP});
  }
  // Needs no encoder, so it runs on each machine: graphics without an audio member are not a song,
  // and the import must fail.
  cases.push_back({zipOf("cdg only.zip", {cdgMember}), dbImportFailed, false, 0, "", "", "", TZonvaleSongFormatMime::ZIP});

  // False lets files that are already known in again. The calls that follow need an open import.
  ASSERT_GE(SongStore->StartImport(false), 0);
  for (const Case& c : cases) {
    EXPECT_EQ(ImportSongFile(c.file, 3), c.result) << c.file.toStdString();
    // The two handles are joined with OR, so the result is 0 only if both slots are empty. It is
    // checked after failing files too, because an import that gives up halfway must also release
    // its stream.
    EXPECT_EQ(PlayerStreams[0] | PlayerStreams[1], 0u) << "no stream is left behind";
  }
  // The rows are looked at only after the import has been closed with success.
  ASSERT_TRUE(SongStore->EndImport(false, false));
  for (const Case& c : cases) {
    const TZonvaleSong row = rowOf(c.file);
    const std::string what = c.file.toStdString();
    if (c.result != dbImportOk) {
      // A failed file must leave no row at all, not even a partly filled one.
      EXPECT_EQ(row.ID, -1) << what;
      continue;
    }
    ASSERT_NE(row.ID, -1) << what;
    EXPECT_EQ(row.Karaoke, c.karaoke) << what;
    EXPECT_EQ(row.TempoOld, c.tempo) << what;
    EXPECT_EQ(row.Title, c.title) << what;
    EXPECT_EQ(row.Singer, c.singer) << what;
    EXPECT_EQ(row.Author, c.author) << what;
    // The 3 is the list number given to ImportSongFile above. Volume and new tempo start at 100
    // whatever the file says about its own tempo.
    EXPECT_EQ(row.SonglistId, 3) << what;
    EXPECT_EQ(row.GeneralVolume, 100) << what;
    EXPECT_EQ(row.TempoNew, 100) << what;
    EXPECT_EQ(db().scalar("SELECT MIME FROM SONGS WHERE ID = ?", {row.ID}).toString(), SongMimeText(c.mime)) << what;
    EXPECT_EQ(db().scalar("SELECT MD5 FROM SONGS WHERE ID = ?", {row.ID}).toString(), kPlaceholderSongDigest);
  }
}

TEST_F(SongImportTest, TheSameFolderTwiceWithDuplicatesSkipped) {
  midi("a.mid", {notes(500000)});
  wav("b.wav");
  test::writeFileBytes(songs("c.pdf"), "%PDF");
  // The list is taken once and used for both passes, so the second pass offers exactly the same
  // paths.
  QStringList files;
  QDirIterator it(songs(), QDir::Files);
  while (it.hasNext()) files << it.next();
  std::map<TDbImportResult, int> first, second;
  // The first pass runs with skipping on as well, which shows that new files still get in. In the
  // second pass all three must count as skipped, and the table keeps its three rows.
  for (auto* tally : {&first, &second}) {
    ASSERT_GE(SongStore->StartImport(true), 0);
    for (const QString& f : files) ++(*tally)[ImportSongFile(f, 0)];
    ASSERT_TRUE(SongStore->EndImport(false, false));
  }
  EXPECT_EQ(first[dbImportOk], 3);
  EXPECT_EQ(second[dbImportSkipped], 3);
  EXPECT_EQ(rowCount(), 3);
}

// The title is taken from the first type 2 message, with quotes and outer blanks removed. Neither
// the second title message nor the two track names may replace it. Tempo 400000 gives 60000000 /
// 400000 = 150.
TEST_F(SongImportTest, SysexSongInformation) {
  SmfTrack t = notes(400000);
  t.meta(0, 3, "Track");
  t.sysex(5, {0x00, 0x20, 0x24, 0x00, 0x04, 'A', ' ', 'l', 'y', 'r', 'i', 'c', 0xF7});  // a line: not counted
  t.sysex(10, sysexText(2, "My \"Title\" "));
  // Has type 3 like a singer message, but is only six bytes long. If it counted, the singer would
  // come from here and not from the message at tick 30.
  t.sysex(20, {0x00, 0x20, 0x24, 0x03, 0x41, 0xF7});  // too short to count
  t.sysex(30, sysexText(3, " The Singer"));
  t.sysex(40, sysexText(2, "Third"));
  t.meta(50, 3, "Late name");
  const QString file = midi("info.mid", {t});
  // Filled with other text so that the checks prove the call has written both.
  QString title = "x", singer = "y";
  int tempo = 0;
  // The file is loaded beforehand, so the first call can work from the object. The call must leave
  // that object empty, which the Valid check below confirms and the second half of the test relies
  // on.
  ASSERT_TRUE(MidiFileObj->ReadFromFile(file));
  ReadSysexSongInfo(file, title, singer, tempo);
  EXPECT_EQ(title, "My Title");
  EXPECT_EQ(singer, "The Singer");
  EXPECT_EQ(tempo, 150);
  EXPECT_FALSE(MidiFileObj->Valid());

  SmfTrack named = notes(0);
  named.meta(0, 3, "Only the track name");
  const QString other = midi("named.mid", {named});
  // Title and singer still hold the results of the first call. The singer must therefore be
  // cleared when the file has none, or The Singer would stay with the wrong song.
  ReadSysexSongInfo(other, title, singer, tempo);  // the object holds nothing: the file is read
  EXPECT_EQ(title, "Only the track name");
  // Without song information messages the track name serves as the title, and without a tempo
  // event the tempo is 120.
  EXPECT_EQ(singer, "");
  EXPECT_EQ(tempo, 120);
}

// A probe may change NO_AUTOSTART while it runs but has to put it back on both ways out, for a
// good file and for a broken one. After a failure the slot must be empty, even though the first
// probe had left a stream in it.
TEST_F(SongImportTest, ProbeRestoresTheAutostartOption) {
  NO_AUTOSTART = false;
  EXPECT_TRUE(ProbeSongFile(midi("k.kar", {notes(500000), lyrics()})));
  EXPECT_FALSE(NO_AUTOSTART);
  EXPECT_NE(CurrentStream(), 0u);  // left for the caller
  EXPECT_FALSE(ProbeSongFile(test::writeFileBytes(songs("junk.mid"), "MThd broken")));
  EXPECT_EQ(CurrentStream(), 0u);
  EXPECT_FALSE(NO_AUTOSTART);
}

TEST_F(SongImportTest, AStartLoadsTheRowOfADatabaseSongAndTheFileOfAFolderSong) {
  const QString file = wav("start.wav", 2.0);
  addRow(7, 0, "Row song");
  // The tempo stays at 100 so that just the key shift and the volume differ from the defaults.
  ASSERT_EQ(db().exec("UPDATE SONGS SET TRANSPOSE = 2, GENERAL_VOLUME = 70, TEMPO_NEW = 100 WHERE ID = 7"), 1);
  // The id decides where the settings come from: above 0 the row is read, with 0 the settings file
  // beside the store is used.
  CurrentSong.id = 7;
  PlaySongAt(0, file);
  EXPECT_NE(CurrentStream(), 0u);
  EXPECT_EQ(KeyShift, 2);
  EXPECT_EQ(SongVolume, 70);

  CurrentSong.id = 0;
  KeyShift = -4;
  SongVolume = 60;
  // The globals are copied into the record and saved, then set to other values. The -4 and 60 seen
  // after the start can therefore only have come from the file.
  CaptureSongSettings();
  SaveSongSettingsFile(PlainSongSettingsPath(file));
  KeyShift = 0;
  SongVolume = 100;
  PlaySongAt(0, file);
  EXPECT_EQ(KeyShift, -4);
  EXPECT_EQ(SongVolume, 60);

  // A settings file too short to load: the song starts all the same and the file stays.
  test::writeFileBytes(PlainSongSettingsPath(file), QByteArray(2120, '\x01'));
  PlaySongAt(0, file);
  EXPECT_NE(CurrentStream(), 0u);
  EXPECT_EQ(QFileInfo(PlainSongSettingsPath(file)).size(), 2120);
}

// Every column of every row, one row a line, the songs' folder written as "<songs>".
QString songRowsText(db::Database& db, const QString& folder) {
  QSqlQuery q(db.handle());
  EXPECT_TRUE(q.exec("SELECT * FROM SONGS ORDER BY ID"));
  QString text;
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i)
      cells << q.record().fieldName(i) + "=" + (q.isNull(i) ? QString("NULL") : q.value(i).toString());
    text += cells.join(" | ").replace(folder, "<songs>") + "\n";
  }
  return text;
}

// A folder of songs with side files in every mix of case, CD+G zips, and side files that come and go
// between two imports of it: the rows must stay those recorded from the import before the side-file
// look-ups were cached. ZV_RECORD_IMPORT_ROWS=1 writes the recording anew.
TEST_F(SongImportTest, TheRowsOfAMixedFolderAreTheRecordedOnes) {
  // The probe file is deleted at once, since it would otherwise be imported and add rows.
  if (mp3("probe.mp3").isEmpty()) GTEST_SKIP() << "lame is missing";
  QFile::remove(songs("probe.mp3"));
  const QString cdg = path("one.cdg");
  test::writeFileBytes(cdg, QByteArray(96, '\0'));
  const QString lrc = path("one.lrc");
  test::writeFileBytes(lrc, "[00:00.10]First line\n[00:00.50]Second line\n[00:00.80]Third line\n");
  // Copies a side file next to the songs under the exact spelling given, as the case of the
  // extension is what this test varies.
  const auto side = [&](const QString& from, const QString& name) { QFile::copy(from, songs(name)); };
  for (const QString& name : {"Lower.mp3", "Upper.MP3", "Mixed.mp3", "Stem case.mp3", "Plain.mp3", "Timed.mp3",
                              "Comes later.mp3", "Goes away.mp3"})
    mp3(name);
  side(cdg, "Lower.cdg");
  side(cdg, "Upper.CDG");
  side(cdg, "Mixed.cDg");
  side(cdg, "STEM CASE.cdg");  // another name, not another case of the extension
  side(lrc, "Timed.Lrc");
  side(cdg, "Goes away.Cdg");
  wav("Timed wave.wav");
  side(lrc, "Timed wave.LRC");
  wav("Plain wave.WAV");
  const QString mp3Member = songs("Plain.mp3");
  zipOf("Both.zip", {mp3Member, cdg});
  zipOf("Only mp3.ZIP", {mp3Member});
  midi("Karaoke.kar", {notes(600000), lyrics()});
  midi("Plain.MID", {notes(0)});
  SmfTrack sysexTrack = notes(400000);
  sysexLines(sysexTrack);
  sysexTrack.sysex(12 * kUnit, sysexText(2, "Sysex Title"));
  midi("Sysex.mid", {sysexTrack});

  // The files are sorted because a directory iterator promises no order, and the order of import
  // shows in the recorded rows. An ASSERT in here leaves just the lambda, so the test goes on
  // after such a failure.
  const auto importAll = [&](int list) {
    QStringList files;
    QDirIterator it(songs(), QDir::Files);
    while (it.hasNext()) files << it.next();
    files.sort();
    ASSERT_GE(SongStore->StartImport(false), 0);
    for (const QString& f : files) ImportSongFile(f, list);
    ASSERT_TRUE(SongStore->EndImport(false, false));
  };
  importAll(1);
  // Between the two imports: a side file in another case appears, one goes, one changes its case.
  side(cdg, "Comes later.CdG");
  QFile::remove(songs("Goes away.Cdg"));
  QFile::rename(songs("Timed.Lrc"), songs("Timed.lRC"));
  // Duplicates are let in, so the second pass adds a second set of rows under list 2. An answer
  // about side files remembered from the first pass would show here as a wrong row for one of the
  // three songs changed above.
  importAll(2);

  const QString rows = songRowsText(db(), songs());
  const QString recorded = QStringLiteral(ZV_SOURCE_DIR "/tests/library/files/mixed_folder_rows.txt");
  // The recording is written before it is read back, so a run with the variable set compares the
  // rows with themselves. Look at the changes in the text file before keeping them.
  if (qEnvironmentVariableIsSet("ZV_RECORD_IMPORT_ROWS")) test::writeFileBytes(recorded, rows.toUtf8());
  EXPECT_EQ(rows.toStdString(), QString::fromUtf8(test::readFileBytes(recorded)).toStdString());
}

class ImportIdsTest : public test::LibraryDbTest {};

// The copy takes its ID while the import is open and hands out IDs of its own. Three songs go in
// before it and 1497 after it, which makes 1500 + 1 = 1501 rows, and as many different IDs.
TEST_F(ImportIdsTest, ACopyDuringAnImportAndTheBatchesNeverShareAnId) {
  TZonvaleSong song;
  song.Title = "x";
  ASSERT_EQ(SongStore->StartImport(false), 0);
  for (int i = 0; i < 3; ++i) {
    // The names must differ from song to song, while the title may stay the same.
    song.Filename = QString("/a%1.mp3").arg(i);
    ASSERT_TRUE(SongStore->ImportSong(song));
  }
  const auto copy = DMMain->NextSongId();  // the database window copies a song meanwhile
  ASSERT_TRUE(copy);
  addRow(int(*copy), 1, "Copy");
  for (int i = 3; i < 1500; ++i) {  // past the first block of IDs
    song.Filename = QString("/a%1.mp3").arg(i);
    ASSERT_TRUE(SongStore->ImportSong(song)) << i;
  }
  ASSERT_TRUE(SongStore->EndImport(false, true));
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT ID) FROM SONGS").toInt(), 1501);
  const auto next = DMMain->NextSongId();
  ASSERT_TRUE(next);
  // After the import the next ID follows directly on the highest stored one, so IDs set aside but
  // not used leave no gap.
  EXPECT_EQ(*next, db().scalar("SELECT MAX(ID) FROM SONGS").toLongLong() + 1);
}

}  // namespace
