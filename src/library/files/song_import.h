// Importing one song file into the database: its kind, whether it plays and has lyrics (a probe through
// the real song start), and its title, singer, author and tempo as the file itself gives them.
#pragma once

#include <QString>

namespace zv {

enum TDbImportResult { dbImportOk = 0, dbImportSkipped = 1, dbImportFailed = 2 };

// The digest every imported song gets until one is computed.
inline const QString kPlaceholderSongDigest = QStringLiteral("00000000000000000000000000000000");

// Adds the file to list SonglistId inside an import of SongStore (StartImport .. EndImport, opened by the
// caller). Skipped when the import skips duplicates and the file is known; failed (logged, no row) when it
// does not play or cannot be read. Never raises. Stops what was playing.
TDbImportResult ImportSongFile(const QString& FileName, int SonglistId);

// Loads the file as the song start does without playing it (NO_AUTOSTART set meanwhile). False when no
// stream could be made ("invalid file " logged) or the song has no lyrics. The stream stays for the caller.
bool ProbeSongFile(const QString& FileName);

// Title, singer and tempo of a MIDI file whose lyrics are system-exclusive lines, from what the probe
// left in MidiFileObj and MidiEvents (the file is read when the object holds none). Tempo 120 when the
// file gives no usable tempo.
void ReadSysexSongInfo(const QString& FileName, QString& Title, QString& Singer, int& Tempo);

}  // namespace zv
