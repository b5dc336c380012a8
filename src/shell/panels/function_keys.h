// The function-key row: eighteen buttons that jump to the song's markers (with a bar-synchronised
// mode) or open and delete the saved F10 lists.
#pragma once

#include <QString>

#include <array>

class QGridLayout;
class QPushButton;

namespace zv {

class TwMainW;

enum TFNButtonsMode { fnMarkers, fnF10Open, fnF10Save };
inline TFNButtonsMode FnButtonsMode = fnMarkers;
inline bool FnDeleteMode = false;  // the next press of a list button deletes that list

class TFunctionKeys {
public:
  explicit TFunctionKeys(TwMainW& window);  // makes the row (function_keys_ui.cpp) and wires it

  void ButtonMarkersClick();
  // Captions and enabled state of the row for FnButtonsMode; without `noAutoHide` the main tick hides
  // the row after a while.
  void FillFunctionKeyButtons(bool noAutoHide);
  void FunctionKeyPressed(int index);  // 1..18
  void ButtFNClick(QPushButton* button);
  void ToggleMarkerSyncMode();
  void SimMarkersClick(int index);  // a number key or a letter of the keyboard map: button `index`
  void GridLayoutFNResize();
  // Opens the saved list of that caption as the F10 list (the answer of the "modified" question).
  void OpenNamedF10List(const QString& caption);
  // The tick duty: the current marker in yellow, the delete mode blinking.
  void UpdateFunctionKeys(int tick);

  QGridLayout* GridLayoutFN = nullptr;
  std::array<QPushButton*, 18> ButtFN{};  // ButtFN1..ButtFN18; the index is the "Tag" property

private:
  void CreateControls();  // function_keys_ui.cpp
  TwMainW& w_;
};

}  // namespace zv
