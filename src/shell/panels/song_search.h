// The search bar over the song grid: the live filter, find-next and its commands, the long tap that
// re-opens the list with the filter, and the letter panel that jumps to initials.
#pragma once

#include <QString>

#include <array>

class QPushButton;
class QWidget;

namespace zv {

class TwMainW;

inline bool LettersPanelShown = false;  // the letter panel stands in place of the search bar

class TSongSearch {
public:
  explicit TSongSearch(TwMainW& window);  // makes the controls (song_search_ui.cpp) and wires them

  void EditSearchTyping();
  void ButtonSearchMouseDown();
  void ButtonSearchGesture();
  void SearchSongOrCommand();
  void ButtonABZExpandClick();
  void LecterSpButtonMouseDown(QPushButton* button);
  // The letter panel in place of the search bar, its buttons laid out (the open list's display).
  void ShowLettersPanel();
  void ArrangeLetterButtons(double width, double height);
  // The main tick's copy of the two check boxes into their options.
  void MirrorSearchChecks();

  QPushButton* ButtonSearch = nullptr;
  QPushButton* ButtonABZExpand = nullptr;
  QWidget* PanelLecters = nullptr;
  std::array<QPushButton*, 27> LecterSpButton{};  // LecterSpButton1..26, LecterSpbutton27 "<--"

private:
  void CreateControls();  // song_search_ui.cpp
  TwMainW& w_;
};

}  // namespace zv
