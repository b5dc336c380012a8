// The database song kind of a file name.
#include "playback/start/song_format.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using F = TZonvaleSongFormatMime;

// Checks how a file name, and in one case a file beside it, decides the song kind. The table mixes
// upper and lower case extensions and adds an unlisted one and an empty name, which both give
// NONE. The calls with two arguments pass a kind along: "cdg" turns an mp3 into CDG but leaves a
// wav as WAVE.
TEST(SongFormat, KindByExtension) {
  const struct {
    const char* name;
    F kind;
  } cases[] = {
      {"a.mid", F::MID},  {"a.MIDI", F::MID}, {"a.kar", F::KAR},  {"a.mp3", F::MP3},  {"a.Wav", F::WAVE},
      {"a.pdf", F::PDF},  {"a.txt", F::TXT},  {"a.jpg", F::IMG},  {"a.jpeg", F::IMG}, {"a.gif", F::IMG},
      {"a.bmp", F::IMG},  {"a.PNG", F::IMG},  {"a.mp4", F::VID},  {"a.avi", F::VID},  {"a.3gp", F::VID},
      {"a.ytb", F::YTB},  {"a.zip", F::ZIP},  {"a.zmt", F::ZMT},  {"a.ogg", F::NONE}, {"", F::NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFileFormatMime(QString::fromLatin1(c.name)), c.kind) << c.name;
  EXPECT_EQ(GetFileFormatMime("a.mp3", "cdg"), F::CDG);  // the kind a library export carried
  EXPECT_EQ(GetFileFormatMime("a.wav", "CDG"), F::WAVE);
}

TEST(SongFormat, Mp3WithGraphicsBesideItIsCdg) {
  test::TempDir dir;
  const QString song = QString::fromStdString(dir.file("Song.MP3"));
  test::writeFileBytes(song, "x");
  EXPECT_EQ(GetFileFormatMime(song), F::MP3);
  // Written after the first check, so the same song name gives MP3 before and CDG after; Song.MP3
  // and Song.cdg pair up by base name.
  test::writeFileBytes(QString::fromStdString(dir.file("Song.cdg")), "x");
  EXPECT_EQ(GetFileFormatMime(song), F::CDG);
}

}  // namespace
}  // namespace zv
