/*
 * Looks up a tagged sync text section in up to three places and returns the first one found: a
 * side file in StoreFolder, the text in the ZMT folder, then the song's own tail. An unreadable
 * file is logged and counts as having no section, so the search moves on.
 */
#include "sync_text_section.h"

#include "file_blocks.h"
#include "../messages/log.h"
#include "../state/paths.h"
#include "../state/player_state.h"
#include "../players/zmt_package.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace zv {

namespace {

constexpr int kTailKB = 256;           // where the song itself is searched
constexpr int kMinSectionSpan = 20;    // the end tag at least this far after the start tag
constexpr int kMinSectionChars = 10;

QString sectionOf(const QString& file, const QString& tag, int tailKB) {
  // A missing side file is an ordinary case and is not logged.
  if (file.isEmpty() || !QFileInfo(file).isFile()) return {};
  try {
    const QString s = ReadFileTagSection(file, tag, u'/' + tag, tailKB, kMinSectionSpan, 0);
    // The span check counts the start tag too, so the remaining text is measured separately.
    return s.size() < kMinSectionChars ? QString() : s;
  } catch (const std::exception& e) {
    LogTag(QStringLiteral("sync text unreadable"), file + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace

QString ReadSyncTextTagSection(const QString& tag, bool useSideFile) {
  const QString& song = CurrentSong.filename;
  if (useSideFile) {
    // Tail 0 searches the whole side file.
    const QString s = sectionOf(QDir(StoreFolder).filePath(QFileInfo(song).fileName() + QStringLiteral(".ztx")), tag, 0);
    if (!s.isEmpty()) return s;
  }
  if (CurrentSong.tipo == mftZMT && !ZmtFolder().isEmpty()) {
    const QString s = sectionOf(QDir(ZmtFolder()).filePath(kZmtSyncTextName), tag, 0);
    if (!s.isEmpty()) return s;
  }
  return sectionOf(song, tag, kTailKB);
}

}  // namespace zv
