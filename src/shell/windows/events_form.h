// The song-events editor: the current song's timeline of key changes, sheets, page turns and volume
// changes, added at the play position, edited in a grid, tested and saved beside the song, while the
// song plays and is paused, restarted and sought from here.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace zv {

class TFormEvents : public QWidget {
  Q_OBJECT

public:
  explicit TFormEvents(QWidget* parent = nullptr);
  ~TFormEvents() override;

  void FormShow();
  void FormHide();
  void TimerEventsTimer();
  void ComboEvTypeChange();
  void ButtonADDClick();
  void ButtonDevEvClick();
  void ButtonExtraSelClick();
  void ButtonPlayClick();
  void ButtonRestartClick();
  void ButtonTestClick();
  void ButtonSaveClick();
  void ButtonRemoveClick();
  void ButtonCloseClick();
  // The edited cell's text, read as a whole number; anything else changes nothing.
  void StringGrid1EditingDone(int column, int row);
  void StringGrid1Resize();
  void ProgressSeekMouseEnter();
  void ProgressSeekMouseLeave();
  void ProgressSeekMouseDown(int x);
  void ProgressSeekMouseMove(int x);
  void ProgressSeekMouseUp();
  // The file browser closed after a choice for this editor (PickedFilePath).
  void ReturnPicked();
  void FillEventsGrid();

  QWidget* PanelTop = nullptr;
  QLabel* LabelCurrent = nullptr;
  QComboBox* ComboEvType = nullptr;
  QLabel* LabelInfo1 = nullptr;
  QLabel* LabelInfo2 = nullptr;
  QSpinBox* NumberBoxPar = nullptr;
  QPushButton* ButtonExtraSel = nullptr;
  QLabel* LabelParString = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* LabelTime = nullptr;
  QPushButton* ButtonADD = nullptr;
  QPushButton* ButtonDevEv = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QProgressBar* ProgressSeek = nullptr;
  QWidget* StatusBar1 = nullptr;
  QPushButton* ButtonPlay = nullptr;
  QPushButton* ButtonRestart = nullptr;
  QPushButton* ButtonTest = nullptr;
  QLabel* LabelEvFilename = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonRemove = nullptr;
  QPushButton* ButtonClose = nullptr;
  QTimer* TimerEvents = nullptr;

  bool FocusOnEVProgress = false;
  QString EventsFilePath;
  QString EventLinkedFile;
  int PassedEventRow = -1;
  int ShownEventRow = -1;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateControls();  // events_form_ui.cpp
  int selectedRow() const;
  bool filling_ = false;
};

inline TFormEvents* FormEvents = nullptr;

// The longest linked-file path an event record holds, in bytes of its code page.
inline constexpr int kEventTextBytes = 255;
// True when `path` survives the record unchanged: short enough and only characters of its code page.
bool FitsEventRecord(const QString& path);

}  // namespace zv
