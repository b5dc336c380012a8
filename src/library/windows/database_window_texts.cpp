// The database window's texts: the toolbar hints in English, or from the Italian table compiled into the
// program when the interface language is Italian.
#include "library/windows/database_window.h"

#include "playback/state/shell_state.h"

#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QToolButton>

namespace zv {

namespace {

// "English|Italian" lines of the compiled-in table.
const QHash<QString, QString>& italianTexts() {
  // Read once, on the first request, and kept for the rest of the run. If the resource cannot be
  // opened the table stays empty and texts remain English.
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    QFile f(QStringLiteral(":/library/database_window_it.txt"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
      for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const int bar = line.indexOf(QLatin1Char('|'));
        // Lines without a bar, or with nothing before it, are skipped. Only the first bar
        // separates, so "Close|Chiudi" maps "Close" to "Chiudi"; a repeated English text takes the
        // later translation. The lookup needs the exact English text, since only the Italian side
        // is trimmed.
        if (bar > 0) t.insert(line.left(bar), line.mid(bar + 1).trimmed());
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

QString TFormDB::Text(const QString& english) {
  // The language code matches in either case. A text missing from the table comes back in English,
  // so an incomplete table never leaves a blank.
  if (InterfaceLanguageCode.compare(QStringLiteral("IT"), Qt::CaseInsensitive) != 0) return english;
  return italianTexts().value(english, english);
}

void TFormDB::ApplyTexts() {
  const std::pair<QToolButton*, const char*> hints[] = {
      {SpeedNewDB, "Create new and empty database"},
      {SpeedLoadDB, "Open an existing database"},
      {SpeedSaveDB, "Save database with name"},
      {SpeedImportSongs, "Import (add) song/s to database"},
      {SpeedWebReceive, "Download database online"},
      {SpeedWebSend, "Upload database online"},
      {SpeedWebSettings, "Database online syncro options"},
      {ButtonClose, "Close"},
      {SpeedFilterOn, "Song filter [F3]"},
      {SpeedRemoveFilter, "Remove filters"},
      {SpeedSelectAll, "Selection mode (ON/OFF)"},
      {SpeedSearch, "Search a record"},
      {SpeedCopySongslist, "Copy/Move in songlist"},
      {SpeedOrphans, "Check missing files (orphans)"},
      {SpeedDeleteSongs, "Delete song/s"},
      {SpeedFontDec, "Decrease font [Ctrl -]"},
      {SpeedFontInc, "Increase Font [Ctrl +]"},
      {SpeedSonglistEditor, "Song list editor"},
      {SpeedCustomizeGrid, "Database setup and options"},
  };
  for (const auto& [button, text] : hints) button->setToolTip(Text(QString::fromLatin1(text)));
  setWindowTitle(Text(QStringLiteral("Database")));
  // These buttons use their present label as the lookup key, so it must still be the English text
  // here; a label not in the table stays unchanged.
  for (QPushButton* b : {ButtonOrphans, ButtonFilter, ButtonClearFilter, ButtonCloseFilter, ButtonCancel})
    b->setText(Text(b->text()));
}

}  // namespace zv
