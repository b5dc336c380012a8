// Splitting a text at a one-character delimiter, with double-quoted parts that may hold the delimiter.
#include "playback/messages/log.h"

namespace zv {

void SplitDelimited(QChar delimiter, const QString& text, QStringList& list) {
  list.clear();
  const qsizetype n = text.size();
  if (n == 0) return;
  const QChar quote = u'"';
  qsizetype i = 0;
  for (;;) {
    QString part;
    if (text[i] == quote) {
      // A quoted part: "" inside is one quote; anything after the closing quote up to the delimiter is
      // dropped; an unclosed quote runs to the end of the text.
      ++i;
      while (i < n) {
        if (text[i] == quote) {
          if (i + 1 < n && text[i + 1] == quote) {
            part += quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        part += text[i++];
      }
      while (i < n && text[i] != delimiter) ++i;
    } else {
      const qsizetype start = i;
      while (i < n && text[i] != delimiter) ++i;
      part = text.mid(start, i - start);
    }
    list.append(part);
    if (i >= n) return;
    ++i;  // past the delimiter
    if (i == n) {
      list.append(QString());  // a delimiter at the very end adds a final empty part
      return;
    }
  }
}

}  // namespace zv
