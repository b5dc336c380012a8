/*
 * Runs two passes over a song view in small steps: one marks the rows whose file is missing, the
 * other writes found paths back and removes the marks. Each pass needs Start, then Step until it
 * returns false, then Finish, which applies or cancels the batch. List and Ids grow together, so
 * the same index names the file and its song.
 */
#include "library/files/orphan_check.h"

#include "library/songs/song_view.h"

#include <QFileInfo>

namespace zv {

bool SongFileMissing(const QString& path) { return path.isEmpty() || !QFileInfo(path).isFile(); }

bool TOrphanCheck::Start() {
  if (!view_.ClearOrphanMarks()) return false;
  List.clear();
  Ids.clear();
  next_ = 0;
  total_ = view_.RowCount();
  view_.StartBatch();
  return true;
}

bool TOrphanCheck::Step(int rows) {
  // Rows whose file exists count towards the limit too, so it bounds the file checks made per
  // call.
  for (int n = 0; n < rows && next_ < total_; ++n, ++next_) {
    const QString path = view_.Field(next_, QStringLiteral("FILENAME")).toString();
    if (!SongFileMissing(path)) continue;
    view_.BatchSet(next_, QStringLiteral("IS_ORPHAN"), QStringLiteral("Y"));
    List.push_back({path, QFileInfo(path).fileName(), false});
    Ids.push_back(view_.IdAt(next_));
  }
  return next_ < total_;
}

bool TOrphanCheck::Finish(bool cancelled) {
  if (cancelled) {
    view_.CancelBatch();
    return true;
  }
  return view_.ApplyBatch();
}

void TOrphanRepair::Start() {
  next_ = 0;
  repaired_ = 0;
  view_.StartBatch();
}

bool TOrphanRepair::Step(int entries) {
  const int n = static_cast<int>(std::min(list_.size(), ids_.size()));
  for (int k = 0; k < entries && next_ < n; ++k, ++next_) {
    if (!list_[next_].repaired) continue;
    // The row is looked up by song id, not by a remembered position. An entry whose song is not in
    // the view is skipped and not counted as repaired.
    const int row = view_.RowOfId(ids_[next_]);
    if (row < 0) continue;
    view_.BatchSet(row, QStringLiteral("IS_ORPHAN"), QString());
    view_.BatchSet(row, QStringLiteral("FILENAME"), list_[next_].filenamepath);
    ++repaired_;
  }
  return next_ < n;
}

bool TOrphanRepair::Finish(bool cancelled) {
  if (cancelled) {
    view_.CancelBatch();
    return true;
  }
  return view_.ApplyBatch();
}

}  // namespace zv
