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
  // Captions, tags and enabled state of the row for FnButtonsMode; `autoHide` arms the row's auto-hide.
  void FillFunctionKeyButtons(bool autoHide);
  void FunctionKeyPressed(int index);  // 1..18
  void ButtFNClick(QPushButton* button);
  void ToggleMarkerSyncMode();
  void SimMarkersClick(int index);  // a number key or a letter of the keyboard map: button `index`
  void GridLayoutFNResize();
  void OpenNamedF10List(const QString& caption);
  // The tick duty: the current marker in yellow, the delete mode blinking.
  void UpdateFunctionKeys(int tick);

  QGridLayout* GridLayoutFN = nullptr;
  std::array<QPushButton*, 18> ButtFN{};  // ButtFN1..ButtFN18; the index is the "Tag" property

private:
  void CreateControls();  // function_keys_ui.cpp
  TwMainW& w_;
};

// The file of a named F10 list; empty when the caption is no plain file name.
QString NamedF10ListPath(const QString& caption);

}  // namespace zv
