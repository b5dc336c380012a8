// The karaoke panel painted: the sung part lit in its colour, gliding with the song position between
// the ticks; a picture of each line mode is written to the build folder for review.
#include "event_wait.h"
#include "karaoke_fixture.h"
#include "lyrics/karaoke_screen_widget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace zv::test {
namespace {

bool IsSung(QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100; }
bool IsLine(QRgb p) { return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150; }

// The leftmost and rightmost columns of a band of rows holding pixels of a kind; -1 when none.
std::pair<int, int> Columns(const QImage& image, int top, int bottom, bool (*kind)(QRgb)) {
  int first = -1, last = -1;
  for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (kind(image.pixel(x, y))) {
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
  return {first, last};
}

class KaraokeWidget : public ::testing::Test {
protected:
  void SetUp() override {
    widget.resize(800, 500);
    widget.show();
    QCoreApplication::processEvents();
    SetUpScreen(widget.Screen());
    // One syllable a line, a second each: line k from k s to k + 1 s.
    for (int k = 0; k < 12; ++k)
      SyncLyrics.push_back({std::uint32_t(k * 1000), (k ? QStringLiteral("\n") : QString()) + FixtureLine(k)});
  }
  void TearDown() override { resetLyricModel(); }

  QImage Render() {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // the panel itself is see-through
    return image;
  }
  const TKaraokeLabel& back(int row) { return widget.Layout().Back[std::size_t(row)]; }
  // Where the first `chars` characters of a row's line end on the panel.
  double EdgeOf(int row, int chars) {
    const TKaraokeLabel& label = back(row);
    return label.X + label.ScaleX * QFontMetricsF(LabelFont(label)).horizontalAdvance(label.Text.left(chars));
  }

  TKaraokeScreenWidget widget;
};

TEST_F(KaraokeWidget, TheSungPartIsLitUpToItsEnd) {
  ShowAt(widget.Screen(), 1, 4, FixtureLine(4).left(9));
  const QImage image = Render();
  const int top = int(back(1).Y), bottom = top + int(back(1).FontSize) + 8;
  const auto [sungFrom, sungTo] = Columns(image, top, bottom, IsSung);
  const auto [lineFrom, lineTo] = Columns(image, top, bottom, IsLine);
  const double edge = EdgeOf(1, 9);
  ASSERT_GE(sungFrom, 0);
  ASSERT_GE(lineFrom, 0);
  EXPECT_LE(sungTo, edge + 2);
  EXPECT_GE(lineFrom, edge - 4);
  EXPECT_GT(lineTo, edge + 50);
  EXPECT_EQ(Columns(image, int(back(2).Y), int(back(2).Y) + 40, IsSung).first, -1);  // the next line is unlit
}

TEST_F(KaraokeWidget, TheHighlightGlidesWithTheSongPositionBetweenTicks) {
  ShowAt(widget.Screen(), 1, 4, FixtureLine(4));  // the tick has the whole syllable sung
  double now = 4500;
  widget.SetLyricClock([&now] { return now; });
  EXPECT_DOUBLE_EQ(widget.SungCharsNow(), 9);  // half of the line's one-second syllable
  const QImage half = Render();
  const int top = int(back(1).Y), bottom = top + int(back(1).FontSize) + 8;
  EXPECT_NEAR(Columns(half, top, bottom, IsSung).second, EdgeOf(1, 9), 3);

  now = 4800;
  EXPECT_NEAR(widget.SungCharsNow(), 14.4, 1e-9);  // into the "s" of "song"
  EXPECT_GT(Columns(Render(), top, bottom, IsSung).second, EdgeOf(1, 14));

  now = -1;  // position unknown: the tick's sung text
  EXPECT_DOUBLE_EQ(widget.SungCharsNow(), double(FixtureLine(4).size()));
  widget.SetLyricClock({});  // the clock reads a local of this test
}

TEST_F(KaraokeWidget, ScrollingRowsAreOwnerDrawnWithTheSungCharacters) {
  ShowAt(widget.Screen(), 3, 4, FixtureLine(4).left(9));
  ASSERT_TRUE(back(2).OwnerDrawn);
  const QImage image = Render();
  const int top = int(back(2).Y), bottom = top + int(back(2).Height);
  const auto sung = Columns(image, top, bottom, IsSung);
  const auto line = Columns(image, top, bottom, IsLine);
  ASSERT_GE(sung.first, 0);
  EXPECT_LT(sung.second, line.second);  // the row is centred, lit from its start
  EXPECT_LT(sung.first, line.first + 40);
  // Rows above were sung whole, rows below not yet.
  EXPECT_GE(Columns(image, int(back(1).Y), int(back(1).Y) + 40, IsSung).first, 0);
  EXPECT_EQ(Columns(image, int(back(3).Y), int(back(3).Y) + 40, IsSung).first, -1);
}

TEST_F(KaraokeWidget, TheRowsArePaintedWhereTheScrollHasMovedThem) {
  ShowAt(widget.Screen(), 3, 4, FixtureLine(4).left(9));
  widget.Screen().ScrollLines(0);  // no slide time: one row up at once
  const QImage image = Render();
  const int top = int(back(2).Y) - 100, bottom = top + int(back(2).Height);
  EXPECT_GE(Columns(image, top, bottom, IsSung).first, 0);
  EXPECT_EQ(Columns(image, int(back(2).Y) + 10, int(back(2).Y + back(2).Height), IsSung).first, -1);
}

// The window's own picture, painted frame by frame (a strip of the wipe at a time, the rows where the
// slide moved them), is what one whole paint of the panel shows, at each stop of the song clock: in the
// line modes without a slide and in the scrolling one, where each new line slides the rows up.
TEST_F(KaraokeWidget, TheWindowShowsWhatAWholePaintShowsThroughTheWipeAndTheScroll) {
  widget.SetBackdrop(QColor(Qt::black));
  widget.Screen().KaraokeShadow = true;
  const auto onScreen = [&] {
    return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto whole = [&] { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  struct Stop {
    int mode, line;
    double ms;
  };
  const Stop stops[] = {{1, 4, 4000}, {1, 4, 4016}, {1, 4, 4133}, {1, 4, 4500}, {1, 4, 4777}, {1, 4, 4999},
                        {1, 5, 5000}, {1, 5, 5320}, {1, 5, 5990}, {2, 6, 6100}, {2, 6, 6650}, {2, 7, 7400},
                        {3, 8, 8000}, {3, 8, 8450}, {3, 9, 9000}, {3, 9, 9300}, {3, 10, 10000}, {3, 10, 10900}};
  double now = -1;
  widget.SetLyricClock([&now] { return now; });
  int shownLine = -1, shownMode = -1;
  for (const Stop& stop : stops) {
    if (stop.mode != shownMode) {
      ShowAt(widget.Screen(), stop.mode, stop.line, QString());
    } else if (stop.line != shownLine) {
      CurrentLineIndex = stop.line;
      SungText.clear();
      widget.Screen().ScrollLines(0.3f);  // as the main tick does at each new line
      widget.Screen().StretchLabels(stop.mode);
      widget.Screen().DrawKaraoke();
    }
    shownMode = stop.mode;
    shownLine = stop.line;
    now = stop.ms;
    EXPECT_TRUE(WaitFor([&] { return onScreen() == whole(); }, 5000))
        << "mode " << stop.mode << " line " << stop.line << " at " << stop.ms << " ms";
  }
  widget.SetLyricClock({});  // the clock reads a local of this test
}

TEST_F(KaraokeWidget, EachLineModeIsWrittenAsAPicture) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/karaoke_screens");
  ASSERT_TRUE(QDir().mkpath(folder));
  widget.Screen().KaraokeShadow = true;
  for (int mode = 0; mode <= 3; ++mode) {
    widget.Screen().ClearScreen();  // as at every song start
    ShowAt(widget.Screen(), mode, 6, FixtureLine(6).left(11));
    const QImage image = Render();
    EXPECT_EQ(Columns(image, 0, image.height(), IsSung).first >= 0, mode > 0) << "mode " << mode;
    EXPECT_TRUE(image.save(folder + QStringLiteral("/mode_%1.png").arg(mode))) << "mode " << mode;
  }
}

}  // namespace
}  // namespace zv::test
