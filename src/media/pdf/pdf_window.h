// The PDF sheet window: a PDF song or side sheet on top of the main window, its page and mode buttons and
// the song time; it keeps handing the keyboard back to the main window (or the open file browser).
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace zv {

class TNatPdfDocument;
class TNatPdfView;

// The file the next show opens.
inline QString PdfFileToShow;

class TFormPdf : public QWidget {
  Q_OBJECT

public:
  // A non-empty file name becomes PdfFileToShow; `parameter` is not used.
  explicit TFormPdf(QWidget* owner = nullptr, const QString& filename = {}, const QString& parameter = {});
  ~TFormPdf() override;

  QWidget* PanelBottom = nullptr;
  QPushButton* ButtonScrollUp = nullptr;
  QPushButton* ButtonScrollDown = nullptr;
  QPushButton* ButtonPdfMode = nullptr;
  QLabel* LabelPage = nullptr;
  QLabel* LabelTime = nullptr;
  QPushButton* ButtonClose = nullptr;
  QWidget* PanelView = nullptr;
  QTimer* Timer1 = nullptr;
  int Timer1Tag = 0;  // ticks since the last button press

  std::unique_ptr<TNatPdfDocument> PdfDocument;
  std::unique_ptr<TNatPdfView> PdfView;

  // PdfFileToShow := filename, then the window shows (and opens it afresh at page 1).
  void Show(const QString& filename);
  void GotoPage(int pageNum);  // from 0
  void GotoNextPage();
  void GotoPrevPage();
  void SetPdfModeView(int mode);
  void RefeshPageIndex();
  void RefreshPageIndex() { RefeshPageIndex(); }

  void FormShow();
  void FormHide();
  void FormClose();
  void FormActivate();
  void FormKeyDown(int key);
  void FormMouseUp();
  void PanelViewResize();
  void ButtonScrollUpMouseDown();
  void ButtonScrollDownMouseDown();
  void ButtonPdfModeClick();
  void ButtonCloseClick();
  void Timer1Timer();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildUi();
};

// The window, while it exists (made on the first PDF sheet, kept until its owner goes).
inline TFormPdf* FormPdf = nullptr;

}  // namespace zv
