/*
 * Checks three numeric fields of an edited row against a table of inclusive ranges, and converts
 * Y/N flags to and from their shown texts. Checking stops at the first failure, so one call
 * restores at most one field.
 */
#include "library/songs/song_grid_checks.h"

namespace zv {

namespace {

struct RangeCheck {
  const char* field;
  int lo;
  int hi;
  const char* message;
};

constexpr RangeCheck kChecks[] = {
    {"TRANSPOSE", -12, 12, "Transpose: must be between -12 and 12."},
    {"TEMPO_NEW", 50, 200, "Tempo: must be between 50 and 200."},
    {"GENERAL_VOLUME", 0, 100, "Volume: must be between 0 and 100."},
};

// Text that is no whole number counts as 0, like null: "abc" passes as TRANSPOSE but fails as
// TEMPO_NEW, whose minimum is 50.
qint64 asNumber(const QVariant& v) {
  if (v.isNull()) return 0;
  bool ok = false;
  const qint64 n = v.toString().trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

}  // namespace

QString QSongsBeforePost(QVariantMap& row, const QVariantMap& before) {
  for (const RangeCheck& c : kChecks) {
    const QString field = QString::fromLatin1(c.field);
    const qint64 v = asNumber(row.value(field));
    if (v < c.lo || v > c.hi) {
      // A tempo changed from 120 to 250 goes back to 120.
      row[field] = before.contains(field) ? before.value(field) : QVariant(0);
      return QString::fromLatin1(c.message);
    }
  }
  return {};
}

QString QSongsKARAOKEGetText(const QString& fieldText, const QString& yes, const QString& no) {
  return fieldText == u"Y" ? yes : no;
}

QString QSongsKARAOKESetText(const QString& text, const QString& yes) {
  return text == yes ? QStringLiteral("Y") : QStringLiteral("N");
}

}  // namespace zv
