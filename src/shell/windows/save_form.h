// The song-settings save window: what "Save Song" keeps with the loaded song (key, volumes, tempo, the
// linked file, the start point and the mixer per channel), saved to the song's database row or to its
// settings file in the store folder. QuickSave saves without showing it.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace zv {

class TFormSave : public QWidget {
  Q_OBJECT

public:
  explicit TFormSave(QWidget* parent = nullptr);
  ~TFormSave() override;

  // The name (no folder) of the current song's settings file in the store folder: the open slot's own
  // file when it exists, else the general one (which a new file always gets).
  static QString SongSettingsFileNameFor(const QString& songFile, int slot);

  void FormShow();
  void FormHide();
  void FormClose();
  void ButtonSaveClick();
  void QuickSave();
  void ButtonDeleteClick();
  void ButtonCloseClick();

  // Row i (0..15) of the value table, found by its name ("LabelTr" + i and so on), ignoring case.
  QLabel* RowLabel(const QString& prefix, int row) const;

  QWidget* PanelTop = nullptr;
  QLabel* LabelFile = nullptr;
  QLabel* LabelFileName = nullptr;
  QLabel* LabelID = nullptr;
  QPushButton* ButtonClose = nullptr;
  QWidget* StatusBar1 = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QLabel* LabelFileZVS = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LabelVol = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* LabelKey = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* LabelTempo = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* LabelExtrafile = nullptr;
  QLabel* Label2nd = nullptr;
  QLabel* Label2ndVol = nullptr;
  QLabel* LabelStartPoint = nullptr;
  QLabel* LabelStartPointVal = nullptr;
  QScrollArea* VertScrollBox1 = nullptr;
  QLabel* LabelTitleTracks = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label24 = nullptr;
  QLabel* Label25 = nullptr;
  QLabel* Label4 = nullptr;

  bool FQuicksave = false;
  QString SongSettingsFileName;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateControls();  // save_form_ui.cpp
  void report(const QString& text);
  void fillValues();
};

inline TFormSave* FormSave = nullptr;

}  // namespace zv
