// PDF sheets: every page of a 20-page sheet (written here) rendered at the sheet window's size through
// TNatPdfView against pdftoppm at the same pixel size (goal within 1.5x), and the page turn from
// GotoNextPage to the page painted (goal below 50 ms).
#include "bench_support.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_view.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>

namespace {

QString sheetPath;
const QSize kPanel(601, 707);  // the window's view area: 601 x 752 less the bottom panel

void writeSheet(const QString& path) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(72);
  QPainter p(&writer);
  QFont font = p.font();
  font.setPointSize(14);
  p.setFont(font);
  for (int page = 0; page < 20; ++page) {
    if (page > 0) writer.newPage();
    p.fillRect(QRect(20, 20, 555, 40), QColor::fromHsv(page * 17 % 360, 200, 230));
    for (int line = 0; line < 40; ++line)
      p.drawText(30, 90 + line * 18, QStringLiteral("Page %1, line %2: la la la, the chorus comes again").arg(page + 1).arg(line + 1));
  }
}

// The pixel size the view gives a page: fitted in the panel.
QSize pagePixels() { return QSize(qRound(595.0 * kPanel.height() / 842.0), kPanel.height()); }

void viewRendersEveryPage(benchmark::State& state) {
  for (auto _ : state) {
    zv::TNatPdfDocument doc(sheetPath, QString());
    QWidget host;
    host.resize(kPanel);
    zv::TNatPdfView view(doc, &host);
    view.SetBoundsRect(host.rect());
    view.SetAutoScales(true);
    host.show();
    for (int i = 0; i < doc.PageCount(); ++i) {
      view.GoToPage(i);
      benchmark::DoNotOptimize(view.View()->grab());  // paints the page, rendering it
    }
  }
}

void pdftoppmRendersEveryPage(benchmark::State& state) {
  QTemporaryDir out;
  const QSize px = pagePixels();
  zv::bench::runCommand(state, "pdftoppm -scale-to-x " + std::to_string(px.width()) + " -scale-to-y " +
                                   std::to_string(px.height()) + " '" + sheetPath.toStdString() + "' '" +
                                   out.filePath("p").toStdString() + "'");
}

void pageTurn(benchmark::State& state) {
  zv::TNatPdfDocument doc(sheetPath, QString());
  QWidget host;
  host.resize(kPanel);
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<zv::TNatPdfView>(doc, &host);
    view->SetBoundsRect(host.rect());
    view->SetAutoScales(true);
    host.show();
    benchmark::DoNotOptimize(view->View()->grab());
    state.ResumeTiming();
    view->GoToNextPage();
    benchmark::DoNotOptimize(view->View()->grab());
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(viewRendersEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(pdftoppmRendersEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(pageTurn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  sheetPath = dir.filePath(QStringLiteral("sheet-20.pdf"));
  writeSheet(sheetPath);
  return zv::bench::runWithSummary(argc, argv, {{"PDF pages vs pdftoppm", "viewRendersEveryPage", "pdftoppmRendersEveryPage", 0.67}},
                                   {{"PDF page turn", "pageTurn", 0.050}});
}
