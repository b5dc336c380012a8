// The main window's PDF sheet routines over the PDF window: open (making the window on first use), close,
// reopen, turn and pick pages. All but OpenPdfSheet do nothing while the window does not exist yet.
#pragma once

#include <QString>

namespace zv {

class TwMainW;

void OpenPdfSheet(TwMainW& window, const QString& fileName);
void ClosePdfSheet();
void ReopenPdfSheet();
void PdfSheetNextPage();
void PdfSheetPrevPage();
void SetPdfPage(int page);  // from 1
// Closes the PDF window, then hides the text sheet (always).
void CloseTextAndPdf(TwMainW& window);

}  // namespace zv
