/*
 * Stores a video as a small text file and reads its code back. SaveCurrentYtb() makes the name
 * from the caption and hands YtbLastCode to WriteYtbFile(), which converts the code and reports
 * the outcome; ReadYtbLink() returns the code still in that stored form.
 */
#include "media/youtube/youtube_link.h"

#include "library/songs/songlist_slots.h"
#include "media/youtube/youtube_state.h"
#include "playback/messages/log.h"
#include "playback/services/shell_services.h"
#include "playback/text/text_helpers.h"
#include "playback/text/web_helpers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace zv {

QString ReadYtbLink(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line's break
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  // The count alone decides whether the file is taken: five written lines split into six parts,
  // the empty last one goes, and 5 passes. An empty file splits into one empty part and ends at 0.
  const qsizetype n = lines.size();
  if (n == 0 || n == 4 || n >= 10) return {};
  return lines.first();
}

void WriteYtbFile(const QString& fileName, const QString& code, const QString& name, const QString& line3,
                  const QString& line4, const QString& line5) {
  QSaveFile file(fileName);
  QString error;
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
  } else {
    const QString text = QStringList{SubstituteYtbText(code), name, line3, line4, line5}.join(u'\n') + u'\n';
    file.write(text.toUtf8());
    // A failed write also surfaces here: commit() then returns false and leaves the old file in
    // place.
    if (!file.commit()) error = file.errorString();
  }
  ShowInfoMessage(error.isEmpty() ? QStringLiteral("Saved :") + name : QStringLiteral("Save error: ") + error);
}

void SaveCurrentYtb() {
  QString name;
  try {
    name = MakeValidFileName(Shell().CurrentCaption()) + QStringLiteral(".YTB");
  } catch (const WebHelperError& e) {
    ShowInfoMessage(e.message());
    return;
  }
  WriteYtbFile(QDir(DemoSongsFolder()).filePath(name), YtbLastCode, name, QString(), QString(), QStringLiteral("-"));
}

}  // namespace zv
