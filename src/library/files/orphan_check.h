// The missing-file check over the rows of a song view (the marks held in one batch, written at the end)
// and the repair of the found paths, paired with their rows by song id. Both run in steps.
#pragma once

#include "library/files/file_search.h"

#include <vector>

namespace zv {

class TSongView;

// A song file counts as missing when its path is empty or names no file.
bool SongFileMissing(const QString& path);

class TOrphanCheck {
public:
  explicit TOrphanCheck(TSongView& view) : view_(view) {}
  // Clears every mark in the database (and in the view) and starts the batch; false on a database error.
  bool Start();
  // Checks up to `rows` more rows; true while rows remain.
  bool Step(int rows);
  // Writes the marks, or drops them when cancelled; false (the view's LastError) when the write failed.
  bool Finish(bool cancelled);
  int Done() const { return next_; }
  int Total() const { return total_; }

  TOrphansArray List;    // the missing files, in the order of the view
  std::vector<int> Ids;  // the song of each entry

private:
  TSongView& view_;
  int next_ = 0;
  int total_ = 0;
};

class TOrphanRepair {
public:
  TOrphanRepair(TSongView& view, const TOrphansArray& list, const std::vector<int>& ids)
      : view_(view), list_(list), ids_(ids) {}
  void Start();
  bool Step(int entries);
  bool Finish(bool cancelled);
  int Done() const { return next_; }
  int Repaired() const { return repaired_; }

private:
  TSongView& view_;
  TOrphansArray list_;
  std::vector<int> ids_;
  int next_ = 0;
  int repaired_ = 0;
};

}  // namespace zv
