// The search text of one cached song list: every song's title, file name and singer upper-cased into one
// string, so that a filter typed by the user is found with one scan of it instead of three per song.
#pragma once

#include "library/songs/song_record.h"

#include <QString>
#include <vector>

namespace zv {

class TSongSearchText {
public:
  // Upper-cases character by character, so that positions in the text stay those of the songs' fields.
  static QString Fold(const QString& text);

  void Build(const TListSongs& songs);
  void Clear();
  bool Ready() const { return ready_; }

  // Matched[i] := the song's title (or, with Ext, also its file name or singer) holds Filter, which must
  // be folded and not empty.
  void Match(const QString& filter, bool ext, std::vector<char>& matched) const;

private:
  // Per song: where its title, file name and singer begin; each field ends one before the next begins.
  struct Starts {
    qsizetype title, filename, singer;
  };
  QString text_;
  std::vector<Starts> starts_;  // one more than there are songs: the end of the text
  bool ready_ = false;
};

}  // namespace zv
