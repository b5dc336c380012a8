// The PDF document and view wrappers: opening, failures as "PDF EXCEPT" lines, navigation and modes.
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_log.h"
#include "platform/pdf/pdf_view.h"

#include "pdf_fixtures.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Collects what the wrappers log as "tag: text" lines in order of arrival, so tests can compare
// the whole list and notice an extra line as well as a missing one.
class PdfWrappers : public ::testing::Test {
protected:
  void SetUp() override {
    pdf::setLogHandler([this](const QString& tag, const QString& text) { lines << tag + ": " + text; });
  }
  // The handler holds a pointer to this fixture. It has to be removed before the fixture is
  // destroyed, or a later log call would write into a dead list.
  void TearDown() override { pdf::setLogHandler(nullptr); }
  QString file(const char* name) const { return QString::fromStdString(dir.file(name)); }
  // Page i is painted in pageColours(5)[i], which lets a test tell from a picture which page is
  // showing.
  QString fivePages() {
    const QString path = file("five.pdf");
    test::writeColourPdf(path, test::pageColours(5));
    return path;
  }

  test::TempDir dir;
  QStringList lines;
};

TEST_F(PdfWrappers, OpenFailuresAreLoggedAndReadAsEmpty) {
  const QString notPdf = test::writeFileBytes(file("not.pdf"), "this is no PDF at all\n");
  const QString empty = test::writeFileBytes(file("empty.pdf"), "");
  const QString locked = file("locked.pdf");
  ASSERT_TRUE(test::lockPdf(fivePages(), locked, "secret"));
  // A missing file and an empty one share the "open" message, while wrong content and a wrong
  // password each have their own.
  struct Case {
    QString path;
    QString line;
  } cases[] = {
      {file("missing.pdf"), "PDF EXCEPT: Cannot open file " + file("missing.pdf")},
      {empty, "PDF EXCEPT: Cannot open file " + empty},
      {notPdf, "PDF EXCEPT: Cannot read file " + notPdf},
      {locked, "PDF EXCEPT: Cannot unlock file " + locked},
  };
  for (const Case& c : cases) {
    // Each case must produce exactly one line, so those of the case before are dropped first.
    lines.clear();
    TNatPdfDocument doc(c.path, QString());
    EXPECT_EQ(doc.PageCount(), 0) << c.path.toStdString();
    EXPECT_EQ(lines, QStringList{c.line});
  }
  lines.clear();
  // The same locked file with its password opens silently, which shows that the failure above came
  // from the password alone.
  TNatPdfDocument unlocked(locked, QStringLiteral("secret"));
  EXPECT_EQ(unlocked.PageCount(), 5);
  EXPECT_TRUE(lines.isEmpty());
}

TEST_F(PdfWrappers, PagesOutOfRangeMoveNothing) {
  TNatPdfDocument doc(fivePages(), QString());
  ASSERT_EQ(doc.PageCount(), 5);
  QWidget host;
  // Locals are destroyed in reverse order, so the view goes before its host and its document. Keep
  // this order of declaration.
  TNatPdfView view(doc, &host);
  view.GoToPage(2);
  // The valid indexes are 0 to 4, so these are the nearest values outside on either side. Page 2
  // must stay current after both.
  for (int bad : {-1, 5}) {
    lines.clear();
    view.GoToPage(bad);
    EXPECT_EQ(lines, QStringList{"PDF EXCEPT: Incorrect page index " + QString::number(bad)});
    EXPECT_EQ(view.CurrentPageIndex(), 2);
  }
  view.GoToPage(4);
  // Stepping past either end stays where it is, unlike GoToPage with a bad index, which also logs
  // a line.
  view.GoToNextPage();
  EXPECT_EQ(view.CurrentPageIndex(), 4);
  view.GoToPage(0);
  view.GoToPreviousPage();
  EXPECT_EQ(view.CurrentPageIndex(), 0);
  view.GoToNextPage();
  EXPECT_EQ(view.CurrentPageIndex(), 1);
}

TEST_F(PdfWrappers, ViewWithoutParentAndEmptyDocument) {
  TNatPdfDocument none(file("missing.pdf"), QString());
  // Opening the missing file has already logged its own failure; clearing it leaves only what the
  // view reports.
  lines.clear();
  TNatPdfView view(none, nullptr);
  EXPECT_EQ(lines, QStringList{"PDF EXCEPT: Cannot retrieve view"});
  EXPECT_FALSE(view.View()->isVisible());
  // With no pages and no parent these calls must do nothing harmful, and the index still reads 0.
  view.GoToNextPage();
  view.SetDisplayMode(TNatPdfDisplayMode::TwoUpContinuous);
  view.SetBoundsRect(QRect(0, 0, 100, 100));
  EXPECT_EQ(view.CurrentPageIndex(), 0);
}

TEST_F(PdfWrappers, DestroyingTheViewTakesItOutOfItsParentAtOnce) {
  TNatPdfDocument doc(fivePages(), QString());
  QWidget host;
  {
    // The inner scope ends the wrapper while the host lives on. No event loop runs before the next
    // check, so a widget handed to deleteLater would still be found.
    TNatPdfView view(doc, &host);
    EXPECT_EQ(host.findChildren<QWidget*>(QStringLiteral("PdfView")).size(), 1);
  }
  EXPECT_TRUE(host.findChildren<QWidget*>(QStringLiteral("PdfView")).isEmpty());
}

// The picture of each mode: the current page (or pair) by its colours, next and previous by page or pair.
TEST_F(PdfWrappers, ModesShowThePageOrThePair) {
  TNatPdfDocument doc(fivePages(), QString());
  const QList<QColor> colours = test::pageColours(5);
  QWidget host;
  host.resize(600, 400);
  TNatPdfView view(doc, &host);
  view.SetBoundsRect(host.rect());
  view.SetAutoScales(true);
  host.show();
  QWidget* w = view.View();

  view.SetDisplayMode(TNatPdfDisplayMode::SinglePage);
  view.GoToPage(1);
  EXPECT_EQ(test::dominantColour(w->grab().toImage()), colours[1]);

  view.SetDisplayMode(TNatPdfDisplayMode::TwoUp);
  EXPECT_EQ(view.DisplayMode(), TNatPdfDisplayMode::TwoUp);
  view.GoToPage(3);  // the pair of pages 3 and 4 (index 2, 3)
  const QImage pair = w->grab().toImage();
  // Points at one and three quarters of the width fall inside the left and the right page: x = 150
  // and 450 in a picture 600 pixels wide.
  EXPECT_EQ(QColor(pair.pixel(pair.width() / 4, pair.height() / 2)), colours[2]);
  EXPECT_EQ(QColor(pair.pixel(pair.width() * 3 / 4, pair.height() / 2)), colours[3]);
  view.GoToNextPage();
  // Five pages make the pairs 0-1 and 2-3, with 4 alone. Next goes from the second pair to 4 and
  // then stays; previous lands on 2, the first page of its pair.
  EXPECT_EQ(view.CurrentPageIndex(), 4);
  view.GoToNextPage();
  EXPECT_EQ(view.CurrentPageIndex(), 4);
  view.GoToPreviousPage();
  EXPECT_EQ(view.CurrentPageIndex(), 2);

  view.SetDisplayMode(TNatPdfDisplayMode::SinglePageContinuous);
  view.GoToPage(3);
  const QImage column = w->grab().toImage();
  // In a continuous mode the requested page is scrolled to the top, so the sample is taken 10
  // pixels below the upper edge, not at mid-height.
  EXPECT_EQ(QColor(column.pixel(column.width() / 2, 10)), colours[3]);

  view.SetDisplayMode(TNatPdfDisplayMode::TwoUpContinuous);
  view.GoToPage(2);
  const QImage pairs = w->grab().toImage();
  EXPECT_EQ(QColor(pairs.pixel(pairs.width() / 4, 10)), colours[2]);
  EXPECT_EQ(QColor(pairs.pixel(pairs.width() * 3 / 4, 10)), colours[3]);
}

}  // namespace
}  // namespace zv
