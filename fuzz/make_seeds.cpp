// Writes the seed files of the fuzz targets, each kind into its own folder: MIDI files from the tests'
// writer, and the lists, settings, events, options and package files from the program's own writers.
// Usage: fuzz_seeds <folder>. Built and run by scripts/fuzz.sh.
#include "library/files/song_events.h"
#include "library/files/song_settings_file.h"
#include "library/lists/f10_lists.h"
#include "platform/zip/zip_archive.h"
#include "playback/players/back_songs_list.h"
#include "playback/players/zmt_package.h"
#include "playback/state/options.h"
#include "../tests/lyrics/syncro_fixtures.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <string>

using zv::test::SmfTrack;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The damaged seeds start as copies of format0 or format1, so each one differs from a well-formed
// file in a single known way.
void writeMidiSeeds(const std::string& dir) {
  auto put = [&](const std::string& name, const Bytes& b) { zv::test::writeBytes(dir + "/" + name + ".mid", b); };
  SmfTrack notes, meta, sysex, words;
  for (int i = 0; i < 8; ++i) notes.note(std::uint32_t(i) * 240, 200, i % 3, 60 + i);
  notes.raw(2000, {0x90, 0x3C, 0x40}).raw(2010, {0x3E, 0x40});  // running status
  // 500000 microseconds per quarter note is 120 beats a minute. The raw event is a key signature:
  // 0xFD is -3 as a signed byte, three flats, and the 0x00 after it means major.
  meta.tempo(0, 500000).timeSignature(0, 4, 2).raw(0, {0xFF, 0x59, 0x02, 0xFD, 0x00});
  // Two tempos share tick 480, which leaves a tempo section of zero length between them.
  meta.tempo(480, 250000).tempo(480, 300000).meta(480, 0x06, "verse").meta(500, 0x05, "la").meta(520, 0x01, "text");
  sysex.sysex(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}).sysex(0, {0x01, 0x02});
  // The message {0x01, 0x02} above has no closing F7. This F7 event continues it: length 2, then
  // the byte 04 and the end byte F7. Controllers 101 and 100 then select registered parameter 0,
  // the pitch-bend range, and controller 6 sets it to 12 semitones.
  sysex.raw(0, {0xF7, 0x02, 0x04, 0xF7}).control(0, 0, 101, 0).control(0, 0, 100, 0).control(0, 0, 6, 12);
  sysex.pitchBend(5, 0, 0x2800).program(5, 1, 5).raw(5, {0xD1, 0x40}).raw(6, {0xA1, 60, 30});
  // The test for 4 comes first, so i = 0, 4 and 8 give "/la ", i = 5 and 10 give "%Am", and the
  // rest give "la\r".
  for (std::uint32_t i = 0; i < 12; ++i) words.meta(i * 240, 0x05, i % 4 == 0 ? "/la " : i % 5 == 0 ? "%Am" : "la\r");

  const Bytes format0 = zv::test::smfFile(0, 480, {notes});
  const Bytes format1 = zv::test::smfFile(1, 480, {meta, notes, sysex});
  put("format0", format0);
  put("format1", format1);
  put("karaoke", zv::test::smfFile(1, 480, {meta, words}));
  // Both RIFF sizes (bytes 4 to 7 and 16 to 19) stay zero, so the container states no usable
  // length for the MIDI file appended after these 20 bytes.
  Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0};
  riff.insert(riff.end(), format0.begin(), format0.end());
  put("riff", riff);
  Bytes smpte = format0;
  // Bytes 12 and 13 of the header are the time division. 0xE7 is -25, meaning 25 frames a second,
  // and 0x28 is 40 ticks a frame, so a tick lasts one millisecond.
  smpte[12] = 0xE7, smpte[13] = 0x28;
  put("smpte", smpte);
  Bytes wrong = format1;
  // The header takes 14 bytes and the track's tag 4, so its big-endian length is in bytes 18 to 21
  // and this is the lowest byte.
  wrong[21] = 0x03;  // the first track's length is far too short
  put("wronglength", wrong);
  // Drops the end of the last track while its chunk header still states the full length.
  put("cut", Bytes(format1.begin(), format1.end() - 20));
  SmfTrack tempos;
  // A tempo change on each tick from 1 to 59, rising from 1000 to 59000 microseconds per quarter
  // note.
  for (std::uint32_t i = 1; i < 60; ++i) tempos.tempo(i, i * 1000);
  put("tempos", zv::test::smfFile(0, 96, {tempos}));

  // Karaoke lines in system-exclusive messages: two lines, their syllable ends, a chord.
  SmfTrack syncro;
  syncro.sysex(0, zv::test::syncroLine("Hello world")).sysex(0, zv::test::syncroLine("Second line"));
  syncro.sysex(0, zv::test::syncroChordName("Am")).sysex(10, zv::test::syncroChordTime());
  for (std::uint32_t i = 1; i <= 4; ++i) zv::test::syllableEnd(syncro, i * 120, int(i * 3));
  syncro.sysex(600, zv::test::syncroLineEnd());
  zv::test::syllableEnd(syncro, 700, 127);
  put("syncro", zv::test::smfFile(0, 480, {syncro}));
}

QString in(const std::string& dir, const char* name) { return QString::fromStdString(dir + "/" + name); }

// Most writers here save the program's global state, so each block sets that state just before its
// save, and a later block must not rely on what an earlier one left. The folders are made first
// because opening a file for writing does not create them.
void writeFileSeeds(const std::string& dir) {
  using namespace zv;
  const std::string f10 = dir + "/f10_list", back = dir + "/backsong_list", zvs = dir + "/song_settings";
  const std::string zgev = dir + "/song_events", text = dir + "/text_decoding", zmt = dir + "/zmt_header";
  const std::string options = dir + "/options_file";
  for (const std::string& d : {f10, back, zvs, zgev, text, zmt, options}) QDir().mkpath(QString::fromStdString(d));

  SET_DEFAULT_OPTIONS();
  QFile o(in(options, "defaults.ini"));
  if (o.open(QIODevice::WriteOnly)) o.write(OptionsFileText());
  o.close();

  F10List = {{QStringLiteral("/songs/Ünë.mid"), 12}, {QStringLiteral("/songs/two.mp3"), 0}};
  SaveF10List(in(f10, "two.f10"));
  F10List.clear();
  SaveF10List(in(f10, "empty.f10"));

  WriteBackSongList(in(back, "two.ini"), {BackSongEntry(QStringLiteral("/music/a.mp3")),
                                          BackSongEntry(QStringLiteral("/music/b è.wav"))});
  WriteBackSongList(in(back, "empty.ini"), {});

  SongSettings = {};
  SetSettingsText(SongSettings.compat.exfileName, QStringLiteral("/sheets/song.pdf"));
  SetSettingsText(SongSettings.valuestr1, QStringLiteral("text"));
  SaveSongSettingsFile(in(zvs, "full.zvs"));
  SaveSongSettingsCompatFile(in(zvs, "compat.zvs"));
  // Every channel locked, and an extra file kept beside the songs' folders.
  SetSettingsText(SongSettings.compat.exfileName, QStringLiteral("%linked_file%\\song.pdf"));
  SongSettings.compat.tempo = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    // Patch and pan run from 0 to 120 in steps of 8, which fits a byte. The bank value alternates
    // between the channel's own index on even channels and 255 on odd ones.
    SongSettings.compat.trpatch[i] = std::uint8_t(i * 8), SongSettings.compat.trmsb[i] = std::uint8_t(i % 2 ? 255 : i);
    SongSettings.trpan[i] = std::uint8_t(i * 8), SongSettings.trrev[i] = 40, SongSettings.trcho[i] = 255;
  }
  SaveSongSettingsFile(in(zvs, "locked.zvs"));

  ClearEvents();
  AddEvent(0, 1000, 2, 0, 0, 0, {});
  AddEvent(1, 500, 0, 0, 0, 0, QStringLiteral("/sheets/song.pdf"));
  AddEvent(2, 2000, 3, 0, 0, 0, {});
  AddEvent(4, 0, 80, 0, 0, 0, {});
  SaveEvents(in(zgev, "four.zgev"));

  // The UTF-16 texts pass their size of 6 because the zero bytes inside them would otherwise end
  // the string early. "cut" stops after two of the three bytes of a euro sign.
  const std::pair<const char*, QByteArray> texts[] = {
      {"utf8", QByteArray("Caf\xc3\xa9 \xe2\x82\xac\nline")}, {"cp1252", QByteArray("Caf\xe9 \x80\r\nline")},
      {"bom8", QByteArray("\xef\xbb\xbfok")}, {"bom16le", QByteArray("\xff\xfeo\0k\0", 6)},
      {"bom16be", QByteArray("\xfe\xff\0o\0k", 6)}, {"cut", QByteArray("ab\xe2\x82")}};
  for (const auto& [name, bytes] : texts) {
    QFile f(in(text, name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  }

  // A package: its header with a main track and two markers, zipped with the packages' password.
  Tzmt header;
  header.setTitle(QStringLiteral("Title"));
  header.setMaintrack(QStringLiteral("main.mp3"));
  header.setLocName(0, QStringLiteral("Verse"));
  header.setLocPos(0, 1500);
  header.setLocName(1, QStringLiteral("Chorus"));
  header.setLocPos(1, 30000);
  header.setHaveTags(0, -1);
  // The archive writer takes file paths, so the header goes to disk first. It stays in the folder
  // as a seed of its own, a bare header record.
  const QString headerFile = in(zmt, "_zmtheader.h");
  QFile h(headerFile);
  if (h.open(QIODevice::WriteOnly)) h.write(reinterpret_cast<const char*>(header.bytes.data()), Tzmt::kSize);
  // Closing flushes the buffered bytes, so the archive below reads the whole header.
  h.close();
  QString error;
  zip::writeArchive(in(zmt, "package.zmt"), ZmtPackagePassword, {headerFile}, false, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  // writeMidiSeeds expects its folder to exist, while writeFileSeeds makes its own.
  QDir().mkpath(QString::fromStdString(dir + "/midi"));
  writeMidiSeeds(dir + "/midi");
  writeFileSeeds(dir);
  return 0;
}
