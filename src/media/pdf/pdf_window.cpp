/*
 * Opens PdfFileToShow in a fresh document and view each time the sheet is shown, and turns pages
 * or changes the mode on request. Qt's events and the button signals end in the Form and Button
 * methods, which work on the one PdfDocument and PdfView pair. Both are null until the first
 * FormShow, so methods that can run earlier check for them. A timer started by FormShow refreshes
 * the labels and gives the keyboard back.
 */
#include "media/pdf/pdf_window.h"

#include "library/windows/interface_utils.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_log.h"
#include "platform/pdf/pdf_view.h"
#include "playback/gui/forms.h"
#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/shell_state.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cmath>

namespace zv {
namespace {

const QString kMainWindow = QStringLiteral("wMainw");
const QString kFileBrowser = QStringLiteral("FormBrowserIos");

struct TPdfMode {
  TNatPdfDisplayMode mode;
  const char* caption;
};
// PdfModeIndex indexes this table, so the order here is also the order in which the mode button
// steps.
constexpr std::array<TPdfMode, 4> kModes{{
    {TNatPdfDisplayMode::SinglePage, "MODE : SinglePage"},
    {TNatPdfDisplayMode::SinglePageContinuous, "MODE : Page Continuous"},
    {TNatPdfDisplayMode::TwoUp, "MODE : 2Pages"},
    {TNatPdfDisplayMode::TwoUpContinuous, "MODE : MultiPage"},
}};

// The wrappers' failed checks go to the developer log like every other line.
[[maybe_unused]] const bool pdfLinesLogged = [] {
  // Runs while the program's statics are initialised; the constant exists only to make that
  // happen.
  pdf::setLogHandler([](const QString& tag, const QString& text) { LogTag(tag, text); });
  return true;
}();

// The keyboard goes back to the main window (or the open browser) while the sheet stays above it: raising
// the main window would bury the sheet where no window manager keeps it on top.
void activateMainOrBrowser() { FocusFormByName(FileBrowserOpen ? kFileBrowser : kMainWindow); }
void focusMain() { FocusFormByName(kMainWindow); }

}  // namespace

TFormPdf::TFormPdf(QWidget* owner, const QString& filename, const QString&)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  buildUi();
  // An empty name leaves the file chosen earlier in place.
  if (!filename.isEmpty()) PdfFileToShow = filename;
  FormPdf = this;
}

TFormPdf::~TFormPdf() {
  PdfView.reset();  // before the document it shows
  PdfDocument.reset();
  // Only the window that is still registered clears the pointer; a newer one keeps its own entry.
  if (FormPdf == this) FormPdf = nullptr;
}

// The name is stored first because FormShow reads it. A hidden window reaches FormShow through
// showEvent, a visible one gets no such event and needs the direct call.
void TFormPdf::Show(const QString& filename) {
  PdfFileToShow = filename;
  if (isVisible())
    FormShow();  // shown already: the new file opens all the same
  else
    show();
}

void TFormPdf::GotoPage(int pageNum) {
  if (PdfView) PdfView->GoToPage(pageNum);
}

void TFormPdf::GotoNextPage() {
  if (PdfView) PdfView->GoToNextPage();
}

void TFormPdf::GotoPrevPage() {
  if (PdfView) PdfView->GoToPreviousPage();
}

void TFormPdf::SetPdfModeView(int mode) {
  if (!PdfView) return;
  // A mode outside 0 to 3 leaves display and caption alone, yet automatic scaling is still
  // switched on.
  if (mode >= 0 && mode < static_cast<int>(kModes.size())) {
    PdfView->SetDisplayMode(kModes[mode].mode);
    ButtonPdfMode->setText(QString::fromLatin1(kModes[mode].caption));
  }
  PdfView->SetAutoScales(true);
}

void TFormPdf::RefeshPageIndex() {
  const int count = PdfDocument ? PdfDocument->PageCount() : 0;
  const int current = PdfView ? PdfView->CurrentPageIndex() : 0;
  // The view counts from 0, the label from 1: index 2 of 10 pages reads 3/10.
  LabelPage->setText(QString::number(current + 1) + u'/' + QString::number(count));
}

void TFormPdf::FormShow() {
  if (CONTROLS_SIZE <= 4) {
    const double f = ScaleFactorValue(static_cast<TZVScaleFactor>(CONTROLS_SIZE));
    ScaleWidget(PanelBottom, f, f);
  }
  // The view refers to the document, so it goes first. Both are released before the next file is
  // opened.
  PdfView.reset();
  PdfDocument.reset();
  PdfDocument = std::make_unique<TNatPdfDocument>(PdfFileToShow, QString());
  PdfView = std::make_unique<TNatPdfView>(*PdfDocument, PanelView);
  PdfView->GoToPage(0);
  // The view is new and knows nothing of the mode chosen before, so it is applied again.
  SetPdfModeView(PdfModeIndex);
  PdfView->SetAutoScales(true);
  // If the panel keeps its size, no resize event comes, and the new view would be left without its
  // bounds.
  PanelViewResize();
  RefeshPageIndex();
  Timer1->start();
  PdfSheetShown = true;
  raise();  // shown again over a main window that was raised meanwhile
  focusMain();
}

void TFormPdf::FormHide() { PdfSheetShown = false; }

void TFormPdf::FormClose() { LogMsg(QStringLiteral("pdfclose")); }

void TFormPdf::FormActivate() { activateMainOrBrowser(); }

void TFormPdf::FormKeyDown(int key) {
  if (key == Qt::Key_Escape)
    close();
  else if (key == Qt::Key_PageUp)
    GotoPrevPage();
  else if (key == Qt::Key_PageDown)
    GotoNextPage();
  focusMain();
}

void TFormPdf::FormMouseUp() { focusMain(); }

void TFormPdf::PanelViewResize() {
  if (PdfView) PdfView->SetBoundsRect(PanelView->rect());
  LogMsg(QStringLiteral("PDf panel resized"));
}

void TFormPdf::ButtonScrollUpMouseDown() {
  GotoPrevPage();
  Timer1Tag = 0;
}

void TFormPdf::ButtonScrollDownMouseDown() {
  GotoNextPage();
  Timer1Tag = 0;
}

void TFormPdf::ButtonPdfModeClick() {
  // Steps 0, 1, 2, 3 and back to 0.
  PdfModeIndex = PdfModeIndex > 2 ? 0 : PdfModeIndex + 1;
  SetPdfModeView(PdfModeIndex);
  Timer1Tag = 0;
}

void TFormPdf::ButtonCloseClick() {
  Timer1Tag = 0;
  close();
}

void TFormPdf::Timer1Timer() {
  if (PdfView) RefeshPageIndex();
  LabelTime->setText(SecondsToMinSec(static_cast<std::int32_t>(std::trunc(PositionSec))));
  // Ticks 1 to 5 after a button press stop here; the sixth goes on, resets the count and may move
  // the focus.
  if (++Timer1Tag <= 5) return;
  Timer1Tag = 0;
  // Only when the sheet itself holds the keyboard, so that focus is not pulled from another
  // window.
  if (isActiveWindow()) activateMainOrBrowser();
}

void TFormPdf::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for instance on restoring a minimised window.
  // Reopening the file then would throw the reader back to page 1.
  if (!event->spontaneous()) FormShow();
}

void TFormPdf::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

void TFormPdf::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();  // a top-level window without delete-on-close only hides
}

void TFormPdf::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Activation is passed straight on, and FormActivate gives the keyboard away again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFormPdf::keyPressEvent(QKeyEvent* event) { FormKeyDown(event->key()); }

void TFormPdf::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  FormMouseUp();
}

bool TFormPdf::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PanelView && event->type() == QEvent::Resize) PanelViewResize();
  // The resize is only observed: the base filter's answer lets the panel handle it as usual.
  return QWidget::eventFilter(watched, event);
}

}  // namespace zv
