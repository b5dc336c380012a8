/*
 * Holds text conversions, songlist captions, message forwarding and scale values that keep no
 * state between calls; the prefix look-up and the Y/N test build on the ASCII and trimming
 * helpers.
 */
#include "library/windows/interface_utils.h"

#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"

namespace zv {

QString TrimControlChars(const QString& text) {
  // The range [from, to) shrinks from both ends; since 32 is below 33, blanks go too. "\t Y\n"
  // gives "Y", and a text of only such characters gives an empty string.
  qsizetype from = 0, to = text.size();
  while (from < to && text[from].unicode() < 33) ++from;
  while (to > from && text[to - 1].unicode() < 33) --to;
  return text.mid(from, to - from);
}

QString AsciiUpperCase(QString text) {
  for (QChar& c : text)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return text;
}

QString AsciiLowerCase(QString text) {
  for (QChar& c : text)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  return text;
}

// The test is case-sensitive: "y" gives false.
bool YNToBool(const QString& text) { return TrimControlChars(text) == u"Y"; }

QString BoolToYN(bool value) { return value ? QStringLiteral("Y") : QStringLiteral("N"); }

int FindPrefixIndex(const QString& text, const QStringList& table) {
  // Entries are compared whole: "January" becomes "JAN" and finds "Jan", but an entry longer than
  // three characters never matches.
  const QString prefix = AsciiUpperCase(text.left(3));
  for (int i = 0; i < table.size(); ++i)
    if (AsciiUpperCase(table[i]) == prefix) return i;
  return -1;
}

QString SonglistCaption(int id, const QString& name, int songCount) {
  if (id < 1) return QStringLiteral("Default Order");
  QString prefix;
  if (id >= 11 && id <= 20)
    prefix = QStringLiteral("Shft ");
  else if (id >= 21 && id <= 30)
    prefix = QStringLiteral("Ctrl ");
  else if (id >= 31 && id <= 40)
    prefix = QStringLiteral("Shft+Ctrl ");
  // Each block of ten ids maps to F1 to F10: id 20 gives 19 % 10 + 1 = 10, so "Shft F10".
  const QString caption = prefix + u'F' + QString::number((id - 1) % 10 + 1) + QStringLiteral(" - ") + name;
  return QStringLiteral("%1 (%2 songs)").arg(caption).arg(songCount);
}

void ShowMessage(const QString& text) { ShowInfoMessage(text); }

void ShowException(const std::exception& e) { ShowInfoMessage(QString::fromUtf8(e.what())); }

double ScaleFactorValue(TZVScaleFactor factor) {
  switch (factor) {
    case TZVScaleFactor::zsfXS: return 0.8;
    case TZVScaleFactor::zsfS: return 1.0;
    case TZVScaleFactor::zsfM: return 1.125;
    case TZVScaleFactor::zsfL: return 1.25;
    case TZVScaleFactor::zsfXL: return 1.5;
  }
  // Reached only by a value outside the enumeration, which leaves the size unchanged.
  return 1.0;
}

void ApplyScaleFactor(QWidget* control, TZVScaleFactor factor) {
  const double v = ScaleFactorValue(factor);
  ScaleWidget(control, v, v);
}

}  // namespace zv
