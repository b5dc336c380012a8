// A zip song: its MP3 and CD+G members unpacked into the player slot's temporary files.
#pragma once

#include <QString>

namespace zv {

// LocalPath/temp_<slot>.mp3 and .cdg of the current player slot (the song still fading in the other slot
// keeps its own files).
QString CdgZipTempMp3Path();
QString CdgZipTempCdgPath();

// Closes the CD+G reader, deletes the slot's temporary files, then unpacks the first member whose name
// ends in "MP3" and, only when there is one, the first ending in "CDG" (any case). 2: both, 1: the MP3
// alone, 0: no MP3. A zip that cannot be opened or read gives 0 with the reason in `error` (when given)
// and in the log; nothing is raised.
int checkCdgZipFile(const QString& zip, QString* error = nullptr);

// The answer checkCdgZipFile would give, from the member names alone (nothing is unpacked): 2 an MP3 and
// a CD+G member, 1 the MP3 alone, 0 no MP3 or a zip that cannot be opened or listed (reason in `error`).
int CdgZipMemberKind(const QString& zip, QString* error = nullptr);

}  // namespace zv
