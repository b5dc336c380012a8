// What the database window's song grid checks before a row is stored, and how it shows Y/N flags.
#pragma once

#include <QString>
#include <QVariantMap>

namespace zv {

// Range checks of TRANSPOSE (-12..12), TEMPO_NEW (50..200) and GENERAL_VOLUME (0..100), in this order; an
// empty value counts as 0. The first failing field of Row gets back its value from Before (0 for a new
// row, whose Before is empty) and its message is returned; empty when the row may be stored.
QString QSongsBeforePost(QVariantMap& row, const QVariantMap& before);

// KARAOKE and CHORDS: "Yes" exactly for "Y", else "No"; back "Y" exactly for the Yes text, else "N". The
// caller passes the texts of the interface language.
QString QSongsKARAOKEGetText(const QString& fieldText, const QString& yes = QStringLiteral("Yes"),
                             const QString& no = QStringLiteral("No"));
QString QSongsKARAOKESetText(const QString& text, const QString& yes = QStringLiteral("Yes"));

}  // namespace zv
