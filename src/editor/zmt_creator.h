// Making a multitrack package: the header in the working folder, then the tracks and the header zipped on
// a worker thread into a file beside the target, renamed over it only when complete.
#pragma once

#include "playback/players/zmt_header.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

// The last package created (empty when none); kept while the program runs.
inline QString CreatedZmtPath;

// `done` gets Target on the window thread when the package was written, else an empty string (an old
// package at Target is then left as it was). A failure before the zip answers at once.
void createZmtFile(const Tzmt& Header, const QStringList& Files, const QString& Target,
                   std::function<void(const QString& written)> done);

// The chosen save name with its extension made ".zmt" (appended when it has none).
QString ZmtTargetName(const QString& chosen);

}  // namespace zv
