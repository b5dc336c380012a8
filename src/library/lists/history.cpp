#include "library/lists/history.h"

#include "library/lists/background_writes.h"

#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/text/text_helpers.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <utility>

namespace zv {

namespace {

constexpr std::uint32_t kShortestCountedMs = 5000;  // a song that played this long or less gets no CSV row
constexpr int kFieldLength = 64;
const QString kNoAuthor = QStringLiteral("No auth.");
const QString kReadmeName = QStringLiteral("_README_LEGGIMI.txt");
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

const QString kReadmeText = QStringLiteral(
    "IT: I file generati in questa cartella sono destinati esclusivamente a un uso personale e statistico.\n"
    "Velmaro declina ogni responsabilit\u00e0 per un uso improprio dei file esportati, per esempio il loro\n"
    "caricamento su altre piattaforme o la compilazione automatica dei moduli per i diritti di riproduzione\n"
    "di societ\u00e0 di gestione collettiva come SIAE o SCF. L'utente \u00e8 l'unico responsabile dell'uso che\n"
    "ne fa.\n"
    "\n"
    "EN: The files generated in this folder are meant for personal and statistical use only. Velmaro\n"
    "declines all liability for improper use of the exported files, for example uploading them to other\n"
    "platforms or filling in the reproduction-rights forms of collecting societies such as SIAE or SCF\n"
    "automatically. The user alone is responsible for what is done with them.\n");

HistoryClocks& clocks() {
  static HistoryClocks c;
  return c;
}

QDateTime wallTime() { return clocks().now ? clocks().now() : QDateTime::currentDateTime(); }

// At most `length` characters, never half of a surrogate pair.
QString cut(const QString& text, int length) {
  QString s = text.left(length);
  if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
  return s;
}

QString csvField(const QString& text) { return cut(CleanCsvField(text, QStringLiteral(",")), kFieldLength); }

const QString kLogTag = QStringLiteral("History");

bool writeList(const QString& path, const QByteArray& bytes) {
  try {
    ReplaceFileContents(path, bytes);
    return true;
  } catch (const FileError& e) {
    LogTag(kLogTag, e.message());  // the buffers stay: the next flush writes everything
    return false;
  }
}

// Both lists queued whole (each once it holds more than its header); a failed write loses nothing, as the
// buffers stay for the next.
void queueLists() {
  if (HistoryText.size() > 80) ReplaceFileLater(HistoryTxtPath, kByteOrderMark + HistoryText.toUtf8(), kLogTag);
  if (HistoryCsv.size() > 10) ReplaceFileLater(HistoryCsvPath, HistoryCsv.toUtf8(), kLogTag);
}

// The open row gets its duration when its song played more than 5 s.
void completeOpenRow(std::uint32_t now) {
  const std::uint32_t elapsed = now - LastSongStartTick;  // modular: right across the tick's wrap
  if (LastSongStartTick != 0 && elapsed > kShortestCountedMs && PendingCsvRow.size() >= 4)
    HistoryCsv += PendingCsvRow + QString::number(elapsed / 1000) + QLatin1Char('\n');
}

}  // namespace

HistoryClocks SetHistoryClocks(HistoryClocks c) { return std::exchange(clocks(), std::move(c)); }

std::uint32_t HistoryTickCount() {
  if (clocks().tickMs) return clocks().tickMs();
  using namespace std::chrono;
  const auto ms =
      static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  return ms == 0 ? 1 : ms;  // 0 means "no open row"
}

void WriteHistoryReadme() {
  const QString path = QDir(HistoryFolder).filePath(kReadmeName);
  if (QFileInfo::exists(path)) return;
  writeList(path, kByteOrderMark + kReadmeText.toUtf8());
}

void StartHistorySession() {
  const QDateTime start = wallTime();
  const QString date = start.date().toString(QStringLiteral("yyyy-MM-dd"));
  const QString time = start.time().toString(QStringLiteral("hh:mm:ss"));
  const QString base = QString(date).replace(u'/', u'_') + QStringLiteral("__") + QString(time).replace(u':', u'_');
  // Two runs started in the same second (a restart) must not share a file: the later one's name gets "_2", ...
  const QDir folder(HistoryFolder);
  QString name = base;
  for (int n = 2; folder.exists(name + QStringLiteral(".txt")) || folder.exists(name + QStringLiteral(".csv")); ++n)
    name = base + QStringLiteral("_%1").arg(n);
  HistoryTxtPath = folder.filePath(name + QStringLiteral(".txt"));
  HistoryCsvPath = folder.filePath(name + QStringLiteral(".csv"));
  HistoryText = QStringLiteral("------------SIAE LIST  (Date)") + date + QStringLiteral(" (Time)") + time +
                QStringLiteral("----------------\n\n");
  HistoryCsv = QStringLiteral("Titolo,Autore,Compositore,Performer,Durata\n");
  PendingCsvRow.clear();
  LastSongStartTick = 0;  // a new run has no open row
}

void AddHistoryEntry(const QString& title, const QString& author, const QString& performer) {
  QString songAuthor = author;
  bool authorIsSinger = false;
  if (songAuthor.isEmpty()) {
    if (CurrentSong.author.size() >= 3) {
      songAuthor = CurrentSong.author;
    } else if (CurrentSong.singer.size() >= 3) {
      songAuthor = CurrentSong.singer + QLatin1Char('*');  // "*": the singer stands in for the author
      authorIsSinger = true;
    } else {
      songAuthor = kNoAuthor;
    }
  }
  const QString songPerformer = performer.isEmpty() ? CurrentSong.singer : performer;

  const std::uint32_t now = HistoryTickCount();
  completeOpenRow(now);
  LastSongStartTick = now;

  const QString time = wallTime().time().toString(QStringLiteral("hh:mm:ss"));
  const auto line = [&](const QString& who, const QString& what) {
    HistoryText += time + QStringLiteral("\t - ") + who + QStringLiteral("\t\t\t") + what + QLatin1Char('\n');
  };
  const auto row = [](const QString& t, const QString& a, const QString& p) {
    PendingCsvRow = t + QLatin1Char(',') + a + QStringLiteral(",,") + p + QLatin1Char(',');
  };
  if (!title.isEmpty()) {
    const QString given = author.isEmpty() ? kNoAuthor : author;
    const QString cleanTitle = csvField(title);
    line(given, cleanTitle);
    row(cleanTitle, csvField(given), csvField(performer));
  } else {
    line(songAuthor, cut(CurrentSong.title, kFieldLength));
    // The cleaner blanks "*"; the marker is put back so that both lists show whose name stands in.
    const QString authorField =
        authorIsSinger
            ? cut(CleanCsvField(CurrentSong.singer, QStringLiteral(",")), kFieldLength - 1) + QLatin1Char('*')
            : csvField(songAuthor);
    row(csvField(CurrentSong.title), authorField, csvField(songPerformer));
  }

  // Written behind the song's start: syncing two files to a busy disk can take a second.
  if (HISTORY_MODE_SAVE == 0) queueLists();
}

bool FlushHistory() {
  queueLists();
  return FinishFileWrites();
}

void CloseHistoryRow() {
  completeOpenRow(HistoryTickCount());
  LastSongStartTick = 0;
}

void CompleteHistoryOnExit() {
  if (PendingCsvRow.isEmpty()) return;  // no song in this run: no lists of only a header
  CloseHistoryRow();
  FlushHistory();
}

}  // namespace zv
