// The karaoke rows of the running program as its windows leave them on screen: at any height of the main
// window's karaoke panel the rows' texts stand apart and none is cut by the panel's edge; and during a
// wipe the sung part of the line holds the sung colour only, on the main window and on the monitor.
// ctest runs these on a 1280x720 screen and again on a 1920x1080 one.
#include "event_wait.h"
#include "on_screen.h"
#include "../shell_fixture.h"

#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <vector>

namespace zv::test {
namespace {

constexpr std::uint32_t kSung = 0xFF00FF00, kUnsung = 0xFFFFFFFF, kWaiting = 0xFF808080;

const char* const kLines[] = {"Row row row your boat", "Gently down the stream", "Merrily merrily merrily",
                              "Life is but a dream",  "Take me home tonight",   "Sunset over the quiet bay"};

class KaraokeRowsOnScreen : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    CENTERED_KARAOKE = false;
    for (int k = 0; k < 12; ++k) LyricLines[std::size_t(k)] = QString::fromLatin1(kLines[k % 6]);
    // One syllable a word, a word every 250 ms; line k starts at k x 2 s.
    for (int k = 0; k < 12; ++k) {
      const QStringList words = LyricLines[std::size_t(k)].split(QLatin1Char(' '));
      for (int i = 0; i < words.size(); ++i) {
        const QString text = (i == 0 && k > 0 ? QStringLiteral("\n") : QString()) + words[i] +
                             (i + 1 < words.size() ? QStringLiteral(" ") : QString());
        SyncLyrics.push_back({std::uint32_t(k * 2000 + i * 250), text});
      }
    }
  }
  void TearDown() override {
    CENTERED_KARAOKE = true;
    SyncLyrics.clear();
    ShellTest::TearDown();
  }

  // The screen as its owner sets it up for a song, at line c with `sung` of it sung at the tick.
  static void show(TKaraokeScreen& screen, int mode, int c, const QString& sung) {
    screen.ForeColor = kSung;
    screen.BackColor = kUnsung;
    screen.InactiveColor = kWaiting;
    screen.KaraokeShadow = false;
    screen.ModeLines = mode;
    screen.StartScreen();
    CurrentLineIndex = c;
    SungText = sung;
    screen.Resize();
    screen.StretchLabels(mode);
    screen.DrawKaraoke();
  }
};

bool Ink(QRgb p) { return qRed(p) > 40 || qGreen(p) > 40 || qBlue(p) > 40; }

// The bands of pixel rows holding ink, each as its first and last pixel row.
std::vector<std::pair<int, int>> InkBands(const QImage& image) {
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = Ink(image.pixel(x, y));
    if (!ink) continue;
    if (!bands.empty() && bands.back().second == y - 1) bands.back().second = y;
    else bands.emplace_back(y, y);
  }
  return bands;
}

// The rows whose text lies on the panel: shown, holding text, their middle inside it.
int RowsOnPanel(const TKaraokeLayout& layout) {
  int rows = 0;
  for (const TKaraokeLabel& back : layout.Back) {
    if (!back.Visible || back.Text.isEmpty()) continue;
    const double text = QFontMetricsF(LabelFont(back)).height();
    const double middle = back.Y + layout.PositionY + (back.OwnerDrawn ? back.Height / 2 : kLabelTextTop + text / 2);
    if (middle > 0 && middle < layout.Height) ++rows;
  }
  return rows;
}

TEST_F(KaraokeRowsOnScreen, TheRowsStandApartAndWholeAtAnyPanelHeight) {
  TKaraokeScreenWidget* view = wMainW->KaraokeView;
  view->SetBackdrop(Qt::black);
  const int heights[] = {80, 95, 110, 137, 180, 240, 333, 420, 500, 610, 720, 860, 1000, 1080};
  for (const int mode : {1, 2, 3}) {
    for (const int h : heights) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", panel " << h << " px high");
      view->setFixedHeight(h);
      ASSERT_TRUE(WaitFor([&] { return view->height() == h; }, 2000));
      // Scrolling rows are seen before the first slide and where the slide leaves them.
      for (const bool slid : {false, true}) {
        if (slid && mode != 3) continue;
        view->Layout().PositionY = 0;
        show(*KaraokeScreen, mode, 4, QStringLiteral("Take me"));
        if (slid) {
          KaraokeScreen->ScrollLines(0);
          view->Animation().Process(0);
        }
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const std::vector<std::pair<int, int>> bands = InkBands(shown);
        const int rows = RowsOnPanel(view->Layout());
        EXPECT_GE(rows, 1);
        // Rows drawn over each other make one band of ink; a row cut by an edge has ink on it.
        EXPECT_EQ(int(bands.size()), rows) << (slid ? "after the slide" : "before the slide");
        if (!bands.empty()) {
          EXPECT_GT(bands.front().first, 0);
          EXPECT_LT(bands.back().second, h - 1);
        }
        // The text keeps the option's size while the panel has room for it.
        if (h >= 720) EXPECT_EQ(view->Layout().Back[2].FontSize, float(KaraokeScreen->KaraokeSize * 8 + 12));
      }
    }
  }
  view->setMinimumHeight(0);
  view->setMaximumHeight(QWIDGETSIZE_MAX);
}

// The sung colour is pure green: a pixel of it blended with the panel's grey has no more red or blue than
// the panel there; more holds some of the unsung colour (white).
bool HoldsUnsung(QRgb p, QRgb panel) { return qRed(p) > qRed(panel) + 1 || qBlue(p) > qBlue(panel) + 1; }

TEST_F(KaraokeRowsOnScreen, TheSungPartOfAWipeHoldsTheSungColourOnly) {
  wMainW->ImageLogo->hide();  // no song: the logo lies over the panel, and the monitor takes its state
  wMainW->ButtonKarMon->click();
  ASSERT_NE(FormKaraokeMonitor, nullptr);
  ASSERT_NE(KaraokeMonitorScreen, nullptr);
  FormKaraokeMonitor->resize(1024, 600);
  TKaraokeScreenWidget* main = wMainW->KaraokeView;
  TKaraokeScreenWidget* monitor = FormKaraokeMonitor->LayoutLabelKaraoke;
  main->SetBackdrop(Qt::black);
  double now = -1;
  for (TKaraokeScreenWidget* view : {main, monitor}) view->SetLyricClock([&now] { return now; });
  const int line = 4;  // "Take me home tonight", from 8 s
  for (const int mode : {1, 2, 3}) {
    for (TKaraokeScreen* screen : {KaraokeScreen, KaraokeMonitorScreen}) show(*screen, mode, line, QString());
    for (const double ms : {8100.0, 8300.0, 8480.0, 8620.0, 8900.0}) {
      now = ms;
      for (TKaraokeScreenWidget* view : {main, monitor}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << ms << " ms on the "
                                        << (view == main ? "main window" : "monitor"));
        // The frames move the highlight; what they leave on screen is compared.
        const double chars = view->SungCharsNow();
        ASSERT_GT(chars, 0);
        const int row = view->Screen().SungRow();
        const TKaraokeLabel& back = view->Layout().Back[std::size_t(row)];
        const QString text = back.Text;
        QTest::qWait(120);
        const QImage shown = OnScreen(view);
        // The part lit whole (the characters before the one the edge is in), a pixel inside its end.
        const double edge = back.X + back.ScaleX * GetTextWidth(back, text.left(int(chars))) - 1;
        const int top = int(back.Y + view->Layout().PositionY);
        const float rowHeight = back.OwnerDrawn ? back.Height : view->Layout().Fore[std::size_t(row)].Height;
        const int bottom = std::min(shown.height(), top + int(rowHeight));
        int sungPixels = 0, unsungInside = 0, unsungAfter = 0;
        for (int y = std::max(0, top); y < bottom; ++y)
          for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            const QRgb panel = shown.pixel(shown.width() - 1, y);  // no text reaches the last column
            if (x < edge) {
              sungPixels += qGreen(p) > 200;
              unsungInside += HoldsUnsung(p, panel);
            } else if (x > edge + 30) {
              unsungAfter += qRed(p) > 200 && qBlue(p) > 200;
            }
          }
        EXPECT_GT(sungPixels, 50);
        EXPECT_EQ(unsungInside, 0) << "pixels of the unsung colour inside the sung part";
        if (chars < text.size() - 6) EXPECT_GT(unsungAfter, 50);
      }
    }
  }
  for (TKaraokeScreenWidget* view : {main, monitor}) view->SetLyricClock({});
  FormKaraokeMonitor->hide();
}

}  // namespace
}  // namespace zv::test
