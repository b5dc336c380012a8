// PDF sheets through the real program: a PDF song's start opens the sheet window on page 1 and the stop
// closes it; the sheet routines turn and pick pages, and do nothing before the window exists.
#include "../shell_fixture.h"

#include "media/pdf/pdf_window.h"
#include "platform/pdf/pdf_view.h"
#include "playback/start/song_start.h"
#include "playback/transport/transport.h"
#include "shell/panels/song_sheets_pdf.h"
#include "../../playback/log_capture.h"

#include "pdf_fixtures.h"
#include "test_support.h"

#include <QLabel>

namespace zv::test {
namespace {

class PdfSheetsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    PdfModeIndex = 0;
    startWithManualEngine();
    pdf = QString::fromStdString(dir.file("sheet.pdf"));
    writeColourPdf(pdf, pageColours(3));
  }
  void TearDown() override {
    PdfSheetShown = false;
    ShellTest::TearDown();
  }
  TempDir dir;
  QString pdf;
};

TEST_F(PdfSheetsTest, APdfSongOpensTheSheetOnPageOneAndTheStopClosesIt) {
  // Before the window exists the routines do nothing.
  ClosePdfSheet();
  PdfSheetNextPage();
  SetPdfPage(2);
  ReopenPdfSheet();
  ASSERT_EQ(FormPdf, nullptr);

  LogCapture log;
  START_SONG(0, pdf, false, false, false);
  ASSERT_EQ(CurrentSong.tipo, mftPdf);
  ASSERT_NE(FormPdf, nullptr);
  EXPECT_EQ(FormPdf->parentWidget(), wMainW);
  EXPECT_TRUE(FormPdf->isVisible());
  EXPECT_TRUE(PdfSheetShown);
  EXPECT_EQ(FormPdf->LabelPage->text(), QStringLiteral("1/3"));
  EXPECT_TRUE(log.lines().contains(QStringLiteral(" log: pdf finish routine")));

  PdfSheetNextPage();
  EXPECT_EQ(FormPdf->PdfView->CurrentPageIndex(), 1);
  PdfSheetPrevPage();
  EXPECT_EQ(FormPdf->PdfView->CurrentPageIndex(), 0);
  SetPdfPage(3);
  EXPECT_EQ(FormPdf->PdfView->CurrentPageIndex(), 2);
  SetPdfPage(4);  // past the end
  EXPECT_EQ(FormPdf->PdfView->CurrentPageIndex(), 2);

  stop();
  EXPECT_FALSE(FormPdf->isVisible());
  EXPECT_FALSE(PdfSheetShown);
  EXPECT_TRUE(log.lines().contains(QStringLiteral(" log: close pdf")));

  ReopenPdfSheet();
  EXPECT_TRUE(FormPdf->isVisible());
  EXPECT_EQ(FormPdf->PdfView->CurrentPageIndex(), 0);
  wMainW->PanelTEXT->show();
  CloseTextAndPdf(*wMainW);
  EXPECT_FALSE(FormPdf->isVisible());
  EXPECT_TRUE(wMainW->PanelTEXT->isHidden());
}

}  // namespace
}  // namespace zv::test
