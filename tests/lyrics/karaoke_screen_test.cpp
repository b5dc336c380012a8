// The karaoke screen's rows in each line mode, the fitting to the panel width, the scroll and the
// owner-drawn word wrap, read from the row model without painting.
#include "karaoke_fixture.h"
#include "../playback/qstring_print.h"

#include <QFont>
#include <QFontMetricsF>

namespace zv::test {
namespace {

// Drives a karaoke screen through the fixture and compares the labels it leaves with the expected
// rows. ShowAt puts the screen at a mode, a line and a sung text; later steps change the globals
// CurrentLineIndex, SungText and LyricLines, or the screen's settings, and call DrawKaraoke,
// StretchLabels or ScrollLines directly. The globals are the input, so they must be set before the
// call that reads them. The sentinels below are negative to stay apart from line indexes, which
// start at 0.
constexpr int kAny = -1, kEmpty = -2, kSung = -3;
// Must not be 0, because the scrolling case expects the colour 0 in its rows and has to be able to
// check it.
constexpr std::uint32_t kAnyColor = 1;

// One screen state and what its six rows should hold; c is the current line index, and a sentinel
// marks a row whose value is not compared.
struct ModeCase {
  int mode, c;
  std::array<int, 6> backs;  // line index shown, or kAny
  std::array<int, 6> fores;  // line index, kSung, kEmpty or kAny
  std::array<std::uint32_t, 6> colors;
  int sungRow;
};

const ModeCase kModeCases[] = {
    {1, 4, {kAny, 4, 5, kAny, kAny, kAny}, {kAny, kSung, kAny, kAny, kAny, kAny},
     {kAnyColor, kBack, kInactive, kAnyColor, kAnyColor, kAnyColor}, 1},
    // Page flip: the first two lines of a group are sung in block A, the last two in block B while A
    // already shows the next group.
    {2, 4, {4, 5, 6, 7, kAny, kAny}, {kSung, kEmpty, kEmpty, kEmpty, kAny, kAny},
     {kBack, kBack, kInactive, kInactive, kAnyColor, kAnyColor}, 0},
    {2, 5, {4, 5, 6, 7, kAny, kAny}, {4, kSung, kEmpty, kEmpty, kAny, kAny},
     {kBack, kBack, kInactive, kInactive, kAnyColor, kAnyColor}, 1},
    {2, 6, {8, 9, 6, 7, kAny, kAny}, {kEmpty, kEmpty, kSung, kEmpty, kAny, kAny},
     {kInactive, kInactive, kBack, kBack, kAnyColor, kAnyColor}, 2},
    {2, 7, {8, 9, 6, 7, kAny, kAny}, {kEmpty, kEmpty, 6, kSung, kAny, kAny},
     {kInactive, kInactive, kBack, kBack, kAnyColor, kAnyColor}, 3},
    // Scrolling rows: the current line on row 2, all back labels transparent for the owner-drawn painter.
    {3, 4, {2, 3, 4, 5, 6, 7}, {kAny, kAny, kAny, kAny, kAny, kAny}, {0, 0, 0, 0, 0, 0}, 2},
};

TEST_F(KaraokeScreenTest, EachLineModePutsTheLinesOnTheirRows) {
  for (const ModeCase& m : kModeCases) {
    SCOPED_TRACE(testing::Message() << "mode " << m.mode << " line " << m.c);
    SetUpScreen(screen);
    // A prefix rather than the whole line, so that a fore label holding the full text of the
    // current line fails the check.
    const QString sung = FixtureLine(m.c).left(7);
    ShowAt(screen, m.mode, m.c, sung);
    EXPECT_EQ(screen.SungRow(), m.sungRow);
    for (int row = 0; row < 6; ++row) {
      SCOPED_TRACE(testing::Message() << "row " << row);
      // Before the first slide the scrolling row at nine tenths of the panel would cross its bottom edge
      // when its line took two rows.
      const bool cut = m.mode == 3 && row == 4;
      // With font size 36 on the 500 high panel, row 4 starts at 450 and its two-line label is 80
      // high, ending at 530, past the edge. Row 5 starts at 550, wholly below the panel, and stays
      // shown.
      const bool shown = KarSchemes[std::size_t(m.mode)][std::size_t(row)] && !cut;
      EXPECT_EQ(back(row).Visible, shown);
      EXPECT_EQ(fore(row).Visible, shown);
      EXPECT_FALSE(shadow(row).Visible);  // shadows are off
      if (m.backs[std::size_t(row)] != kAny) EXPECT_EQ(back(row).Text, FixtureLine(m.backs[std::size_t(row)]));
      const int f = m.fores[std::size_t(row)];
      if (f == kSung) EXPECT_EQ(fore(row).Text, sung);
      // Qt compares a null string equal to an empty one, so a label cleared in either way passes.
      if (f == kEmpty) EXPECT_EQ(fore(row).Text, QString());
      if (f >= 0) EXPECT_EQ(fore(row).Text, FixtureLine(f));
      if (m.colors[std::size_t(row)] != kAnyColor) EXPECT_EQ(back(row).Color, m.colors[std::size_t(row)]);
      EXPECT_EQ(fore(row).Color, kFore);
    }
  }
}

TEST_F(KaraokeScreenTest, ScrollingRowsCountTheirSungCharacters) {
  ShowAt(screen, 3, 4, QStringLiteral("line 4"));
  EXPECT_TRUE(screen.MultiLine());
  const std::array<int, 6> tags{int(FixtureLine(2).size()), int(FixtureLine(3).size()), 6, 0, 0, 0};
  for (int row = 0; row < 6; ++row) {
    EXPECT_TRUE(back(row).OwnerDrawn);
    EXPECT_TRUE(back(row).WordWrap);
    EXPECT_EQ(back(row).Tag, tags[std::size_t(row)]) << "row " << row;
  }
}

TEST_F(KaraokeScreenTest, ScrollingRowsNearTheStartKeepTheirTextUnlit) {
  ShowAt(screen, 3, 5, QString());
  CurrentLineIndex = 0;
  SungText = QStringLiteral("li");
  screen.DrawKaraoke();
  EXPECT_EQ(back(0).Text, FixtureLine(3));
  EXPECT_EQ(back(1).Text, FixtureLine(4));
  EXPECT_EQ(back(0).Tag, 0);
  EXPECT_EQ(back(1).Tag, 0);
  EXPECT_EQ(back(2).Text, FixtureLine(0));
  EXPECT_EQ(back(2).Tag, 2);

  CurrentLineIndex = 1;
  screen.DrawKaraoke();
  EXPECT_EQ(back(0).Text, FixtureLine(3));
  EXPECT_EQ(back(0).Tag, 0);
  EXPECT_EQ(back(1).Text, FixtureLine(0));
  EXPECT_EQ(back(1).Tag, int(FixtureLine(0).size()));
}

TEST_F(KaraokeScreenTest, ModeThreeWithoutStartScreenUsesTheSungLabels) {
  ShowAt(screen, 1, 4, QString());
  screen.ModeLines = 3;  // switched without StartScreen: no owner drawing
  SungText = QStringLiteral("line");
  screen.DrawKaraoke();
  EXPECT_FALSE(screen.MultiLine());
  EXPECT_EQ(fore(0).Text, FixtureLine(2));
  EXPECT_EQ(fore(1).Text, FixtureLine(3));
  EXPECT_EQ(fore(2).Text, QStringLiteral("line"));
}

TEST_F(KaraokeScreenTest, ShadowsCopyTheWholeLines) {
  screen.KaraokeShadow = true;
  // Two sung characters are enough to tell a shadow of the whole line from a shadow of the sung
  // part.
  ShowAt(screen, 1, 4, QStringLiteral("li"));
  EXPECT_TRUE(shadow(1).Visible);
  EXPECT_EQ(shadow(1).Text, FixtureLine(4));
  EXPECT_EQ(shadow(2).Text, FixtureLine(5));
  EXPECT_EQ(shadow(1).X, back(1).X + 2);
  EXPECT_EQ(shadow(1).ScaleX, back(1).ScaleX);
  EXPECT_EQ(shadow(1).Y, back(1).Y + 2);

  ShowAt(screen, 2, 6, QStringLiteral("li"));
  for (int row = 0; row < 4; ++row) EXPECT_EQ(shadow(row).Text, back(row).Text) << "row " << row;
}

TEST_F(KaraokeScreenTest, NothingChangesFromLine8000OrInModeZero) {
  ShowAt(screen, 2, 5, QStringLiteral("line"));
  // A copy by value, because the drawing below works on the layout itself and the old texts are
  // needed for comparison.
  const TKaraokeLayout before = layout;
  // The line gets a text so that an unchanged row proves the limit was applied, not that the line
  // happened to be empty.
  LyricLines[8000] = QStringLiteral("beyond");
  CurrentLineIndex = 8000;
  SungText = QStringLiteral("bey");
  screen.DrawKaraoke();
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(back(row).Text, before.Back[std::size_t(row)].Text);
    EXPECT_EQ(fore(row).Text, before.Fore[std::size_t(row)].Text);
  }
  ShowAt(screen, 0, 4, QStringLiteral("line"));
  for (int row = 0; row < 6; ++row) EXPECT_FALSE(back(row).Visible);
  EXPECT_EQ(back(1).Text, before.Back[1].Text);
}

TEST_F(KaraokeScreenTest, FontAndRowsFollowSizeAndPanelHeight) {
  ShowAt(screen, 3, 4, QString());
  const float size = 3 * 8 + 12;
  EXPECT_EQ(back(0).FontSize, size);
  EXPECT_TRUE(fore(5).Bold);
  for (int row = 0; row < 6; ++row) {
    // Gives 50, 150, 250 and so on for the 500 high panel; the integer division leaves no
    // remainder there, so a panel height used here should stay a multiple of 5.
    const float y = float(500 * (row + 1) / 5 - 50);  // a fifth of the panel apart, row 0 at a tenth
    EXPECT_EQ(back(row).Y, y);
    EXPECT_EQ(fore(row).Y, y);
    EXPECT_EQ(shadow(row).Y, y + 2);
    EXPECT_EQ(fore(row).Height, size + 8);
    // The back label has room for two text lines, 2 * 36 + 8 = 80, since a long scrolling line
    // wraps onto a second row; the fore label is one line high, 44.
    EXPECT_EQ(back(row).Height, 2 * size + 8);
  }
  // The slide ends one row pitch higher, 500 / 5 = 100.
  EXPECT_EQ(animation.StopValue, -100);
}

TEST_F(KaraokeScreenTest, ALowPanelShrinksTheFontToTheRowsPitchAndHidesTheRowsAnEdgeWouldCut) {
  struct Case {
    int mode, size;
    float height;
    bool shrunk;
  };
  // The wanted font size is size * 8 + 12, so 36 for size 3, 84 for size 9 and 12 for size 0. In
  // the scrolling mode a panel of 110 has a pitch of 22, too little for 36, while a panel of 80
  // has a pitch of 16, which still takes 12.
  const Case cases[] = {{2, 3, 110, true}, {2, 3, 900, false}, {3, 3, 110, true}, {3, 3, 1000, false},
                        {1, 9, 300, true}, {3, 0, 80, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << ", size " << k.size << ", panel " << k.height);
    // Height and size have to be set before ShowAt, since the font and the row positions checked
    // below follow from them.
    layout.Height = k.height;
    screen.KaraokeSize = k.size;
    ShowAt(screen, k.mode, 4, QStringLiteral("line"));
    const float wanted = float(k.size * 8 + 12);
    EXPECT_EQ(back(0).FontSize < wanted, k.shrunk);
    EXPECT_LE(back(0).FontSize, wanted);
    // Measured with the label's resulting font, after any shrinking, so the comparison with the
    // pitch shows whether neighbouring rows would overlap.
    const double text = QFontMetricsF(LabelFont(back(0))).height();
    const double pitch = back(1).Y - back(0).Y;
    EXPECT_LE(text, pitch);
    for (int row = 0; row < 6; ++row) {
      if (!back(row).Visible) continue;
      // A shown row's one-line text lies inside the panel or wholly below it.
      const double top = back(row).Y + (k.mode == 3 ? back(row).Height / 2 - text / 2 : kLabelTextTop);
      // A scrolling line is centred in its two-line label, hence the half heights in top; in the
      // other modes the text starts at a fixed distance below Y. A row wholly below the panel may
      // stay visible, as a slide can bring it up.
      EXPECT_TRUE(top >= k.height || (top >= 0 && top + text <= k.height)) << "row " << row;
    }
  }
}

TEST_F(KaraokeScreenTest, LongLinesAreSqueezedAndShortOnesStretchedWithinLimits) {
  const QString longLine = QStringLiteral("a long line that is surely wider than the panel of the karaoke screen");
  LyricLines[4] = longLine;
  LyricLines[5] = QStringLiteral("x");
  ShowAt(screen, 1, 4, QString());
  // The 10 is the margin the fitting adds to the measured text, so the expected scale has to
  // include it.
  const float tw = GetTextWidth(back(1), longLine) + 10;
  ASSERT_GT(tw, 800);
  ASSERT_LT(tw, 1600);  // within the squeeze limit, so the row fills the width exactly
  EXPECT_FLOAT_EQ(back(1).ScaleX, 800 / tw);
  EXPECT_FLOAT_EQ(fore(1).ScaleX, back(1).ScaleX);
  EXPECT_EQ(back(1).Width, 2048);
  EXPECT_EQ(back(1).X, std::trunc((800 - tw * back(1).ScaleX) / 2));
  EXPECT_EQ(back(2).ScaleX, 2.0f);  // a short line is stretched at most to double width

  // Three copies are wider than 1600, so 800 / tw would fall below 0.5 and the lower limit takes
  // over.
  LyricLines[4] = longLine + longLine + longLine;
  // A row this long still overflows at half width, and centring would start it left of the panel:
  // a width of 2400 would give (800 - 1200) / 2 = -200. Without centring it starts at 0.
  CENTERED_KARAOKE = false;
  screen.StretchLabels(1);
  EXPECT_EQ(back(1).ScaleX, 0.5f);  // never below half width
  EXPECT_EQ(back(1).X, 0);

  // Page flip: the rows of the group being shown are measured, in the order they are drawn.
  LyricLines[4] = FixtureLine(4);
  LyricLines[9] = longLine;
  CurrentLineIndex = 6;
  screen.StretchLabels(2);
  EXPECT_FLOAT_EQ(back(1).ScaleX, 800 / tw);  // row 1 shows line 9
}

// These rows wrap instead of being squeezed, so they take the panel's width, keep scale 1 and
// leave centring to the text alignment.
TEST_F(KaraokeScreenTest, ScrollingRowsSpanThePanelUnscaled) {
  ShowAt(screen, 3, 4, QString());
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(back(row).X, 0);
    EXPECT_EQ(back(row).Width, 800);
    EXPECT_EQ(back(row).ScaleX, 1.0f);
    EXPECT_EQ(back(row).HorzAlign, TTextAlign::Center);
  }
}

TEST_F(KaraokeScreenTest, RowsBeyondTheLinesOrFromLine8000AreNotMeasured) {
  // A text this short would be stretched if it were measured, so a scale of 1 shows that the line
  // was skipped.
  LyricLines[8000] = QStringLiteral("x");
  ShowAt(screen, 1, 8000, QString());
  EXPECT_EQ(back(1).ScaleX, 1.0f);
  EXPECT_EQ(back(1).X, 0);

  screen.ModeLines = 1;
  ShowAt(screen, 1, 0, QString());
  screen.ModeLines = 3;  // not multi-line: row i shows line c - 2 + i
  screen.StretchLabels(3);
  EXPECT_EQ(back(0).ScaleX, 1.0f);  // line -2
  EXPECT_EQ(back(1).ScaleX, 1.0f);  // line -1
  EXPECT_NE(back(2).ScaleX, 1.0f);
}

TEST_F(KaraokeScreenTest, ScrollRunsOnlyInTheScrollingMode) {
  for (int mode = 0; mode <= 2; ++mode) {
    ShowAt(screen, mode, 4, QString());
    screen.ScrollLines(0.3f);
    EXPECT_FALSE(animation.Running()) << "mode " << mode;
  }
  ShowAt(screen, 3, 4, QString());
  screen.ScrollLines(0.3f);
  ASSERT_TRUE(animation.Running());
  EXPECT_EQ(layout.PositionY, 0);
  // Half of the 0.3 s slide covers half of the 100 units, so the movement is linear.
  animation.Process(0.15);
  EXPECT_FLOAT_EQ(layout.PositionY, -50);
  // Runs past the end of the slide; the position must stop at -100 and not overshoot.
  animation.Process(animation.Duration);
  EXPECT_FLOAT_EQ(layout.PositionY, -100);
  EXPECT_FALSE(animation.Running());

  screen.ScrollLines(0);  // no slide time: straight to the end
  // A slide of zero length has to finish on a step of zero time.
  animation.Process(0);
  EXPECT_FLOAT_EQ(layout.PositionY, -100);
  EXPECT_FALSE(animation.Running());
}

TEST_F(KaraokeScreenTest, ClearScreenHidesAndEmptiesEveryLabel) {
  // Shadows are switched on so that the shadow labels, too, have something to lose.
  screen.KaraokeShadow = true;
  ShowAt(screen, 3, 4, QStringLiteral("line"));
  screen.ClearScreen();
  for (int row = 0; row < 6; ++row)
    for (const TKaraokeLabel* label : {&fore(row), &back(row), &shadow(row)}) {
      EXPECT_FALSE(label->Visible);
      EXPECT_TRUE(label->Text.isEmpty());
    }
  EXPECT_EQ(screen.SungRow(), -1);
}

TEST(KaraokeWrapWords, AtMostTwoRowsTheSecondTakesTheRest) {
  // Counts one unit a character, which makes the widths below exact and independent of the
  // installed fonts.
  const auto chars = [](const QString& s) { return double(s.size()); };
  struct Case {
    QString text;
    double width;
    QStringList rows;
  };
  // At width 8 "one two" takes 7 and adding " three" would make 13, so the row ends there. At
  // width 4 the second row is longer than the width, because there is no third. A first word wider
  // than the row still gets it alone, runs of blanks collapse to one, and an empty text gives no
  // rows.
  const Case cases[] = {
      {QStringLiteral("one two three"), 20, {QStringLiteral("one two three")}},
      {QStringLiteral("one two three"), 8, {QStringLiteral("one two"), QStringLiteral("three")}},
      {QStringLiteral("one two three four five"), 4, {QStringLiteral("one"), QStringLiteral("two three four five")}},
      {QStringLiteral("  one   two  "), 20, {QStringLiteral("one two")}},
      {QStringLiteral("enormous x y"), 3, {QStringLiteral("enormous"), QStringLiteral("x y")}},
      {QString(), 10, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapWords(c.text, c.width, chars), c.rows) << c.text.toStdString();
}

}  // namespace
}  // namespace zv::test
