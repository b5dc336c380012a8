// An open list of songs for the player's tests: its next song moves down the list, and after the
// last one (or after every song, with stopAfterEach) the list ends: NextSongIsStop and "STOP".
// Header-only: for the test programs that link the player core.
#pragma once

#include "playback/services/library_services.h"
#include "playback/state/player_state.h"

#include <functional>
#include <utility>
#include <vector>

namespace zv::test {

class FakeSongList : public LibraryServices {
public:
  // `showNext` receives the next-song caption: the next title, or "STOP".
  FakeSongList(std::vector<SongRow> rows, std::function<void(const QString&)> showNext)
      : rows_(std::move(rows)), showNext_(std::move(showNext)) {}
  int ListSongCount() override { return int(rows_.size()); }
  int SelectedSongIndex() override { return selected; }
  SongRow SongAt(int i) override { return rows_[std::size_t(i)]; }
  void ShowNextSong() override {
    ++selected;
    NextSongIsStop = stopAfterEach || selected >= int(rows_.size());
    if (NextSongIsStop) {
      showNext_(QStringLiteral("STOP"));
      return;
    }
    const SongRow& r = rows_[std::size_t(selected)];
    NextSong = MEDIA_FILE{};
    NextSong.id = r.id;
    NextSong.filename = r.filename;
    NextSong.title = r.title;
    showNext_(r.title);
  }
  int selected = 0;
  bool stopAfterEach = false;

private:
  std::vector<SongRow> rows_;
  std::function<void(const QString&)> showNext_;
};

}  // namespace zv::test
