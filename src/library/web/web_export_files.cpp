// The files an export stages: the interchange file, the songlist settings, the file list and the
// zipped per-song settings. They read the song table through the connection they are given.
#include "library/web/web_export.h"

#include "library/files/song_events.h"
#include "library/files/song_settings_file.h"
#include "library/songs/songlist_slots.h"
#include "library/web/web_service_settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "playback/files/zipper.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/text/code_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv {

namespace {

// Turns the rows of the song table into files in the staging folder, each writer running its own
// query on the connection it is given. WriteDbexFile writes one text record per song,
// BuildWebFileList the list of local files with their remote folders, and GenerateZvsFiles one
// settings file per song that differs from the defaults. The staging folder is their shared state:
// the two zip functions pack what GenerateZvsFiles left there, so they must run after it. A song
// that does not qualify is skipped and does not fail the export.
const QStringList kMediaKinds = {"PDF", "JPG", "BMP", "GIF", "PNG", "TXT"};

// Brings the column to the three-letter form that the comparisons use: "midi" becomes "MID", "mp3"
// becomes "MP3", and an empty value becomes three blanks, which match no kind.
QString KindOf(const QString& mime) {
  return mime.left(3).toUpper().leftJustified(3, QLatin1Char(' '));
}

// "7" becomes "07"; longer texts are not cut, and an empty one becomes "00".
QString TwoDigits(const QString& songlist) { return songlist.rightJustified(2, QLatin1Char('0')); }

// The bar separates fields in the exported records, so one inside a value would shift the fields
// after it.
QString NoBars(const QString& text) { return QString(text).remove(QLatin1Char('|')); }

QString OrDefault(const QString& text, const char* fallback) {
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// Looks at the last three characters only, in either letter case: "cover.Png" matches, while
// "cover.jpeg" ends in "PEG" and does not.
bool IsMediaFile(const QString& path) { return kMediaKinds.contains(path.right(3).toUpper()); }

// The first path() drops the file name and fileName() takes the last part of what remains:
// "/music/art/a.png" gives "art".
QString ParentFolderName(const QString& path) {
  return QFileInfo(QFileInfo(path).path()).fileName();
}

QString FileNameOf(const QString& path) {
  // Accepts both kinds of slash on any platform. With neither present both searches give -1, and
  // the whole text is returned.
  const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

// A list written to the interchange file: one trailing comma off, every "255" out.
QString DbexChannelList(QString list) {
  // "255,255,90," becomes ",,90". The commas stay, so a value keeps its channel position.
  if (list.endsWith(QLatin1Char(','))) list.chop(1);
  return list.remove(QStringLiteral("255"));
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file and replaces the target in commit(), which also reports
  // earlier write errors. A failed write leaves an existing file as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(bytes);
  return f.commit();
}

// One entry for each of 16 channels. These lists are compared as whole strings, so they must keep
// the form NormalizeChannelList returns, without blanks or a final comma.
const QString kAll255 = QStringLiteral("255,255,255,255,255,255,255,255,255,255,255,255,255,255,255,255");
const QString kAll100 = QStringLiteral("100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100");

std::uint8_t ByteOf(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" and an empty text give the
// fallback.
int IntOr(const QString& text, int fallback) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

}  // namespace

QString WebSyncStagingFolder() { return QDir(TempFolder).filePath(QStringLiteral("websync")) + QLatin1Char('/'); }

// Drops quotes, NUL and line breaks and turns an asterisk into a blank, then trims. A line break
// left in a title would split its record in two.
QString CleanExportText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('"') || c == QChar(0) || c == QLatin1Char('\n') || c == QLatin1Char('\r')) continue;
    out.append(c == QLatin1Char('*') ? QLatin1Char(' ') : c);
  }
  return out.trimmed();
}

// The final comma goes first, because 16 values followed by a comma would split into 17 parts. A
// list of any other length, such as "1,2,3", is replaced as a whole; the values themselves are not
// checked.
QString NormalizeChannelList(const QString& list) {
  QString l = list;
  if (l.endsWith(QLatin1Char(','))) l.chop(1);
  return l.split(QLatin1Char(',')).size() == 16 ? l : kAll255;
}

// Returns FileName, or an empty string when the query fails, the table has no rows or the file
// cannot be written.
QString WriteDbexFile(db::Database& Db, const QString& Separator, const QString& FileName) {
  db::Cursor c = Db.query(QStringLiteral(
      "select ID_SONGLIST, TITLE, SINGER, FILENAME, AUTHOR, MIME, TEMPO_OLD, TEMPO_NEW, TRANSPOSE, GENERAL_VOLUME, "
      "KARAOKE, VOLUME, BALANCE, REVERB, CHORUS, PATCH, MSB, LSB, MEDIA1, START_POS, END_POS, MASK_CHANNELS "
      "from SONGS"));
  if (!c.ok()) return {};
  QByteArray out;
  bool anyRow = false;
  while (c.next()) {
    // Set before the file test below, so a table whose songs are all missing on disk still
    // produces a file, with no records, and counts as success.
    anyRow = true;
    const QString songlist = NoBars(c.text("ID_SONGLIST"));
    const QString title = CleanExportText(NoBars(c.text("TITLE")));
    const QString kind = KindOf(NoBars(c.text("MIME")));
    QString songFile = NoBars(c.text("FILENAME"));
    if (kind == QLatin1String("YTB")) songFile = WebSyncStagingFolder() + title + QStringLiteral(".ytb");
    if (!QFileInfo::exists(songFile)) continue;
    const bool midi = kind == QLatin1String("MID") || kind == QLatin1String("KAR");
    const bool zmt = kind == QLatin1String("ZMT");
    // A column that does not apply to the kind is written as an empty field, not left out, so a
    // record keeps its 22 fields. ZMT songs carry only volume, balance and channel mask.
    auto list = [&](const char* column, bool written) {
      return written ? DbexChannelList(c.text(QString::fromLatin1(column))) : QString();
    };
    const QString media1 = c.text("MEDIA1");
    // Same sub-folder as BuildWebFileList uses for the upload, without the leading
    // "_mobile_files_/": "/pics/art/a.png" becomes "_extra_files_/art/a.png".
    const QString media =
        IsMediaFile(media1)
            ? CleanExportText(QStringLiteral("_extra_files_/") + ParentFolderName(media1) + QLatin1Char('/') +
                              QFileInfo(media1).fileName())
            : QString();
    const QString tempoNew = c.isNull("TEMPO_NEW") || c.text("TEMPO_NEW").isEmpty()
                                 ? QStringLiteral("100")
                                 : QString::number(IntOr(c.text("TEMPO_NEW"), 100));
    // There is no header line, so a field is known by its position alone and the order here is the
    // file format.
    const QStringList fields = {
        songlist,
        title,
        CleanExportText(NoBars(c.text("SINGER"))),
        CleanExportText(NoBars(c.text("AUTHOR"))),
        CleanExportText(QStringLiteral("list") + TwoDigits(songlist) + QLatin1Char('\\') + FileNameOf(songFile)),
        OrDefault(c.text("KARAOKE"), "N"),
        kind,
        OrDefault(NoBars(c.text("TEMPO_OLD")), "1"),
        tempoNew,
        OrDefault(NoBars(c.text("TRANSPOSE")), "0"),
        OrDefault(NoBars(c.text("GENERAL_VOLUME")), "100"),
        list("VOLUME", midi || zmt),
        list("BALANCE", midi || zmt),
        list("REVERB", midi),
        list("CHORUS", midi),
        list("PATCH", midi),
        list("MSB", midi),
        list("LSB", midi),
        media,
        OrDefault(NoBars(c.text("START_POS")), "0"),
        OrDefault(NoBars(c.text("END_POS")), "0"),
        list("MASK_CHANNELS", midi || zmt),
    };
    out += ToCodePageBytes(fields.join(Separator));
    out += "\r\n";
  }
  if (!anyRow) return {};
  if (!WriteWholeFile(FileName, out)) return {};
  return FileName;
}

QString WriteSonglistsCfg() {
  QByteArray out;
  out.reserve(2880);
  // A flag takes two equal bytes, both 0xFF or both 0.
  auto flag = [&out](bool on) {
    const char v = on ? char(0xFF) : char(0);
    out.append(v).append(v);
  };
  // A record is 64 bytes of name and four flags of two bytes, 72 in all; 40 records make the 2880
  // bytes reserved above.
  for (int i = 0; i < 40; ++i) {
    // Cut once in characters and again in bytes, since a character can take more than one byte in
    // some code pages. Shorter names are filled with blanks, which keeps the records at a fixed
    // length.
    QByteArray name = ToCodePageBytes(SonglistNames[i].left(64)).left(64);
    name.append(QByteArray(64 - name.size(), ' '));
    out += name;
    flag(SonglistStopAfter[i]);
    flag(SonglistMelodyOff[i]);
    flag(SonglistRandom[i]);
    flag(SonglistLoop[i]);
  }
  const QString path = WebSyncStagingFolder() + QStringLiteral("songlists.cfg");
  QDir().mkpath(WebSyncStagingFolder());
  return WriteWholeFile(path, out) ? path : QString();
}

// Writes "path|folder" lines to web_input.txt and returns the sum of the sizes in KB, or 0 if that
// file cannot be written. Files above the service's size limit are logged and are neither listed
// nor counted.
std::int64_t BuildWebFileList(db::Database& Db, QSet<QString>* Listed) {
  db::Cursor c = Db.query(QStringLiteral("select ID_SONGLIST, FILENAME, MIME, MEDIA1 from SONGS"));
  const std::int64_t maxKB = WebService().SyncMaxFileKB;
  std::int64_t total = 0;
  QByteArray out;
  auto add = [&](const QString& path, const QString& folder, bool songFile) {
    // The division rounds down, and a song gets 1 KB on top: 3,500,000 bytes count as 3418. A
    // listed song is therefore at least 1, even a YTB entry with no local file, and the total
    // cannot be 0 once a song is in the list.
    const std::int64_t kb = QFileInfo(path).size() / 1024 + (songFile ? 1 : 0);
    if (kb > maxKB) {
      LogTag(QStringLiteral("Web export: too large"), path);
      return;
    }
    total += kb;
    const QByteArray line = ToCodePageBytes(path + QLatin1Char('|') + folder);
    out += line + '\n';
    // Stored after a round trip through the code page, because a character the code page cannot
    // hold changes on the way. The original path would then not match the line that comes back
    // from the service.
    if (Listed != nullptr) Listed->insert(FromCodePageBytes(line));
  };
  const QString syncFolder = WSYNCROPATH;
  while (c.ok() && c.next()) {
    const QString kind = KindOf(c.text("MIME"));
    const QString file = c.text("FILENAME");
    const QString folder = QStringLiteral("_mobile_files_/list") + TwoDigits(c.text("ID_SONGLIST"));
    static const QStringList kFileKinds = {"MID", "KAR", "MP3", "WAV", "ZIP", "PDF", "TXT", "IMG", "VID"};
    // YTB entries are listed without a local file; other kinds must exist on disk.
    if (QFileInfo::exists(file) || kind == QLatin1String("YTB")) {
      if (kind == QLatin1String("YTB")) {
        add(file, folder, true);
      } else if (kFileKinds.contains(kind)) {
        add(file, folder, true);
        // The companion file has the same name with its last three characters replaced: "song.mp3"
        // looks for "song.cdg".
        const QString cdg = file.left(file.size() - 3) + QStringLiteral("cdg");
        if (QFileInfo::exists(cdg)) add(cdg, folder, false);
      } else if (kind == QLatin1String("ZMT") && file.right(3).toUpper() == QLatin1String("ZMT")) {
        add(file, folder, true);
      }
      // Here the suffix follows the full name, as in "song.mp3.zgev".
      const QString events = file + QStringLiteral(".zgev");
      if (QFileInfo::exists(events)) {
        add(events, folder, false);
        std::vector<TZonvaleEvent> timeline;
        if (ReadEventsFile(events, timeline)) {
          for (const TZonvaleEvent& e : timeline) {
            // Only events of type 1 are followed to a file; it is added when the resolved path is
            // an existing file.
            if (e.mType != 1) continue;
            const QString linked = ResolveEventFile(e.Text());
            if (QFileInfo(linked).isFile())
              add(linked, QStringLiteral("_mobile_files_/_zgev_linked_files_/") + ParentFolderName(linked), false);
          }
        }
      }
    }
    const QString media1 = c.text("MEDIA1");
    if (media1.isEmpty()) continue;
    QString media;
    // The stored path is tried as it stands, then below the sync folder, joined directly and with
    // a slash. The first one that is a file wins.
    for (const QString& candidate : {media1, syncFolder + media1, syncFolder + QLatin1Char('/') + media1})
      if (QFileInfo(candidate).isFile()) {
        media = candidate;
        break;
      }
    if (!media.isEmpty() && IsMediaFile(media))
      add(media, QStringLiteral("_mobile_files_/_extra_files_/") + ParentFolderName(media), false);
  }
  QDir().mkpath(WebSyncStagingFolder());
  if (!WriteWholeFile(WebSyncStagingFolder() + QStringLiteral("web_input.txt"), out)) return 0;
  return total;
}

std::int64_t BuildWebFileList(db::Database& Db) { return BuildWebFileList(Db, nullptr); }

// Returns how many songs got their files. An error while saving one song is logged, and the loop
// goes on with the next.
std::int32_t GenerateZvsFiles(db::Database& Db) {
  db::Cursor c = Db.query(QStringLiteral(
      "select ID_SONGLIST, FILENAME, MIME, TEMPO_OLD, TEMPO_NEW, TRANSPOSE, GENERAL_VOLUME, VOLUME, BALANCE, "
      "REVERB, CHORUS, PATCH, MSB, LSB, MEDIA1, START_POS, END_POS from SONGS"));
  const QString stage = WebSyncStagingFolder();
  QDir().mkpath(stage + QStringLiteral("compat"));
  std::int32_t written = 0;
  while (c.ok() && c.next()) {
    const QString kind = KindOf(c.text("MIME"));
    const bool midi = kind == QLatin1String("MID") || kind == QLatin1String("KAR");
    const int transpose = IntOr(c.text("TRANSPOSE"), 0), volume = IntOr(c.text("GENERAL_VOLUME"), 0);
    const int start = IntOr(c.text("START_POS"), 0), end = IntOr(c.text("END_POS"), 0);
    const int tempo = c.text("TEMPO_NEW").trimmed().isEmpty() ? 100 : IntOr(c.text("TEMPO_NEW"), 100);
    // Songs that are not MIDI get neutral lists whatever their columns hold, so channel values
    // alone cannot cause a settings file for them.
    auto norm = [&](const char* column) {
      return midi ? NormalizeChannelList(c.text(QString::fromLatin1(column))) : kAll255;
    };
    const QString vol = norm("VOLUME"), bal = norm("BALANCE"), rev = norm("REVERB"), cho = norm("CHORUS");
    const QString patch = norm("PATCH"), msb = norm("MSB"), lsb = norm("LSB");
    const QString media1 = c.text("MEDIA1");
    QString linked;
    if (!media1.isEmpty() && QFileInfo(media1).isFile() && IsMediaFile(media1))
      linked = QStringLiteral("%linked_file%\\") + QFileInfo(media1).fileName();
    const bool needed = transpose != 0 || tempo != 100 || volume != 100 || start != 0 || end != 0 ||
                        (vol != kAll255 && vol != kAll100) || bal != kAll255 || rev != kAll255 || cho != kAll255 ||
                        patch != kAll255 || !linked.isEmpty();
    if (!needed) continue;
    Tzvsongsettings s;
    // A byte cannot be negative, so the transposition is stored around 100: -3 becomes 97 and 5
    // becomes 105.
    s.compat.tone = ByteOf(transpose + 100);
    s.compat.tempo = ByteOf(tempo);
    s.compat.volume = ByteOf(volume);
    s.compat.extravalue = 0;
    SetSettingsText(s.compat.exfileName, linked);
    const QStringList v = vol.split(','), p = patch.split(','), m = msb.split(','), l = lsb.split(',');
    const QStringList b = bal.split(','), r = rev.split(','), h = cho.split(',');
    // An entry that is not a number falls back here, because NormalizeChannelList only checks how
    // many there are.
    auto valueOr = [](const QStringList& list, int i, int fallback) { return IntOr(list.value(i), fallback); };
    for (int ch = 0; ch < 16; ++ch) {
      const int tv = valueOr(v, ch, 100);
      // For volume, 255 is stored as 100, which is why a list of all 255 and one of all 100 both
      // count as unchanged in the test above.
      s.compat.trvol[ch] = ByteOf(tv == 255 ? 100 : tv);
      s.compat.trpatch[ch] = ByteOf(valueOr(p, ch, 255));
      s.compat.trmsb[ch] = ByteOf(valueOr(m, ch, 255));
      s.compat.trlsb[ch] = ByteOf(valueOr(l, ch, 255));
      s.trpan[ch] = ByteOf(valueOr(b, ch, 255));
      s.trrev[ch] = ByteOf(valueOr(r, ch, 255));
      s.trcho[ch] = ByteOf(valueOr(h, ch, 255));
    }
    for (auto* spare : {&s.trunused1, &s.trunused2, &s.trunused3, &s.trunused4, &s.trunused5}) spare->fill(255);
    s.valueint1 = start;
    s.valueint2 = end;
    // The songlist number keeps the same file name in two songlists apart: "song.mp3_07.zvs" and
    // "song.mp3_12.zvs".
    const QString name = QFileInfo(c.text("FILENAME")).fileName() + QLatin1Char('_') +
                         TwoDigits(c.text("ID_SONGLIST")) + QStringLiteral(".zvs");
    TzvsongsettingsCompat compat = s.compat;
    // The compat file is made from a copy, so the linked file name is emptied there and stays in
    // the full settings.
    SetSettingsText(compat.exfileName, QString());
    try {
      QFile::remove(stage + name);
      SaveSongSettingsFile(stage + name, s);
      QFile::remove(stage + QStringLiteral("compat/") + name);
      SaveSongSettingsCompatFile(stage + QStringLiteral("compat/") + name, compat);
      // Reached only when both saves went through without an exception.
      ++written;
    } catch (const std::exception& e) {
      LogTag(QStringLiteral("GenerateZvsFiles"), QString::fromStdString(e.what()));
    }
  }
  return written;
}

namespace {

// Does not descend into sub-folders, so packing the staging folder leaves out the files in
// "compat". Returns an empty string when there is nothing to pack or the packing fails.
QString ZipFolderZvs(const QString& folder, const QString& archive) {
  QStringList files;
  for (const QString& name : QDir(folder).entryList({QStringLiteral("*.zvs")}, QDir::Files, QDir::Name))
    files << QDir(folder).filePath(name);
  if (files.isEmpty()) return {};
  return TZipper().ZipFile(archive, QString(), files, false) ? archive : QString();
}

}  // namespace

QString ZipZvsFiles() {
  return ZipFolderZvs(WebSyncStagingFolder(), WebSyncStagingFolder() + QStringLiteral("temp_zvs.zip"));
}

// The archive is placed in the staging folder beside temp_zvs.zip; the "*.zvs" filter does not
// match either of them.
QString ZipZvsCompatFiles() {
  return ZipFolderZvs(WebSyncStagingFolder() + QStringLiteral("compat"),
                      WebSyncStagingFolder() + QStringLiteral("temp_zvs_compat.zip"));
}

}  // namespace zv
