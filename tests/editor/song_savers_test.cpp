// The savers: timing in the model, written back, saved, read by the reader of that place and loaded into
// the model again gives the same blocks; nothing else of the song is lost; a failed save leaves it as it
// was.
#include "editor/mp3_sylt.h"
#include "editor/song_savers.h"
#include "editor/sync_text_writer.h"
#include "editor/zmt_zip_job.h"
#include "editor_fixtures.h"
#include "lyrics/chord_names.h"
#include "lyrics/id3_frames.h"
#include "lyrics/sync_text_reader.h"
#include "platform/zip/zip_archive.h"
#include "playback/files/whole_file.h"
#include "playback/players/zmt_package.h"
#include "playback/state/paths.h"
#include "playback/text/code_page.h"
#include "test_support.h"
#include "../lyrics/lyrics_fixtures.h"
#include "../playback/qstring_print.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

// A version 2.3 frame header is the id, the body size as a plain big-endian number and two flag
// bytes left at zero. The size counts the body without these 10 bytes.
QByteArray frame3(const char* id, const QByteArray& body) { return QByteArray(id) + be32(std::uint32_t(body.size())) + QByteArray(2, '\0') + body; }
// Version 2.4 differs in the size, which is synchsafe with seven bits to a byte: a body of 200
// bytes is written 00 00 01 48 here and 00 00 00 C8 by frame3.
QByteArray frame4(const char* id, const QByteArray& body) { return QByteArray(id) + synchsafe(std::uint32_t(body.size())) + QByteArray(2, '\0') + body; }

// The size in the tag header covers the frames and the 40 zero bytes of padding but not the
// 10-byte header itself. The flags byte is stored as given, so a caller passing 0x80 must hand
// over frames that are already unsynchronised.
QByteArray tagOf(int version, const QByteArray& frames, std::uint8_t flags = 0) {
  QByteArray t("ID3");
  t.append(char(version));
  t.append('\0');
  t.append(char(flags));
  const QByteArray padded = frames + QByteArray(40, '\0');
  return t + synchsafe(std::uint32_t(padded.size())) + padded;
}

// The frames an MP3 of a user carries: title, artist, picture, comment, a companion and an old SYLT.
QByteArray userFrames3() {
  // _ba literals carry their own length, zero bytes included: no count to get wrong.
  return frame3("TIT2", "\x00Titolo"_ba) + frame3("TPE1", "\x00" "Artista"_ba) +
         frame3("APIC", "\x00image/png\x00\x03\x00"_ba + "\xFF\x00\xFF\xE0pic"_ba) +
         frame3("COMM", "\x00" "eng\x00nota"_ba) +
         frame3("GEOB", "\x00" "application/octet-stream\x00zv.mp3\x00ZAIMP3\x00"_ba + fakeAudio(50)) +
         frame3("SYLT", syltBody({{100, "old"}, {200, "one"}}));
}

// In the child of a death test: files cannot grow past 4 KiB, as on a full disk.
[[noreturn]] void saveOnAFullDisk(const QString& dest) {
  // With the signal ignored, a write past the limit fails with EFBIG; by default the signal would
  // end the process before the saver could react.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
  // The saver's result becomes the exit status for the parent to check. _exit skips destructors
  // and exit handlers, so the child does not remove the temporary folder the parent still looks
  // into.
  _exit(SaveAudioText(dest));
}

// An ID3v1 tag is exactly 128 bytes at the very end of the file, here 3 + 125, so whatever the
// saver adds has to go in front of it.
const QByteArray kId3v1 = QByteArray("TAG") + QByteArray(125, 'v');

// Keeps the song, the temporary folder and the store folder inside one temporary directory. A test
// writes a song, puts blocks into the song's arrays with edit(), saves, and reads the result back
// through loaded().
class SaverTest : public EditorFixture {
protected:
  void SetUp() override {
    // The base runs first so that the globals set below are not overridden by its own preparation.
    EditorFixture::SetUp();
    SongLengthSec = 60;
    TempFolder = path("temp");
    StoreFolder = path("STORE");
    QDir().mkpath(TempFolder);
    QDir().mkpath(StoreFolder);
    CompanionActive = false;
  }
  void TearDown() override {
    // This is a global that some tests switch on and leave on, so it is cleared here for whatever
    // runs next.
    CompanionActive = false;
    EditorFixture::TearDown();
  }
  QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
  // Writes the file and also makes it the current song, because the savers take their source from
  // CurrentSong and are told just the destination.
  QString song(const std::string& name, const QByteArray& bytes) {
    const QString p = path(name);
    ReplaceFileContents(p, bytes);
    CurrentSong.filename = p;
    return p;
  }
  // The blocks into the song's arrays, as the editor does before it saves.
  void edit(const std::vector<BlockSpec>& blocks) {
    setBlocks(model, blocks);
    model.WriteBack();
  }
  // The model is emptied first, so the blocks returned come from the song's arrays as the reader
  // filled them and not from the earlier edit. FBlockCount is kept apart from the vector and has
  // to be reset with it.
  std::vector<BlockSpec> loaded() {
    model.FBlocks.clear();
    model.FBlockCount = 0;
    model.LoadData();
    return specsOf(model.FBlocks);
  }
  // Lists plain files sorted by name. The temp and STORE folders do not appear, so a leftover
  // beside the song shows up as an extra name.
  QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

  TempDir dir;
};

// Accents, curly quotes, a "|" (back as the broken bar), chords and breaks.
const std::vector<BlockSpec> kEdited = {Syl(1000, u"Ciào "_s), Chd(1000, u"Am"_s),   Syl(1500, u"“vo|la”"_s),
                                        Brk(2000),             Syl(2500, u"per"_s), Chd(2600, u"G7|B"_s),
                                        Syl(3000, u"ché"_s)};
// What the sync text gives back: "|" separates its fields, so one inside a syllable or chord is
// stored as "¦" and stays that way after loading.
const std::vector<BlockSpec> kBack = {Syl(1000, u"Ciào "_s), Chd(1000, u"Am"_s),   Syl(1500, u"“vo¦la”"_s),
                                      Brk(2000),             Syl(2500, u"per"_s), Chd(2600, u"G7¦B"_s),
                                      Syl(3000, u"ché"_s)};

// Saves the same edit into three kinds of tag, checks the bytes of the file, then loads it twice:
// once from the sync text at the end and once from the SYLT frame at the start.
TEST_F(SaverTest, Mp3RoundTripKeepsEveryOtherFrameAndTheAudio) {
  struct Case {
    const char* name;
    QByteArray tag;
    QByteArray keptFrames;  // as the rewritten tag must hold them, before the new SYLT
    int version;
  };
  // The lengths are given by hand where a literal holds binary bytes. The picture body is longer
  // than 127 bytes on purpose, as up to there a plain and a synchsafe size look the same.
  const QByteArray frames4 = frame4("TIT2", QByteArray("\x03Titolo", 7)) + frame4("APIC", QByteArray(200, '\x7F'));
  const QByteArray plain3 = userFrames3();
  // Cutting at the first "SYLT" works because that frame is the last one in userFrames3() and the
  // letters do not occur earlier. A new frame for the fixture belongs before it.
  const QByteArray kept3 = plain3.left(plain3.indexOf("SYLT"));
  // The third case stores the frames unsynchronised but expects them back in plain form, the same
  // bytes as in the first.
  const std::vector<Case> cases = {
      {"v2.3", tagOf(3, plain3), kept3, 3},
      {"v2.4", tagOf(4, frames4), frames4, 4},
      {"unsynchronised v2.3", tagOf(3, unsynchronise(plain3), 0x80), kept3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray audio = fakeAudio(3000);
    const QString mp3 = song("song.mp3", c.tag + audio + kId3v1);
    edit(kEdited);
    ASSERT_EQ(SaveAudioText(mp3), 0);
    ASSERT_EQ(SaveAudioText(mp3), 0);  // twice: still one block and one SYLT

    const QByteArray saved = ReadWholeFile(mp3);
    const TId3Tag tag = WalkId3Tag(saved);
    ASSERT_TRUE(tag.complete);
    EXPECT_EQ(tag.version, c.version);
    // The rewritten tag is no longer unsynchronised, so the 0x80 of the third case must be gone;
    // left set, it would make a reader undo a coding that is not there.
    EXPECT_EQ(tag.flags, 0);
    int sylts = 0;
    for (const TId3Frame& f : tag.frames) sylts += f.id == "SYLT";
    EXPECT_EQ(sylts, 1);
    // The old frames must open the tag byte for byte and in their old order. Comparing as hex
    // makes a mismatch readable in the test output.
    EXPECT_EQ(tag.data.left(c.keptFrames.size()).toHex(), c.keptFrames.toHex());
    EXPECT_EQ(tag.frames.back().id, "SYLT");
    // The audio has to start right where the tag says it ends. With the ID3v1 tag still last, the
    // sync text can stand just between the two.
    const QByteArray rest = saved.mid(qsizetype(tag.statedEnd));
    EXPECT_TRUE(rest.startsWith(audio));
    EXPECT_TRUE(rest.endsWith(kId3v1));
    EXPECT_EQ(saved.count("<ZV5SYNCT>"), 2);  // start tag and "/" end tag of one block
    EXPECT_EQ(saved.count("<ZV5CHORD>"), 2);

    // The arrays are cleared so that nothing of the edit is left to be mistaken for a successful
    // read. The readers get no path, so CurrentSong has to name the file.
    resetLyricModel();
    CurrentSong.filename = mp3;
    ASSERT_TRUE(ReadSyncTextLyrics(false));
    ASSERT_TRUE(ReadSyncTextChords(false));
    EXPECT_EQ(loaded(), kBack);

    resetLyricModel();
    CurrentSong.filename = mp3;
    ASSERT_TRUE(ReadSyltLyrics());
    // From SYLT a break comes back with the syllable it precedes, a "|" as itself (the frame has no
    // fields), and the signature stands on a line of its own past the song's end.
    const std::vector<BlockSpec> fromSylt = {Syl(1000, u"Ciào "_s), Syl(1500, u"“vo|la”"_s), Brk(2500),
                                             Syl(2500, u"per"_s),   Syl(3000, u"ché"_s),        Brk(99999999),
                                             Syl(99999999, u"Syncro by Zonvale  "_s)};
    // The frame carries syllables without chords, so both chords of the edit are absent. The
    // signature's time 99999999 is the 05 F5 E0 FF that BuildSyltTag writes in its tail.
    EXPECT_EQ(loaded(), fromSylt);
  }
}

TEST_F(SaverTest, Mp3TagEdgeCases) {
  const QByteArray audio = fakeAudio(500);
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
  // The whole frame is 12 bytes, 10 of header and 2 of body.
  const QByteArray title = frame3("TIT2", QByteArray("\x00T", 2));
  struct Case {
    const char* name;
    QByteArray before;
    std::vector<BlockSpec> blocks;
    bool companion;
    QByteArray expectedStart;  // the saved file begins with these bytes ("" = the audio itself)
  };
  // A single syllable is too little for a SYLT frame, so a save with it removes an old frame
  // without writing a new one.
  const std::vector<BlockSpec> one = {Syl(10, u"la"_s)};
  // The size field says 0x10, matching the 16 filler bytes, so the tag is well formed and just its
  // version is unusual.
  const QByteArray v22 = QByteArray("ID3\x02\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, 'x');
  // A rewritten tag gets 256 bytes of padding in place of the fixture's 40: the first case expects
  // 12 + 256 = 268, written 00 00 02 0C. The case without a tag compares six bytes, since the size
  // after them depends on the entries.
  const std::vector<Case> cases = {
      {"one syllable keeps the other frames, loses the SYLT", tagOf(3, title + frame3("SYLT", syltBody({{1, "x"}}))), one,
       false, QByteArray("ID3\x03\x00\x00", 6) + SynchsafeBytes(std::uint32_t(title.size() + 256)) + title},
      {"one syllable, tag of SYLT only: the tag goes", tagOf(3, frame3("SYLT", syltBody({{1, "x"}}))), one, false, audio},
      {"no tag: the new one at 0", {}, kEdited, false, BuildSyltTag({}, true).left(10 - 4)},
      {"companion playing: tag untouched", tagOf(3, title), kEdited, true, tagOf(3, title) + audio},
      {"version 2.2 and one syllable: no frame due, the tag kept", v22, one, false, v22 + audio},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString mp3 = song("edge.mp3", c.before + audio);
    edit(c.blocks);
    CompanionActive = c.companion;
    ASSERT_EQ(SaveAudioText(mp3), 0);
    const QByteArray saved = ReadWholeFile(mp3);
    EXPECT_TRUE(saved.startsWith(c.expectedStart)) << saved.left(40).toHex().constData();
    // The sync text is written in each case, whether the tag was rewritten, dropped or left as it
    // was.
    EXPECT_TRUE(saved.contains("<ZV5SYNCT>"));
  }
}

// When the tag has to change but cannot be rewritten, the save gives -1 and writes nothing, not
// even the sync text. The version 2.2 tag that passes above with one syllable fails here because
// kEdited needs a frame.
TEST_F(SaverTest, Mp3TagsThatCannotTakeTheSyltFrameFailTheSaveAndLeaveTheSong) {
  const QByteArray audio = fakeAudio(500);
  const QByteArray title = frame3("TIT2", QByteArray("\x00T", 2));
  const std::vector<BlockSpec> one = {Syl(10, u"la"_s)};
  struct Case {
    const char* name;
    QByteArray tag;
    std::vector<BlockSpec> blocks;
  };
  // The second tag states 7F 7F, that is 127 * 128 + 127 = 16383 bytes, more than the file holds.
  // In the third, the byte 01 is neither padding nor the start of a frame id.
  const std::vector<Case> cases = {
      {"version 2.2", QByteArray("ID3\x02\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, 'x'), kEdited},
      {"tag size past the end", QByteArray("ID3\x03\x00\x00\x00\x00\x7F\x7F", 10) + title, kEdited},
      {"bytes after the frames", tagOf(3, title + QByteArray("\x01junk", 5)), kEdited},
      // No new frame is due, but the old one would stay and be read back.
      {"old SYLT in a tag that cannot be walked",
       tagOf(3, title + frame3("SYLT", syltBody({{1, "x"}, {2, "y"}})) + QByteArray("\x01junk", 5)), one},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray before = c.tag + audio;
    const QString mp3 = song("kept.mp3", before);
    edit(c.blocks);
    EXPECT_EQ(SaveAudioText(mp3), -1);
    EXPECT_EQ(ReadWholeFile(mp3), before);
  }
}

TEST_F(SaverTest, WavRoundTripAndSideFile) {
  const QString wav = song("song.wav", QByteArray("RIFF") + QByteArray(4000, '\x01'));
  edit(kEdited);
  ASSERT_EQ(SaveAudioText(wav), 0);
  resetLyricModel();
  CurrentSong.filename = wav;
  ASSERT_TRUE(ReadSyncTextLyrics(true));
  ASSERT_TRUE(ReadSyncTextChords(true));
  EXPECT_EQ(loaded(), kBack);

  // A sparse song above the limit: the side file, the song untouched.
  const QString big = path("big.wav");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    // One byte over the limit, the smallest song that goes to the side file.
    ASSERT_TRUE(f.resize(100'000'001));
  }
  CurrentSong.filename = big;
  const QDateTime before = QFileInfo(big).lastModified();
  edit(kEdited);
  ASSERT_EQ(SaveAudioText(big), 0);
  EXPECT_EQ(QFileInfo(big).size(), 100'000'001);
  EXPECT_EQ(QFileInfo(big).lastModified(), before);
  // The side file keeps the song's full name, extension included, and adds .ztx, so big.wav and a
  // big.mp3 would not share one.
  const QString side = QDir(StoreFolder).filePath(u"big.wav.ztx"_s);
  ASSERT_EQ(WavSideFilePath(big), side);
  EXPECT_TRUE(ReadWholeFile(side).startsWith("\xEF\xBB\xBF<ZV5SYNCT>"));
  resetLyricModel();
  CurrentSong.filename = big;
  // The same call as for the small song: the reader finds the side file by itself from the current
  // song.
  ASSERT_TRUE(ReadSyncTextLyrics(true));
  ASSERT_TRUE(ReadSyncTextChords(true));
  EXPECT_EQ(loaded(), kBack);

  // The limit itself still belongs to the song file; the side file starts one byte above it.
  EXPECT_FALSE(UsesWavSideFile(100'000'000));
  EXPECT_TRUE(UsesWavSideFile(100'000'001));
}

// Without an edit there are no syllables or chords, so the save comes down to removing the three
// old blocks between the audio and the ID3v1 tag, which must move up against the audio.
TEST_F(SaverTest, NothingToSaveRemovesOldBlocks) {
  const QByteArray audio = fakeAudio(300);
  const QString mp3 = song("old.mp3", audio + "<ZV5SYNCT>5|la|0||/<ZV5SYNCT>" + "LYRICSBEGINxxxxLYRICS200" +
                                          "CHORDSBEGINxxxCHORDS200" + kId3v1);
  CompanionActive = true;
  ASSERT_EQ(SaveAudioText(mp3), 0);
  EXPECT_EQ(ReadWholeFile(mp3), audio + kId3v1);
}

// The codes tell the failures apart: -4 for a kind of song the audio saver does not take, -3 for a
// MIDI file that cannot be parsed or has no tracks, and a positive errno value when a file cannot
// be opened or created.
TEST_F(SaverTest, BadSongsTouchNothing) {
  const QString ogg = song("song.ogg", "OggS....");
  edit(kEdited);
  EXPECT_EQ(SaveAudioText(ogg), -4);
  EXPECT_EQ(ReadWholeFile(ogg), "OggS....");

  const QString notMidi = song("bad.mid", "not a midi file at all");
  EXPECT_EQ(SaveMidiText(notMidi), -3);
  EXPECT_EQ(ReadWholeFile(notMidi), "not a midi file at all");
  // A valid header chunk alone: length 6, format 1, zero tracks, 480 ticks to the quarter. It
  // parses, so it reaches the check for tracks that the text file above does not.
  const QByteArray noTracks = QByteArray::fromHex("4D546864000000060001000001E0");
  const QString empty = song("empty.mid", noTracks);
  EXPECT_EQ(SaveMidiText(empty), -3);
  EXPECT_EQ(ReadWholeFile(empty), noTracks);

  CurrentSong.filename = path("vanished.mp3");
  EXPECT_EQ(SaveAudioText(path("out.mp3")), ENOENT);
  CurrentSong.filename = path("vanished.mid");
  EXPECT_EQ(SaveMidiText(path("out.mid")), ENOENT);
  song("here.mp3", fakeAudio(100));
  EXPECT_EQ(SaveAudioText(path("no/such/folder/out.mp3")), ENOENT);
  // Neither out.mp3 nor out.mid may appear, and no half-written file may stay behind after the
  // failures.
  EXPECT_EQ(filesIn(QString::fromStdString(dir.path().string())), (QStringList{u"bad.mid"_s, u"empty.mid"_s, u"here.mp3"_s, u"song.ogg"_s}));
}

TEST_F(SaverTest, FullDiskLeavesTheOldFile) {
  const QByteArray old = tagOf(3, userFrames3()) + fakeAudio(20000);
  const QString mp3 = song("full.mp3", old);
  edit(kEdited);
  // The limit is set in the child process, so the parent can still write. The song is well over
  // 4096 bytes, so the save must hit it, and the exit status has to be the errno value.
  EXPECT_EXIT(saveOnAFullDisk(mp3), ::testing::ExitedWithCode(EFBIG), "");
  EXPECT_EQ(ReadWholeFile(mp3), old);
  // A partial copy left beside the song would show up here as a second name.
  EXPECT_EQ(filesIn(QString::fromStdString(dir.path().string())), QStringList{u"full.mp3"_s});
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

class PackageSaver : public SaverTest {
protected:
  QString package(const std::string& name, bool withHeader = true) {
    return makeZmtPackage(QString::fromStdString(dir.path().string()), QString::fromStdString(name), withHeader);
  }
  // The package is saved in the background and reports through a callback, which needs the event
  // loop to run. 99 stands for no answer yet, and after 20 seconds it is returned as it is, so the
  // caller's comparison fails and the test does not hang.
  int saveAndWait(const QString& dest) {
    int code = 99;
    SaveZmtText(dest, [&](int c) { code = c; });
    QElapsedTimer t;
    t.start();
    while (code == 99 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return code;
  }
};

TEST_F(PackageSaver, RoundTripThroughTheUnpackedPackage) {
  const QString zmt = package("song.zmt");
  Tzmt header;
  ASSERT_TRUE(readZmt(zmt, header));  // as song start leaves it
  edit(kEdited);
  ASSERT_EQ(saveAndWait(zmt), 0);
  EXPECT_FALSE(ZmtZipRunning());

  QList<zip::Entry> entries;
  QString error;
  ASSERT_TRUE(zip::listEntries(zmt, entries, error));
  QStringList names;
  for (const zip::Entry& e : entries) {
    names << e.name;
    EXPECT_TRUE(e.stored && e.encrypted) << e.name.toStdString();
  }
  // Sorted so that the order inside the archive does not matter. The expected list must then be in
  // sorted order too.
  names.sort();
  EXPECT_EQ(names, (QStringList{u"Drums.mp3"_s, u"Voice.wav"_s, kZmtHeaderName, kZmtSyncTextName}));

  resetLyricModel();
  // With the working folder gone, the next readZmt has to unpack the saved package; otherwise the
  // files left from the save could hide a bad archive.
  QDir(ZmtFolder()).removeRecursively();
  ASSERT_TRUE(readZmt(zmt, header));
  // -1 means the package has that part and 0 that it has not: index 0 is the lyrics, index 1 the
  // chords, as the chords-only save in the next test shows.
  EXPECT_EQ(header.haveTags(0), -1);
  EXPECT_EQ(header.haveTags(1), -1);
  EXPECT_EQ(header.title(), u"Canzone"_s);
  CurrentSong.filename = zmt;
  CurrentSong.tipo = mftZMT;
  ASSERT_TRUE(ReadSyncTextLyrics(false));
  ASSERT_TRUE(ReadSyncTextChords(false));
  EXPECT_EQ(loaded(), kBack);
  EXPECT_TRUE(ReadWholeFile(QDir(ZmtFolder()).filePath(kZmtSyncTextName)).startsWith("\xEF\xBB\xBF<ZV5SYNCT>"));
}

// The working folder is shared between packages, so the saver must notice that its contents belong
// to another one and unpack the song again before packing.
TEST_F(PackageSaver, WorkingFolderOfAnotherPackageIsUnpackedAgain) {
  const QString zmt = package("song.zmt");
  Tzmt other;
  other.setMaintrack(u"Other.wav"_s);
  WriteZmtHeader(other);  // the package creator took the folder over
  ReplaceFileContents(QDir(ZmtFolder()).filePath(u"Other.wav"_s), "RIFFother");
  edit({Chd(100, u"C"_s)});  // chords without lyrics
  ASSERT_EQ(saveAndWait(zmt), 0);
  Tzmt header;
  ASSERT_TRUE(readZmt(zmt, header));
  // Had the folder been packed as found, the main track would be Other.wav.
  EXPECT_EQ(header.maintrack(), u"Voice.wav"_s);
  EXPECT_EQ(header.haveTags(0), 0);
  EXPECT_EQ(header.haveTags(1), -1);
}

// A package without a header cannot take the tags, so it ends with -1 and the same bytes, while a
// missing package gives ENOENT through the same callback.
TEST_F(PackageSaver, PackageWithoutHeaderIsLeftAlone) {
  const QString zmt = package("bare.zmt", false);
  const QByteArray before = ReadWholeFile(zmt);
  edit(kEdited);
  EXPECT_EQ(saveAndWait(zmt), -1);
  EXPECT_EQ(ReadWholeFile(zmt), before);
  CurrentSong.filename = path("gone.zmt");
  EXPECT_EQ(saveAndWait(path("gone.zmt")), ENOENT);
}

}  // namespace
}  // namespace zv
