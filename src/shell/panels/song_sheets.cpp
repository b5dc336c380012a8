/*
 * Fills the karaoke panel's text sheet from a file and picks its background picture at random.
 * Both clear what was shown before when there is nothing to show, so an earlier song's text or
 * picture does not remain.
 */
#include "shell/panels/song_sheets.h"

#include "playback/files/file_masks.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/text/text_decoding.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/tick/song_screen.h"
#include "shell/window/main_window.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRandomGenerator>

#include <climits>

namespace zv {

bool OpenTextSheet(TwMainW& w, const QString& fileName) {
  LogMsg(QStringLiteral("open Txt start"));
  QPlainTextEdit* memo = w.KaraokePanel->Memo1;
  QFile file(fileName);
  QByteArray bytes;
  const bool read = file.open(QIODevice::ReadOnly);
  if (read) bytes = file.readAll();
  // The error is looked at after readAll as well, because a read that breaks off returns the bytes
  // it got so far.
  if (!read || file.error() != QFileDevice::NoError) {
    memo->clear();
    LogTag(QStringLiteral("OpenTextSheet"), fileName + QStringLiteral(": ") + file.errorString());
    return false;
  }
  // Decoded once, from the bytes: a second read could see another file.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  // The decoder takes a 32-bit length, so a longer file is cut at INT_MAX bytes.
  memo->setPlainText(DecodeBytesAutoUTF8(bytes, 0, std::int32_t(std::min<qsizetype>(bytes.size(), INT_MAX))));
  LogMsg(QStringLiteral("open Txt end"));
  return true;
}

void ShowRandomPicture(TwMainW& w, const QString& folder) {
  const QStringList pictures = GetFilesByMask(folder, QStringLiteral("*.jpg;*.jpeg;*.gif;*.bmp;*.png"));
  if (pictures.isEmpty()) {
    showpicture(w, QString(), 1.0f);
    return;
  }
  // The upper bound is exclusive and must be above 0: five pictures give 0 to 4.
  const auto index = QRandomGenerator::global()->bounded(qsizetype(pictures.size()));
  showpicture(w, pictures[index], float(PIC_OPACITY) / 100.0f);
}

}  // namespace zv
