// The PDF sheet window offscreen: opening a file afresh on every show, the page label and buttons, the
// mode cycle, the keys, the focus handed back to the main window or the file browser, the bottom panel's
// scale, and a file that cannot be opened.
#include "media/pdf/pdf_window.h"

#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_view.h"
#include "playback/gui/widget_scale.h"
#include "playback/state/options.h"
#include "playback/state/shell_state.h"
#include "../playback/log_capture.h"

#include "pdf_fixtures.h"
#include "test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Runs the PDF form against a five-page file painted with one colour from pageColours per page, so
// the dominant colour of a grab of the view tells which page is really shown. window() builds the
// form on first use, which lets a test set PdfModeIndex or CONTROLS_SIZE before the form exists.
// Button signals and timer ticks are mostly fired by hand, so the tests don't depend on the real
// timer. The mode and the open flags are globals that outlast the form, hence they are reset both
// before and after each test.
class PdfWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    PdfModeIndex = 0;
    PdfSheetShown = false;
    FileBrowserOpen = false;
    SET_DEFAULT_OPTIONS();
    five = QString::fromStdString(dir.file("five.pdf"));
    test::writeColourPdf(five, colours);
    // The form is given no pointer to this widget, yet the focus test expects it to be activated,
    // so the object name has to stay as it is.
    main.setObjectName(QStringLiteral("wMainW"));
    main.show();
  }
  void TearDown() override {
    form.reset();
    PdfModeIndex = 0;
    PdfSheetShown = false;
    FileBrowserOpen = false;
  }
  TFormPdf& window() {
    if (!form) form = std::make_unique<TFormPdf>();
    return *form;
  }
  QColor shownColour() { return test::dominantColour(form->PdfView->View()->grab().toImage()); }

  test::TempDir dir;
  const QList<QColor> colours = test::pageColours(5);
  QString five;
  QWidget main;
  std::unique_ptr<TFormPdf> form;
};

TEST_F(PdfWindowTest, ShowOpensTheFileAtPageOneInTheKeptMode) {
  TFormPdf& w = window();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Zonvale PDF"));
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.size(), QSize(601, 752));
  w.Show(five);
  ASSERT_TRUE(w.PdfView);
  EXPECT_TRUE(PdfSheetShown);
  EXPECT_EQ(w.LabelPage->text(), QStringLiteral("1/5"));
  EXPECT_EQ(w.PdfView->View()->geometry(), w.PanelView->rect());
  EXPECT_EQ(shownColour(), colours[0]);
  w.ButtonScrollDown->pressed();
  w.Timer1Timer();
  EXPECT_EQ(w.LabelPage->text(), QStringLiteral("2/5"));
  EXPECT_EQ(shownColour(), colours[1]);
  // A second show opens the file afresh at page 1 and leaves one view.
  w.hide();
  EXPECT_FALSE(PdfSheetShown);
  w.show();
  EXPECT_EQ(w.PdfView->CurrentPageIndex(), 0);
  // Counts the direct children of that name: a view left over from the first show would make it 2.
  EXPECT_EQ(w.PanelView->findChildren<QWidget*>(QStringLiteral("PdfView"), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(PdfWindowTest, PagesByNumberAndByButton) {
  TFormPdf& w = window();
  w.Show(five);
  w.GotoPage(0);  // SetPdfPage(1)
  EXPECT_EQ(shownColour(), colours[0]);
  w.GotoPage(3);
  // GotoPage counts from 0 while the label counts from 1. Five pages have the indices 0 to 4, so 5
  // is refused and index 3 stays.
  w.GotoPage(5);  // past the end: nothing moves
  EXPECT_EQ(w.PdfView->CurrentPageIndex(), 3);
  w.ButtonScrollUp->pressed();
  EXPECT_EQ(w.PdfView->CurrentPageIndex(), 2);
  QTest::keyClick(&w, Qt::Key_PageDown);
  EXPECT_EQ(w.PdfView->CurrentPageIndex(), 3);
  QTest::keyClick(&w, Qt::Key_PageUp);
  EXPECT_EQ(w.PdfView->CurrentPageIndex(), 2);
  {
    test::LogCapture log;
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(log.lines().contains(QStringLiteral(" log: pdfclose")));
  }
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(PdfSheetShown);
}

TEST_F(PdfWindowTest, ModeButtonCyclesFromThreeAndTwoPageModesShowAPair) {
  // Starting at the last mode makes the first click show the wrap from 3 to 0.
  PdfModeIndex = 3;
  TFormPdf& w = window();
  w.Show(five);
  EXPECT_EQ(w.ButtonPdfMode->text(), QStringLiteral("MODE : MultiPage"));
  const struct {
    int index;
    const char* text;
    TNatPdfDisplayMode mode;
  } expected[] = {{0, "MODE : SinglePage", TNatPdfDisplayMode::SinglePage},
                  {1, "MODE : Page Continuous", TNatPdfDisplayMode::SinglePageContinuous},
                  {2, "MODE : 2Pages", TNatPdfDisplayMode::TwoUp},
                  {3, "MODE : MultiPage", TNatPdfDisplayMode::TwoUpContinuous}};
  for (const auto& e : expected) {
    // Any value but 0 will do: it lets the check below see that the click restarts the tick count.
    w.Timer1Tag = 4;
    w.ButtonPdfMode->click();
    EXPECT_EQ(PdfModeIndex, e.index);
    EXPECT_EQ(w.ButtonPdfMode->text(), QString::fromLatin1(e.text));
    EXPECT_EQ(w.PdfView->DisplayMode(), e.mode);
    EXPECT_EQ(w.Timer1Tag, 0);
    if (e.index == 2) {
      const QImage pair = w.PdfView->View()->grab().toImage();
      // A quarter and three quarters of the width are the middles of the two halves: for 600
      // pixels, x = 150 and x = 450, one on each page of the pair.
      EXPECT_EQ(QColor(pair.pixel(pair.width() / 4, pair.height() / 2)), colours[0]);
      EXPECT_EQ(QColor(pair.pixel(pair.width() * 3 / 4, pair.height() / 2)), colours[1]);
    }
  }
  // An unknown mode changes neither the view nor the caption.
  w.SetPdfModeView(7);
  EXPECT_EQ(w.PdfView->DisplayMode(), TNatPdfDisplayMode::TwoUpContinuous);
}

TEST_F(PdfWindowTest, TheTickShowsTheTimeAndHandsTheFocusBackAfterSixTicks) {
  TFormPdf& w = window();
  w.Show(five);
  PositionSec = 187.9;
  // This widget is visible in both rounds, so FileBrowserOpen alone decides who gets the focus.
  QWidget browser;
  browser.setObjectName(QStringLiteral("FormBrowserIos"));
  browser.show();
  for (bool browserOpen : {false, true}) {
    FileBrowserOpen = browserOpen;
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.Timer1Tag = 0;
    w.ButtonScrollDown->pressed();  // the last press
    // Five ticks must leave the form active; the sixth hands over the focus and sets the count
    // back to 0. Six ticks in 1.5 s make 250 ms each.
    for (int i = 0; i < 5; ++i) w.Timer1Timer();
    ASSERT_TRUE(w.isActiveWindow());
    w.Timer1Timer();  // 1.5 s after the press
    EXPECT_EQ(w.Timer1Tag, 0);
    QWidget* expected = browserOpen ? &browser : &main;
    EXPECT_TRUE(QTest::qWaitFor([&] { return expected->isActiveWindow(); }, 1000));
  }
  // 187.9 s is 3 minutes and 7.9 seconds; the fraction is cut off, not rounded up to 8.
  EXPECT_EQ(w.LabelTime->text(), QStringLiteral("03:07"));
  PositionSec = 0;
}

TEST_F(PdfWindowTest, ControlsSizeScalesTheBottomPanel) {
  CONTROLS_SIZE = 4;
  TFormPdf& w = window();
  w.Show(five);
  EXPECT_DOUBLE_EQ(ScaleFactorsOf(w.PanelBottom).vertical, 1.5);
  EXPECT_DOUBLE_EQ(ScaleFactorsOf(w.PanelBottom).horizontal, 1.5);
  EXPECT_EQ(w.PanelBottom->height(), 68);
}

TEST_F(PdfWindowTest, AFileThatCannotBeOpenedShowsAnEmptyView) {
  test::LogCapture log;
  TFormPdf& w = window();
  const QString missing = QString::fromStdString(dir.file("missing.pdf"));
  w.Show(missing);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.LabelPage->text(), QStringLiteral("1/0"));
  // With no pages behind the view, these two calls have only to come through without a crash.
  w.GotoNextPage();
  w.ButtonPdfMode->click();
  EXPECT_TRUE(log.lines().contains("PDF EXCEPT log: Cannot open file " + missing));
  EXPECT_TRUE(log.lines().contains(QStringLiteral(" log: PDf panel resized")));
}

}  // namespace
}  // namespace zv
