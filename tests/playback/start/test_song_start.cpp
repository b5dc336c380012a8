// Song start: every playable kind starts and sounds, settings are kept or taken, and the failures
// end the start with their message.
#include "../log_capture.h"
#include "../player_fixture.h"
#include "platform/zip/zip_archive.h"
#include "playback/players/zmt_package.h"
#include "playback/start/song_start.h"
#include "playback/state/paths.h"
#include "playback/transport/transport.h"

#include <QFile>

namespace zv {
namespace {

using test::PlayerTest;
using test::SmfTrack;

// Starts songs through PlaySongAt and START_SONG on the shared player fixture, then checks the
// stream, the rendered sound, the global song state and the messages. Message boxes are queued, so
// a test that expects one runs the event loop before it looks at messages; the notice for a
// missing file is read from shell.warnings without that. Successive starts alternate between two
// player slots, which is why some tests keep a stream handle from before the next start.
TEST_F(PlayerTest, MidiMp3AndWavStartAndSound) {
  std::vector<std::string> songs{simpleMidi(), wavSong("song.wav", 2.0)};
  // The mp3 is encoded from the wav just made; where lame is not installed, the loop covers the
  // MIDI and wav songs alone.
  if (test::haveTool("lame") && test::runTool("lame --quiet '" + songs[1] + "' '" + dir.file("song.mp3") + "'"))
    songs.push_back(dir.file("song.mp3"));
  for (const auto& song : songs) {
    PlaySongAt(0, QString::fromStdString(song));
    ASSERT_NE(CurrentStream(), 0u) << song;
    EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying) << song;
    EXPECT_GT(peak(render(22050)), 0.01f) << song;
    EXPECT_EQ(shell.playImage, 1);
    EXPECT_GT(SongLengthSec, 0) << song;
    // The title is the part after the last slash up to the first dot, so ".../song.wav" gives
    // "song".
    EXPECT_EQ(shell.title, QString::fromStdString(song).section('/', -1).section('.', 0, 0));
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

TEST_F(PlayerTest, TheSlotFlipsOnEveryStart) {
  const QString song = QString::fromStdString(wavSong("song.wav", 1.0));
  std::vector<int> used;
  for (int i = 0; i < 3; ++i) {
    PlaySongAt(0, song);
    used.push_back(CurrentPlayerSlot);
  }
  // The slot is switched before it is recorded, so beginning from slot 0 the three starts land in
  // 1, 0 and 1.
  EXPECT_EQ(used, (std::vector<int>{1, 0, 1}));
  EXPECT_NE(PlayerStreams[0], 0u);  // the song before lives on in the other slot
  EXPECT_NE(PlayerStreams[1], 0u);
}

TEST_F(PlayerTest, KeepSettingsKeepsKeyStartPointAndMixerAndPlaysDespiteNoAutostart) {
  const QString song = QString::fromStdString(simpleMidi());
  PlaySongAt(0, song);
  // Changed after the first start, because a fresh start resets such values, as the end of this
  // test shows for KeyShift.
  KeyShift = 3;
  StartPositionMs = 1000;
  ChannelVolume[3] = 40;
  NO_AUTOSTART = true;
  // The third argument keeps the settings. It also overrules NO_AUTOSTART, so the song plays at
  // once, from the kept start point.
  START_SONG(0, song, true, false, false);
  EXPECT_EQ(KeyShift, 3);
  EXPECT_EQ(StartPositionMs, 1000);
  EXPECT_EQ(ChannelVolume[3], 40);
  EXPECT_FALSE(StartPaused);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
  // The kept 1000 ms start point is 1.0 s in the stream; the tolerance allows 50 ms.
  EXPECT_NEAR(audio::channelBytes2Seconds(CurrentStream(), audio::channelGetPosition(CurrentStream())), 1.0, 0.05);

  // A fresh start with NO_AUTOSTART loads the song but does not play it.
  START_SONG(0, song, false, false, false);
  EXPECT_TRUE(StartPaused);
  EXPECT_EQ(KeyShift, 0);
  EXPECT_NE(audio::channelIsActive(CurrentStream()), audio::kPlaying);
}

TEST_F(PlayerTest, ToneOverrideReplacesTheKeyUnless255) {
  const QString song = QString::fromStdString(wavSong("song.wav", 1.0));
  // START_SONG gets an empty path below, so the file comes from CurrentSong, which must be filled
  // first.
  CurrentSong.filename = song;
  // 255 means no override and is also what ClearCurrentSong leaves here. Another value, negative
  // ones included, replaces KeyShift even though the settings are kept.
  CurrentSong.OvTone = 255;
  KeyShift = 0;
  START_SONG(1, QString(), true, false, false);
  EXPECT_EQ(KeyShift, 0);
  float pitch = 99;
  audio::channelGetAttribute(CurrentStream(), audio::Attrib::TempoPitch, pitch);
  EXPECT_FLOAT_EQ(pitch, 0.0f);
  CurrentSong.OvTone = -2;
  START_SONG(1, QString(), true, false, false);
  EXPECT_EQ(KeyShift, -2);
  audio::channelGetAttribute(CurrentStream(), audio::Attrib::TempoPitch, pitch);
  // The key reaches the stream unscaled: a KeyShift of -2 is a TempoPitch of -2.0.
  EXPECT_FLOAT_EQ(pitch, -2.0f);
}

TEST_F(PlayerTest, ZipWithoutMp3GivesTheZipMessageAndPlaysNothing) {
  LocalPath = QString::fromStdString(dir.path().string());
  const std::string zipPath = dir.file("song.zip");
  // The archive will hold this graphics file and no mp3, which is the case the start has to
  // refuse.
  test::writeBytes(dir.file("song.cdg"), std::vector<std::uint8_t>(2400, 0));
  QString error;
  ASSERT_TRUE(zip::writeArchive(QString::fromStdString(zipPath), QString(), {QString::fromStdString(dir.file("song.cdg"))},
                                false, error))
      << error.toStdString();
  PlaySongAt(0, QString::fromStdString(zipPath));
  QCoreApplication::processEvents();  // the message box is queued to the GUI thread
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "File Error!! ZIP Files are allowed only for Mp3 or Mp3+CDG files");
  // Both the handle and the rendered sound are checked, so a stream left sounding outside the
  // current slot would be noticed too.
  EXPECT_EQ(CurrentStream(), 0u);
  EXPECT_EQ(peak(render(4410)), 0.0f);
}

TEST_F(PlayerTest, MidiWithoutTimeSignatureIsNDFourFourAndBeatsArePpqn) {
  SmfTrack t;
  t.note(0, 400, 0, 60);
  const QString song = QString::fromStdString(midiSong("nots.mid", {t}, 96));
  PlaySongAt(0, song);
  EXPECT_EQ(TimeSignatureText.get(), "N/D");
  EXPECT_EQ(BeatsPerBar, 4);
  EXPECT_EQ(BeatUnit, 4);
  EXPECT_EQ(TicksPerBeat, 96);

  SmfTrack s;
  // The last argument is the power of two of the lower number, as MIDI files store it: 3 stands
  // for 8.
  s.timeSignature(0, 6, 3).note(0, 400, 0, 60);  // 6/8
  PlaySongAt(0, QString::fromStdString(midiSong("six.mid", {s}, 96)));
  EXPECT_EQ(TimeSignatureText.get(), "6/8");
  EXPECT_EQ(BeatsPerBar, 6);
  // A beat is the lower number's note, so its ticks are 96 * 4 / 8 = 48; with 4 below, as in the
  // first song, they stay 96.
  EXPECT_EQ(TicksPerBeat, 48);
}

TEST_F(PlayerTest, MelodyOffMutesTheMelodyChannel) {
  TR4_OFF = true;
  // TR4_NUMT indexes ChannelVolume directly: 3 silences entry 3, while entry 0 keeps the normal
  // 100.
  TR4_NUMT = 3;
  PlaySongAt(0, QString::fromStdString(simpleMidi()));
  EXPECT_EQ(ChannelVolume[3], 0);
  EXPECT_EQ(ChannelVolume[0], 100);
}

TEST_F(PlayerTest, MissingFileGivesTheToastAndStopsNothing) {
  PlaySongAt(0, QString::fromStdString(wavSong("song.wav", 2.0)));
  // Taken before the failing start, so the last check looks at the song that was playing,
  // whichever slot is current by then.
  const audio::Handle playing = CurrentStream();
  const QString missing = QString::fromStdString(dir.file("gone.mp3"));
  PlaySongAt(0, missing);
  ASSERT_EQ(shell.warnings.size(), 1);
  EXPECT_EQ(shell.warnings[0], "FILE NOT FOUND! \r\n" + missing);
  EXPECT_EQ(audio::channelIsActive(playing), audio::kPlaying);
}

TEST_F(PlayerTest, FileOfNoKnownFormatEndsTheStartWithTheStreamMessage) {
  const std::string odd = dir.file("notes.xyz");
  test::writeBytes(odd, {1, 2, 3});
  PlaySongAt(0, QString::fromStdString(odd));
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Stream was not created Errorcode= "));
  // The second case has a known extension but no mp3 data. Both ways of failing must end in the
  // same kind of message, and messages is not cleared between them, hence the count of 2.
  const std::string broken = dir.file("broken.mp3");
  test::writeBytes(broken, std::vector<std::uint8_t>(3000, 'x'));
  PlaySongAt(0, QString::fromStdString(broken));
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith("Stream was not created Errorcode= "));
}

TEST_F(PlayerTest, ARejectedSongTellsTheReadersCodeAndLogsItsReasonWithThePath) {
  test::LogCapture log;
  const std::string text = dir.file("notes.mid");
  // The text does contain the MIDI tag MThd, but not at the start, so a reader that searched ahead
  // for the tag would be misled.
  const std::string body = "These are notes about a song, not a song. MThd comes only here.";
  test::writeBytes(text, std::vector<std::uint8_t>(body.begin(), body.end()));
  const std::string noise = dir.file("noise.mp3");
  test::writeBytes(noise, std::vector<std::uint8_t>(3000, 'x'));
  for (const std::string& song : {text, noise}) {
    // Cleared for each song so that the count of 1 applies to that song alone; the log, in
    // contrast, gathers both.
    messages.clear();
    PlaySongAt(0, QString::fromStdString(song));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1) << song;
    EXPECT_EQ(messages[0], "Stream was not created Errorcode= " + QString::number(audio::kErrFileForm)) << song;
    // Filtering by path first picks this song's lines out of the shared log, and exactly one of
    // them may carry the code.
    EXPECT_TRUE(log.lines().filter(QString::fromStdString(song)).filter("Errorcode= 41").size() == 1)
        << log.lines().join("\n").toStdString();
  }
  // The MIDI reader's own reason, with the file, and the box's text are in the log.
  EXPECT_FALSE(log.lines().filter("MIDI file " + QString::fromStdString(text) + ": ").isEmpty());
  EXPECT_FALSE(log.lines().filter("ShowInfoMessage log: Stream was not created").isEmpty());
}

TEST_F(PlayerTest, MidiReaderWarningsReachTheLogWithTheFile) {
  test::LogCapture log;
  SmfTrack t;
  t.tempo(0, 500000).note(0, 400, 0, 60).note(480, 400, 0, 62);
  const std::string song = midiSong("short.mid", {t});
  std::vector<std::uint8_t> bytes = test::readBytes(song);
  // The length in the track's header is not adjusted, so it now promises more bytes than the file
  // has. The reader must warn and still give a stream.
  bytes.resize(bytes.size() - 6);  // the track ends in the middle of its last events
  test::writeBytes(song, bytes);
  PlaySongAt(0, QString::fromStdString(song));
  EXPECT_NE(CurrentStream(), 0u) << "what is there still plays";
  EXPECT_FALSE(log.lines().filter("MIDI file " + QString::fromStdString(song) + ": ").isEmpty())
      << log.lines().join("\n").toStdString();
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST_F(PlayerTest, APackagesTracksGoWhenAnotherSongStarts) {
  const QString oldTemp = TempFolder;
  TempFolder = QString::fromStdString(dir.file("temp"));
  Tzmt h;
  // With voice.wav named as the main track, drums.wav is left to fill TrackStreams[0].
  h.setMaintrack("voice.wav");
  const std::string header = dir.file("_zmtheader.h");
  {
    QFile f(QString::fromStdString(header));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header goes into the archive as its raw kSize bytes, under the file name _zmtheader.h.
    f.write(reinterpret_cast<const char*>(h.bytes.data()), Tzmt::kSize);
  }
  QString error;
  const QString zmt = QString::fromStdString(dir.file("song.zmt"));
  ASSERT_TRUE(zip::writeArchive(zmt, ZmtPackagePassword,
                                {QString::fromStdString(wavSong("voice.wav", 1.0)),
                                 QString::fromStdString(wavSong("drums.wav", 1.0, 220.0)), QString::fromStdString(header)},
                                true, error))
      << error.toStdString();
  PlaySongAt(0, zmt);
  // Copied because the next start sets the TrackStreams entries to 0, and the old handle is needed
  // to ask what became of the track.
  const audio::Handle track = TrackStreams[0];
  ASSERT_NE(track, 0u);
  PlaySongAt(0, QString::fromStdString(simpleMidi()));
  for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(TrackStreams[k], 0u) << k;
  EXPECT_EQ(audio::channelIsActive(track), audio::kStopped);
  // The error code belongs to the call just before, so nothing may come between the two checks. A
  // stopped stream would still have a valid handle; a freed one gives kErrHandle.
  EXPECT_EQ(audio::errorCode(), audio::kErrHandle);  // freed, not only stopped
  TempFolder = oldTemp;
}

}  // namespace
}  // namespace zv
