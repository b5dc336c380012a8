// The multitrack package creator window: a main track picked in the file browser, the other tracks of its
// folder, the header's texts and the tracks left out of key changes, then the package saved and played or
// browsed to. Three views: empty, editing, created.
#pragma once

#include <QString>
#include <QWidget>

#include "playback/players/zmt_header.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zv {

class TFormZmt : public QWidget {
  Q_OBJECT

public:
  explicit TFormZmt(QWidget* parent = nullptr);

  QPushButton* ButtonZmtMainTrack = nullptr;
  QPushButton* ButtonRemoveExtra = nullptr;
  QLabel* LabelFile = nullptr;
  QLabel* LabelFileName = nullptr;
  QPushButton* ButtonClose = nullptr;
  QWidget* PanelClient = nullptr;
  QLabel* LabelTotTracks = nullptr;
  QLineEdit* EditTitle = nullptr;
  QLineEdit* EditGen = nullptr;
  QLineEdit* EditKey = nullptr;
  QLineEdit* EditArtist = nullptr;
  QLineEdit* EditAuthor = nullptr;
  QWidget* BottomBar1 = nullptr;
  QPushButton* ButtonSave = nullptr;
  QWidget* PanelCreated = nullptr;
  QLabel* Label8 = nullptr;
  QPushButton* ButtonLoad = nullptr;
  QPushButton* ButtonBrowse = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  // SaveDialog1: the save dialog is asked through SaveFileLater with this filter (it prompts to overwrite).
  static inline const QString SaveDialog1Filter = QStringLiteral("Zonvale multi track|*.zmt");

  void FormCreate();
  void FormShow();
  void FormHide();
  void ButtonCloseClick();
  void ButtonRemoveExtraClick();
  void ButtonZmtMainTrackClick();
  void NotTranspOnChange(QCheckBox* box);
  void ButtonSaveClick();
  void ButtonLoadClick();
  void ButtonBrowseClick();

  void PickZmtTrackFolder(const QString& MainTrack);
  void ShowZmtTracks();
  // The header of the package the window would save now.
  Tzmt BuildZmtHeader() const;
  bool Saving() const { return saving_; }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void buildUi();
  void createPackage(const QString& chosen);
  void saveEnded(const QString& written);

  QTimer* progressTimer_ = nullptr;
  bool saving_ = false;
};

}  // namespace zv
