// The YouTube window: the terms question, the search (catalogue and online) with its result list, and
// the player view (captions, seek bar, transport row). The video plays in the main window's browser,
// which this window drives through short commands and their answers, polled every 100 ms.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zv {

class TWebView;
class WebBrowser;

class TFormYoutube : public QWidget {
  Q_OBJECT

public:
  // `browser`: the browser that plays (the main window's); null: the media host's.
  explicit TFormYoutube(QWidget* owner = nullptr, WebBrowser* browser = nullptr);
  ~TFormYoutube() override;

  // The player view.
  QWidget* PanelYTB = nullptr;
  TWebView* WebBrowser1 = nullptr;  // only the maker's catalogue page, when idle
  QWidget* PanelBottom = nullptr;
  QProgressBar* ProgressSeek = nullptr;
  QLabel* LabelCurrent = nullptr;
  QLabel* LabelNext = nullptr;
  QWidget* Layout1 = nullptr;
  QPushButton* ButtonCurrSonglist = nullptr;
  QPushButton* ButtonSonglist = nullptr;
  QPushButton* ButtonPlay = nullptr;
  QPushButton* ButtonYTBcreate = nullptr;
  QLabel* LabelTime = nullptr;
  QLabel* LabelDuration = nullptr;
  QPushButton* ButtonYtbStop = nullptr;
  QPushButton* ButtonStartPlay = nullptr;
  QPushButton* ButtonSTOPSimple = nullptr;
  QTimer* TimerEvent = nullptr;
  // The search.
  QWidget* PanelSearch = nullptr;
  QWidget* PanelTop = nullptr;
  QLabel* LabelTitle = nullptr;
  QPushButton* ButtonSearch = nullptr;
  QLineEdit* EditTitle = nullptr;
  QPushButton* ButtonClose = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Image1 = nullptr;
  QWidget* PanelLoading = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* ListBox1 = nullptr;
  // The terms.
  QWidget* PanelYoutubeTerms = nullptr;
  QLabel* LabelYTBinfo = nullptr;
  QLabel* LabelreadTerms = nullptr;
  QLabel* LabelQuestion = nullptr;
  QPushButton* ButtonAgree = nullptr;
  QPushButton* ButtonCancel = nullptr;

  // The poll's state.
  bool RequestDuration = false;  // ask the duration on the next tick
  bool RequestStop = false;      // the page reported the end: stop on the next tick
  bool StopGesture = false;      // the pointer has just been over the seek bar
  int TimeToSeekOff = 0;         // ms the seek bar stays enabled
  int TimerCycles = 0;
  WebBrowser* TMSFNCWebBrowser = nullptr;
  WebBrowser* CatalogueBrowser = nullptr;  // WebBrowser1 unless a test replaces it
  int PageGeneration = 0;        // one per page loaded: older pages' answers are dropped
  bool EndHandled = false;       // this page's end has been handled

  // Sends a command; with `answered`, its answer goes to JresultAction unless the page changed since.
  void Send(const QString& command, bool answered = false);

  // Player control.
  void ButtonPlayClick();
  void Seek_YTBPERC(float nperc);
  void ToneSet(int nVal);
  void VolumeSet(int nVal);
  void JresultAction(const QString& jresString);
  void YtbEnded();
  void TimerEventTimer();

  // The window.
  void FormShow();
  void FormHide();
  void SET_SIZE();
  void LoadLanguages();
  void ButtonAgreeClick();
  void ButtonCancelClick();
  void LabelreadTermsClick();
  void ShowYtbControls(bool show);
  void PanelBottomMouseEnter();
  void ProgressSeekMouseEnter();
  void ProgressSeekMouseLeave();
  void ProgressSeekMouseDown(double x);
  void ProgressSeekMouseMove(double x);
  void ProgressSeekMouseUp();
  void LabelTimeClick();
  void LabelNextClick();
  void ButtonYTBStopClick();
  void ButtonCloseClick();
  void ButtonStartPlayClick();
  void ButtonYTBcreateClick();
  void ButtonCurrSonglistClick();
  void ButtonSonglistClick();

  // The search (catalogue and online).
  bool SearchRunning = false;
  void ButtonSearchClick();
  void FillYTBGrid(int nItems, bool showSearchMore);
  void ListBox1DblClick();
  void ListBox1KeyDown(int key);
  void EditTitleKeyDown(int key);

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildUi();
  void displayWork();
};

}  // namespace zv
