// The songbook page: lines and chords from the marks, the current line and its scroll, painting, clicks.
#include "lyrics/songbook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

namespace zv::test {
namespace {

using Marks = std::vector<TLyricMark>;

// The tests feed timed text marks and chords to a real songbook page and check the lines,
// positions, scrolling, pixels and clicks that result. The fixture fixes the text width at ten
// pixels a character, so expected X values can be worked out by hand from the left margin of 16.
// Loading goes through one helper that lays the page out at once; after that a test sets the song
// position or sends mouse events and reads the page's state back.
class SongBook : public ::testing::Test {
protected:
  SongBook() {
    // Ten pixels a character, whatever the font.
    page.SetMeasureText([](const QFont&, const QString& s) { return float(s.size() * 10); });
    // The height is kept small so that ten lines do not fit and the scroll test has room to move.
    page.ScrollBox()->resize(400, 120);
    page.ScrollBox()->show();
  }
  // Measure must follow LoadData, because chord positions depend on the widths of the loaded
  // syllables. The vectors are often temporaries that are gone once this returns, so later checks
  // rely only on what the page keeps itself.
  void load(const Marks& lyrics, const Marks& chords = {}) {
    page.LoadData(lyrics.data(), int(lyrics.size()), chords.data(), int(chords.size()));
    page.Measure();
  }
  std::vector<QString> texts(int line) const {
    std::vector<QString> out;
    for (const TSyllableInfo& s : page.Lines()[std::size_t(line)].Syllables) out.push_back(s.Text);
    return out;
  }
  TSongBook page;
};

// Line i starts at 1000 * (i + 1) ms, so 5000 ms is the start of index 4. The break at the end of
// each text closes its line.
Marks tenLines() {
  Marks m;
  for (int i = 0; i < 10; ++i) m.push_back({std::uint32_t(1000 * (i + 1)), QStringLiteral("line %1\n").arg(i)});
  return m;
}

TEST_F(SongBook, LinesAndChordsFromTheMarks) {
  struct Case {
    const char* name;
    Marks lyrics, chords;
    std::function<void(const TSongBook&)> check;
  };
  // Expected X values are 16 plus ten per character. In the last case the chord at 1500 is halfway
  // between syllables at 1000 and 2000, so it stands halfway across the 40 pixels of "aaaa", at
  // 36.
  const std::vector<Case> cases{
      {"one mark with CR LF gives two lines at its time", {{1000, "A\r\nB"}}, {},
       [](const TSongBook& p) {
         // CR LF counts as one break, not two, and the text after it keeps the time of its mark.
         ASSERT_EQ(p.Lines().size(), 2u);
         EXPECT_EQ(p.Lines()[0].Syllables.size(), 1u);
         EXPECT_EQ(p.Lines()[1].Syllables[0].Text, "B");
         EXPECT_EQ(p.Lines()[1].Syllables[0].Pos, 1000u);
       }},
      {"runs of breaks, empty texts, leading breaks", {{500, ""}, {1000, "\r\r\n\nA"}, {1200, "\n\r\n"}, {1500, "B"}}, {},
       [](const TSongBook& p) {
         // Breaks before the first text open no line, and the run between A and B moves on by a
         // single line, so no empty lines appear.
         ASSERT_EQ(p.Lines().size(), 2u);
         EXPECT_EQ(p.Lines()[0].Syllables[0].Text, "A");
         EXPECT_EQ(p.Lines()[1].Syllables[0].Text, "B");
       }},
      {"no marks at all", {}, {{1000, "Am"}},
       [](const TSongBook& p) {
         // With no line to sit on, the chord is still kept and falls back to the left margin.
         EXPECT_TRUE(p.Lines().empty());
         ASSERT_EQ(p.Chords().size(), 1u);
         EXPECT_EQ(p.Chords()[0].X, p.MarginLeft());
       }},
      {"a chord 30 ms after a syllable sits at its left edge plus its blanks", {{1000, "x"}, {2000, " Hel"}, {2500, "lo"}},
       {{2030, " Am "}, {0, "  "}, {100, ""}},
       [](const TSongBook& p) {
         // The blank and the empty chord are dropped, and " Am " is trimmed. The syllable " Hel"
         // begins at 26, after the 10 pixels of "x", and its leading blank adds 10 more, so the
         // chord stands over the H at 36.
         ASSERT_EQ(p.Chords().size(), 1u);
         EXPECT_EQ(p.Chords()[0].Text, "Am");
         EXPECT_FLOAT_EQ(p.Chords()[0].X, 16 + 10 + 10);
       }},
      {"the chord before a line moves onto it", {{8000, "a"}, {9000, "b\n"}, {10500, "c"}, {11000, "d"}},
       {{10000, "G"}},
       [](const TSongBook& p) {
         ASSERT_EQ(p.Chords().size(), 1u);
         EXPECT_EQ(p.Chords()[0].LineIdx, 1);
         EXPECT_FLOAT_EQ(p.Chords()[0].X, 16);  // only a next syllable: its left edge less 10, at least the margin
       }},
      {"a second chord is pushed past the first", {{1000, "abcdefghij"}, {3000, "klm"}}, {{1000, "Am7"}, {1040, "G"}},
       [](const TSongBook& p) {
         // Both chords belong near the left edge of the first syllable. "Am7" is 30 pixels wide
         // and a gap of 6 follows it, so "G" cannot overlap it.
         ASSERT_EQ(p.Chords().size(), 2u);
         EXPECT_FLOAT_EQ(p.Chords()[1].X, p.Chords()[0].X + 30 + 6);
       }},
      {"1000, 2000, then 0 ms", {{1000, "a"}, {2000, "b"}, {0, "c"}}, {},
       [](const TSongBook& p) {
         ASSERT_EQ(p.Lines().size(), 1u);
         EXPECT_EQ(p.Lines()[0].Syllables.size(), 2u);
       }},
      {"a 0 ms mark is skipped and the marks after it still count", {{1000, "a"}, {2000, "b"}, {0, "c"}, {3000, "d"}},
       {},
       [](const TSongBook& p) {
         ASSERT_EQ(p.Lines().size(), 1u);
         ASSERT_EQ(p.Lines()[0].Syllables.size(), 3u);
         // "d" takes the third place because "c" at 0 ms leaves no gap, and the line ends at the
         // time of its last kept syllable.
         EXPECT_EQ(p.Lines()[0].Syllables[2].Text, "d");
         EXPECT_EQ(p.Lines()[0].EndPos, 3000u);
       }},
      {"between two syllables the chord is placed by its time", {{1000, "aaaa"}, {2000, "bbbb"}}, {{1500, "C"}},
       [](const TSongBook& p) { EXPECT_FLOAT_EQ(p.Chords()[0].X, 16 + 40 * 0.5f); }},
  };
  // All cases share one page, so each load must fully replace the one before. A failed ASSERT
  // inside a check leaves only that lambda, and the remaining cases still run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.lyrics, c.chords);
    c.check(page);
  }
}

TEST_F(SongBook, ScrollsLinearlyToKeepLinesAbove) {
  load(tenLines());
  page.SetCurrentPos(5000);  // the 5th line
  EXPECT_EQ(page.CurrentLine(), 4);
  ASSERT_TRUE(page.Scrolling());
  const float target = page.MarginTop() + 1 * page.Pitch();
  // 125 ms brings the page halfway, which makes the whole run 250 ms. The scroll bar holds whole
  // numbers, hence the tolerance of 1.
  page.ScrollStep(125);
  EXPECT_NEAR(page.ScrollBox()->verticalScrollBar()->value(), target / 2, 1);
  page.ScrollStep(250);
  EXPECT_NEAR(page.ScrollBox()->verticalScrollBar()->value(), target, 1);
  EXPECT_FALSE(page.Scrolling());
  page.SetCurrentPos(5100);  // same line: no new scroll
  EXPECT_FALSE(page.Scrolling());
  page.Clear();
  EXPECT_TRUE(page.Lines().empty());
  EXPECT_EQ(page.ScrollBox()->verticalScrollBar()->value(), 0);
}

TEST_F(SongBook, ScrollingModeOneStartsALineAtItsOwnBreak) {
  // The break has its own time, 1500, well before "two" at 3000, which is what makes it single.
  load({{1000, "one"}, {1500, "\n"}, {3000, "two"}});
  ASSERT_EQ(page.NewLineIsSingle().size(), 2u);
  EXPECT_TRUE(page.NewLineIsSingle()[0]);
  EXPECT_EQ(page.CurrentLineAt(1600), 0);
  page.SetScrollingMode(1);
  EXPECT_EQ(page.CurrentLineAt(1400), 0);
  EXPECT_EQ(page.CurrentLineAt(1600), 1);
  // A break at the time of the next line's first syllable is not single.
  load({{1000, "one"}, {3000, "\ntwo"}});
  EXPECT_FALSE(page.NewLineIsSingle()[0]);
}

TEST_F(SongBook, PaintsSungUnsungAndChordsAndRepaintsOnlyOnChange) {
  // The drawn glyphs need their true widths, so the fixed ten pixels are taken out before the
  // marks are loaded and measured.
  page.SetMeasureText({});  // real widths for the picture
  page.SetBackgroundColor(0xFF000000);
  page.SetFontColor(0xFFFF0000);
  page.SetFontColorOver(0xFF00FF00);
  page.SetFontColorChords(0xFF0000FF);
  page.ScrollBox()->resize(500, 300);
  load({{1000, "Sung "}, {2000, "words\n"}, {3000, "Next line"}}, {{1000, "Am"}, {3000, "G7"}});
  page.SetCurrentPos(1500);
  const QImage img = page.PaintBox()->grab().toImage();
  // Looks for one pixel of exactly this colour in the rows from y0 up to but not including y1.
  // Blended glyph edges do not match, so pure colours are used above.
  const auto has = [&](std::uint32_t color, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == color) return true;
    return false;
  };
  // From its top, a line has the chord band first and the text below it; the next line begins one
  // pitch further down.
  const int m = int(page.MarginTop()), ch = int(page.ChordHeight()), lh = int(page.LineHeight());
  EXPECT_TRUE(has(0xFF0000FF, m, m + ch));             // chords above the first line
  EXPECT_TRUE(has(0xFF00FF00, m + ch, m + ch + lh));   // "Sung " already sung
  EXPECT_TRUE(has(0xFFFF0000, m + ch, m + ch + lh));   // "words" not yet
  // At 1500 ms nothing from the second line down may have the sung colour.
  EXPECT_FALSE(has(0xFF00FF00, m + int(page.Pitch()), img.height()));
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/songbook");
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(img.save(folder + QStringLiteral("/page.png")));

  // The count is taken after grab(), which paints too. Moving to 2100 passes the start of "words"
  // at 2000 and costs one repaint; 2200 costs none.
  const int before = page.RepaintCount();
  page.SetCurrentPos(2100);
  page.SetCurrentPos(2200);  // the same syllable
  EXPECT_EQ(page.RepaintCount(), before + 1);
}

TEST_F(SongBook, ClicksReportTheSyllablesTimeWhileClickable) {
  load({{1000, "abc"}, {2000, "def"}});
  std::vector<std::uint32_t> clicks, doubles;
  page.SetOnSyllableClick([&](std::uint32_t t) { clicks.push_back(t); });
  page.SetOnSyllableDblClick([&](std::uint32_t t) { doubles.push_back(t); });
  // The X is the margin, the 30 pixels of "abc" and half of "def", so 61; the Y is the middle of
  // the first line's text, below its chord band.
  const QPointF onDef(16 + 30 + 15, page.MarginTop() + page.ChordHeight() + page.LineHeight() / 2);
  // The event goes straight to the paint box, so no real pointer or window focus is needed.
  const auto press = [&](QEvent::Type type, QPointF at) {
    QMouseEvent e(type, at, page.PaintBox()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.PaintBox(), &e);
  };
  page.SetClickable(false);
  EXPECT_TRUE(page.PaintBox()->testAttribute(Qt::WA_TransparentForMouseEvents));
  press(QEvent::MouseButtonPress, onDef);
  press(QEvent::MouseButtonDblClick, onDef);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(doubles.empty());
  page.SetClickable(true);
  press(QEvent::MouseButtonPress, onDef);
  press(QEvent::MouseButtonDblClick, onDef);
  press(QEvent::MouseButtonPress, QPointF(onDef.x(), page.MarginTop() + 2));  // the chord band
  // One entry in each list shows that the press in the chord band reported nothing and that a
  // double click event does not count as a click as well.
  EXPECT_EQ(clicks, std::vector<std::uint32_t>{2000});
  EXPECT_EQ(doubles, std::vector<std::uint32_t>{2000});
}

}  // namespace
}  // namespace zv::test
