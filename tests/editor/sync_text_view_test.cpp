// The tap-sync text view: its layout, colours and scrolling, read without painting.
#include "editor/sync_text_view.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QWidget>
#include <gtest/gtest.h>

namespace zv {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGrey = 0xFFDDDDDD, kGold = 0xFFFFD700;

std::vector<TSyncBlock> words(std::initializer_list<const char*> texts) {
  std::vector<TSyncBlock> blocks;
  for (const char* t : texts) blocks.push_back({QString::fromUtf8(t), QString::fromUtf8(t) == "\n"});
  for (TSyncBlock& b : blocks)
    if (b.IsNewLine) b.Text.clear();
  return blocks;
}

std::vector<TSyncBlock> repeated(int count, const QString& text) {
  return std::vector<TSyncBlock>(std::size_t(count), TSyncBlock{text, false});
}

// Distinct token rows in order.
int rowsOf(TSyncTextView& v) {
  int rows = 0;
  float last = -1;
  for (const TVisualToken& t : v.Tokens())
    if (t.Y != last) {
      ++rows;
      last = t.Y;
    }
  return rows;
}

TEST(SyncTextView, ColoursFollowTheCurrentBlock) {
  TSyncTextView v;
  v.LoadBlocks(words({"la ", "ma", "no ", "x"}));
  EXPECT_EQ(v.CurrentIndex(), -1);
  ASSERT_EQ(v.Tokens().size(), 4u);
  // Pending: grey with a gold initial; a one-character block is drawn whole in grey.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(v.TokenColor(i), kGrey);
    EXPECT_EQ(v.InitialColor(i), kGold);
  }
  EXPECT_EQ(v.InitialColor(3), kGrey);

  v.SetCurrent(2);
  EXPECT_EQ(v.TokenColor(0), kWhite);
  EXPECT_EQ(v.TokenColor(1), kWhite);
  EXPECT_EQ(v.TokenColor(2), kRed);
  EXPECT_EQ(v.InitialColor(2), kRed);
  EXPECT_EQ(v.TokenColor(3), kGrey);

  v.SetCurrent(3);
  v.Advance();  // from the last block one past the end: all white
  EXPECT_EQ(v.CurrentIndex(), 4);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(v.TokenColor(i), kWhite);
  v.Advance();  // at the end: nothing
  EXPECT_EQ(v.CurrentIndex(), 4);
  v.Reset();
  EXPECT_EQ(v.CurrentIndex(), -1);
}

TEST(SyncTextView, LayoutCases) {
  struct Case {
    const char* name;
    std::vector<TSyncBlock> blocks;
    bool onePerLine;
    int tokens;
    int rows;
    int lastRowIndex;  // the last token's row, counted in line heights from the top
  };
  const QString w600(600, u'a'), w500(500, u'b');
  const std::vector<Case> cases = {
      {"a break block then a text with one per line: an empty line between",
       {{"one", false}, {"", true}, {"two", false}}, true, 2, 2, 2},
      {"words of 600 and 500 under the limit 999 go on two lines", {{w600, false}, {w500, false}}, false, 2, 2, 1},
      {"333 blocks of 3 fill a line, the 334th wraps", repeated(334, QStringLiteral("abc")), false, 334, 2, 1},
      {"a block longer than the limit stands alone", {{"x", false}, {QString(1200, u'c'), false}, {"y", false}},
       false, 3, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSyncTextView v;
    v.SetOnePerLine(c.onePerLine);
    v.LoadBlocks(c.blocks);
    const auto& tokens = v.Tokens();
    ASSERT_EQ(int(tokens.size()), c.tokens);
    EXPECT_EQ(rowsOf(v), c.rows);
    EXPECT_FLOAT_EQ(tokens.front().Y, 10);
    EXPECT_FLOAT_EQ(tokens.front().X, 12);
    EXPECT_FLOAT_EQ(tokens.back().Y, 10 + float(c.lastRowIndex) * v.LineHeight());
    for (const TVisualToken& t : tokens) EXPECT_FALSE(t.IsNewLine);
  }
  TSyncTextView full;
  full.LoadBlocks(repeated(334, QStringLiteral("abc")));
  EXPECT_FLOAT_EQ(full.Tokens()[332].Y, full.Tokens()[0].Y);
  EXPECT_GT(full.Tokens()[333].Y, full.Tokens()[332].Y);
}

TEST(SyncTextView, ClearLeavesIndexZeroAndAdvanceDoesNothing) {
  TSyncTextView v;
  v.LoadBlocks(words({"a", "b"}));
  v.Clear();
  EXPECT_EQ(v.CurrentIndex(), 0);
  EXPECT_TRUE(v.Tokens().empty());
  v.Advance();
  EXPECT_EQ(v.CurrentIndex(), 0);
}

TEST(SyncTextView, ScrollsFromTheFourthLineOnEmptyLinesNotCounted) {
  QWidget host;
  host.resize(300, 120);
  TSyncTextView v;
  v.AssignToParent(&host);
  host.show();
  std::vector<TSyncBlock> blocks;
  for (int line = 0; line < 12; ++line) {
    blocks.push_back({QStringLiteral("line%1").arg(line), false});
    blocks.push_back({QString(), true});
    if (line == 0) blocks.push_back({QString(), true});  // an empty second line
  }
  v.LoadBlocks(blocks);
  const auto& t = v.Tokens();
  ASSERT_EQ(t.size(), 12u);
  const auto blockOf = [&](int token) { return t[std::size_t(token)].BlockIdx; };
  host.resize(300, 121);  // the scroll area takes the paint widget's new height
  QCoreApplication::processEvents();

  v.SetCurrent(blockOf(2));  // third text line (the fourth row): two lines with tokens above it
  EXPECT_EQ(v.ScrollY(), 0);
  v.SetCurrent(blockOf(3));  // three lines above: scrolled so three line heights stay above
  EXPECT_EQ(v.ScrollY(), int(std::lround(t[3].Y - 3 * v.LineHeight())));
  v.SetCurrent(1);  // a line-break block: nothing moves
  EXPECT_EQ(v.ScrollY(), int(std::lround(t[3].Y - 3 * v.LineHeight())));
  v.ScrollToTop();
  EXPECT_EQ(v.ScrollY(), 0);
}

}  // namespace
}  // namespace zv
