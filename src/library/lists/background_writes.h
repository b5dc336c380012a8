// Whole-file rewrites off the window thread: a song's start must not wait for the disk to sync. Writes
// are done in turn on one worker; the newest bytes queued for a file are the ones it ends with.
#pragma once

#include <QByteArray>
#include <QString>

namespace zv {

// Queues `bytes` to replace `fileName` (as ReplaceFileContents does); bytes queued before for the same
// file and not written yet are dropped. A failure is logged under `logTag` and shown to the user (once
// for a file until it is written again).
void ReplaceFileLater(const QString& fileName, const QByteArray& bytes, const QString& logTag);
// Writes everything queued now, on the caller's thread, after any write under way. False when a file
// queued since the last call could not be written.
bool FinishFileWrites();

}  // namespace zv
