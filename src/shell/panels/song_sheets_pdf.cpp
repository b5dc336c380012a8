#include "shell/panels/song_sheets_pdf.h"

#include "media/pdf/pdf_window.h"
#include "platform/pdf/pdf_document.h"
#include "playback/messages/log.h"
#include "shell/window/main_window.h"

namespace zv {

void OpenPdfSheet(TwMainW& window, const QString& fileName) {
  // Owned by the main window so that it goes with it; a window of its own all the same.
  if (!FormPdf) new TFormPdf(&window);
  FormPdf->Show(fileName);
  // A sheet that cannot be read shows an empty page: the user is told why.
  if (!FormPdf->PdfDocument || !FormPdf->PdfDocument->Document()) window.Warning(QLatin1String(kFileNotValid));
  LogMsg(QStringLiteral("pdf finish routine"));
}

void ClosePdfSheet() {
  if (!FormPdf) return;
  FormPdf->ButtonCloseClick();
  LogMsg(QStringLiteral("close pdf"));
}

void ReopenPdfSheet() {
  if (!FormPdf) return;
  FormPdf->show();
  LogMsg(QStringLiteral("reopen pdf"));
}

void PdfSheetNextPage() {
  if (!FormPdf) return;
  FormPdf->GotoNextPage();
  LogMsg(QStringLiteral("reopen pdf"));
}

void PdfSheetPrevPage() {
  if (!FormPdf) return;
  FormPdf->GotoPrevPage();
  LogMsg(QStringLiteral("reopen pdf"));
}

void SetPdfPage(int page) {
  if (FormPdf) FormPdf->GotoPage(page - 1);
}

void CloseTextAndPdf(TwMainW& window) {
  if (FormPdf) FormPdf->close();
  window.PanelTEXT->hide();
}

}  // namespace zv
