// Fixture tool: writes the song files the Debian tools cannot make, for the fixture scripts.
//   song_fixtures plainmidi <file.mid>                     a short tune without lyrics
//   song_fixtures sylt <file.mp3> <ms> <text> [<ms> <text>...]  a SYLT frame into the MP3's ID3v2 tag
//   song_fixtures cdg <file.cdg> <seconds>                 coloured tiles, one row every half second
//   song_fixtures zip <out.zip> <file>...                  a plain zip archive
//   song_fixtures zmt <out.zmt> <title> <main.wav> <track.wav>...  a multitrack package
//   song_fixtures pdf <file.pdf> <text>                    one page with a line of text
#include "cdg_writer.h"
#include "editor/mp3_sylt.h"
#include "platform/zip/zip_archive.h"
#include "playback/players/zmt_header.h"
#include "playback/players/zmt_package.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

int usage() {
  std::fputs("usage: song_fixtures plainmidi|sylt|cdg|zip|zmt|pdf <file> ...\n", stderr);
  return 2;
}

// A short write counts as failure too, since the byte count returned must equal the whole array's
// size.
bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// At 480 ticks per quarter and 500000 microseconds per quarter, a note starts every half second
// and lasts 440 ticks, leaving a 40-tick gap before the next. Channel 0 climbs 60, 62 ... 70 and
// wraps to 60 at i = 6, while channel 1 alternates 36 and 43.
int plainMidi(const QString& path) {
  zv::test::SmfTrack track;
  track.tempo(0, 500000).timeSignature(0, 4, 2).meta(0, 3, "Plain tune").program(0, 0, 0).program(0, 1, 32);
  for (int i = 0; i < 8; ++i) {
    track.note(std::uint32_t(i * 480), 440, 0, 60 + (i * 2) % 12, 90);
    track.note(std::uint32_t(i * 480), 440, 1, 36 + (i % 2) * 7, 80);
  }
  // The last notes stop at 7 * 480 + 440 = 3800, so ending at 3840 completes the eighth beat.
  track.end(8 * 480);
  zv::test::writeSmf(path.toStdString(), 1, 480, {track});
  return 0;
}

int sylt(const QStringList& args) {
  // One file name plus whole time/text pairs always makes an odd count: a file with two syllables
  // is 5 arguments.
  if (args.size() < 3 || args.size() % 2 == 0) return usage();
  QFile f(args[0]);
  if (!f.open(QIODevice::ReadOnly)) return 1;
  const QByteArray song = f.readAll();
  // The song is fully in memory by now, and the handle is released before writeAll truncates the
  // same path.
  f.close();
  std::vector<zv::TSyllableEntry> entries;
  for (int i = 1; i + 1 < args.size(); i += 2) entries.push_back({args[i].toUInt(), args[i + 1]});
  const std::optional<QByteArray> tagged = zv::WithSyltFrame(song, entries);
  // Without a tagged result writeAll is not reached, so the MP3 keeps its old content.
  return tagged && writeAll(args[0], *tagged) ? 0 : 1;
}

int cdg(const QString& path, int seconds) {
  zv::test::CdgWriter w;
  w.LoadColors(false, {0x000, 0xF00, 0x0F0, 0x00F, 0xFF0, 0x0FF, 0xF0F, 0xFFF});
  w.MemoryPreset(0);
  w.BorderPreset(3);
  zv::test::CdgWriter::Rows full;
  // A CD+G tile is six pixels wide, so 0x3F sets every pixel of each tile line.
  full.fill(0x3F);
  // Five seconds give 10 rows; nine or more give all 18 rows of the CD+G grid. The second tile
  // argument stays within 1 to 7 and shifts by one per row, which makes diagonal stripes.
  for (int row = 0; row < 2 * seconds && row < 18; ++row) {
    w.PadTo(row * 500);
    for (int column = 0; column < 50; ++column) w.Tile(0, 1 + (row + column) % 7, row, column, full);
  }
  // Row 17 is drawn at 8.5 s, so a longer file needs this padding to reach the requested length.
  w.PadTo(seconds * 1000);
  return w.Save(path.toStdString()) ? 0 : 1;
}

// Shared by the zip and zmt commands: an empty password also turns off the flag passed after the
// file list.
int zipFiles(const QString& archive, const QStringList& files, const QString& password) {
  QString error;
  if (zv::zip::writeArchive(archive, password, files, !password.isEmpty(), error)) return 0;
  std::fprintf(stderr, "song_fixtures: %s\n", qPrintable(error));
  return 1;
}

int zmt(const QStringList& args) {
  if (args.size() < 3) return usage();
  // The header file lives in this folder, which must outlast the zipFiles call below; it is
  // deleted on return.
  QTemporaryDir work;
  zv::Tzmt h;
  h.setTitle(args[1]);
  h.setArtist(QStringLiteral("The Fixtures"));
  h.setMaintrack(QFileInfo(args[2]).fileName());
  h.setHaveTags(0, -1);
  const QString header = work.filePath(zv::kZmtHeaderName);
  if (!writeAll(header, QByteArray(reinterpret_cast<const char*>(h.bytes.data()), zv::Tzmt::kSize))) return 1;
  QStringList files{header};
  // Starting at 2 packs the main track itself as well as the further tracks.
  for (int i = 2; i < args.size(); ++i) files << args[i];
  return zipFiles(args[0], files, zv::ZmtPackagePassword);
}

int pdf(const QString& path, const QString& text) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  // At 72 dpi one unit is one point, so A4 is about 595 units wide and the text box, ending at
  // 540, fits. Size and resolution are set before the painter opens the page.
  writer.setResolution(72);
  QPainter painter(&writer);
  painter.fillRect(QRect(QPoint(0, 0), painter.viewport().size()), Qt::white);
  QFont font = painter.font();
  font.setPointSize(28);
  painter.setFont(font);
  painter.drawText(QRect(40, 40, 500, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // the PDF writer's fonts
  const QStringList all = QCoreApplication::arguments().mid(1);
  // Each command needs at least one argument of its own; sylt and zmt check their exact counts
  // themselves.
  if (all.size() < 2) return usage();
  const QString command = all[0];
  const QStringList args = all.mid(1);
  if (command == QLatin1String("plainmidi")) return plainMidi(args[0]);
  if (command == QLatin1String("sylt")) return sylt(args);
  if (command == QLatin1String("cdg") && args.size() == 2) return cdg(args[0], args[1].toInt());
  if (command == QLatin1String("zip") && args.size() >= 2) return zipFiles(args[0], args.mid(1), {});
  if (command == QLatin1String("zmt")) return zmt(args);
  if (command == QLatin1String("pdf") && args.size() == 2) return pdf(args[0], args[1]);
  return usage();
}
