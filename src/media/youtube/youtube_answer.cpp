/*
 * Reads a search answer by looking for known keys in its text, without building a JSON tree.
 * ParseYtbSearchAnswer takes the total first, then moves one cursor forward through each result's
 * id, title and description, filling the shared YtbResults and YtbResultCount. The thumbnail
 * addresses go back in the same order as the results. The keys must follow one another in that
 * order for the fields to stay together.
 */
#include "media/youtube/youtube_search.h"

#include "media/youtube/youtube_address.h"
#include "playback/messages/log.h"

#include <algorithm>

namespace zv {

namespace {

// The text between the key's value start (two characters after the key) and `end`, or empty.
QString valueAfter(const QString& a, const QString& key, qsizetype& cursor, const QString& end, bool move) {
  const qsizetype at = a.indexOf(key, cursor);
  if (at < 0) return {};
  // The two characters skipped are the blank and the opening quote, as in "videoId": "abc".
  const qsizetype start = at + key.size() + 2;
  const qsizetype stop = a.indexOf(end, start);
  if (stop < 0) return {};
  if (move) cursor = stop;
  return a.mid(start, stop - start).trimmed();
}

}  // namespace

bool ParseYtbSearchAnswer(const QString& a, QStringList& thumbs) {
  thumbs.clear();
  const QString countKey = QStringLiteral("\"totalResults\":");
  const qsizetype at = a.indexOf(countKey);
  bool ok = false;
  const qsizetype end = at < 0 ? -1 : a.indexOf(u',', at + countKey.size());
  const int total = end < 0 ? 0 : a.mid(at + countKey.size(), end - at - countKey.size()).trimmed().toInt(&ok);
  // A missing total also ends here, with the list emptied but YtbResults and YtbResultCount left
  // as they were.
  if (!ok) {
    LogTag(QStringLiteral("Exception class name = "), QStringLiteral("EConvertError"));
    LogTag(QStringLiteral("Exception message = "), QStringLiteral("totalResults is not a number"));
    return false;
  }
  YtbResultCount = std::clamp(total, 0, kYtbMaxResults);
  qsizetype cursor = 0;
  for (int i = 0; i < YtbResultCount; ++i) {
    yType r;
    const QString idKey = QStringLiteral("\"videoId\":");
    if (a.indexOf(idKey, cursor) < 0) {
      YtbResultCount = i;  // no more results in the answer
      break;
    }
    r.id = valueAfter(a, idKey, cursor, QStringLiteral("\""), true);
    // Ending at a quote plus comma lets escaped quotes inside the title pass.
    r.title = valueAfter(a, QStringLiteral("\"title\":"), cursor, QStringLiteral("\","), true);
    r.desc = valueAfter(a, QStringLiteral("\"description\":"), cursor, QStringLiteral("\","), true);
    // The cursor stays put so that the check below searches from the same place.
    QString thumb = valueAfter(a, QStringLiteral("\"url\":"), cursor, QStringLiteral("\""), false);
    // The next result's address must not stand in for a missing one.
    const qsizetype nextId = a.indexOf(idKey, cursor + 1);
    const qsizetype urlAt = a.indexOf(QStringLiteral("\"url\":"), cursor);
    if (urlAt < 0 || (nextId >= 0 && urlAt > nextId)) thumb = YtbDefaultThumbnail(r.id);
    YtbResults[std::size_t(i)] = r;
    thumbs << thumb;
  }
  return true;
}

}  // namespace zv
