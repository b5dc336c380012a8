// The next-song box of the running program on a screen of a real size (1280x720; ctest runs it again on
// 1920x1080): the next title has the box's top line and shows whole, so that two songs with the same
// first words can be told apart, and the current title keeps its room.
#include "../shell_fixture.h"

#include "playback/gui/elided_label.h"
#include "shell/panels/next_song_box.h"

#include <QCoreApplication>
#include <QScreen>

namespace zv::test {
namespace {

class NextBoxOnScreen : public ShellTest {};

TEST_F(NextBoxOnScreen, AThirtyCharacterTitleShowsWholeOnTheBoxsTopLine) {
  start();
  ASSERT_NE(wMainW, nullptr);
  QCoreApplication::processEvents();
  ASSERT_TRUE(wMainW->isVisible());
  ASSERT_LE(wMainW->frameGeometry().width(), wMainW->screen()->availableGeometry().width());
  auto* title = static_cast<TElidedLabel*>(wMainW->LabelNext);
  QWidget* box = title->parentWidget();
  ASSERT_EQ(box->objectName(), QStringLiteral("RectangleNext"));
  for (const QString& next : {QStringLiteral("Sunset Boulevard Evening Blues"), QStringLiteral("Sunset Boulevard Morning Songs")}) {
    SCOPED_TRACE(next.toStdString());
    title->setText(next);
    QCoreApplication::processEvents();
    EXPECT_EQ(next.size(), 30);
    EXPECT_EQ(title->ShownText(), next);
    EXPECT_TRUE(box->rect().contains(title->geometry()));
  }
  EXPECT_GE(box->width(), 345);
  // The current song's box keeps room for a title of its own beside it.
  auto* current = static_cast<TElidedLabel*>(wMainW->LabelCurrent);
  current->setText(QStringLiteral("Evening Blues Again"));
  QCoreApplication::processEvents();
  EXPECT_EQ(current->ShownText(), current->text());
  // The singer and the buttons are on the line below the title.
  EXPECT_GE(wMainW->LabelNextSinger->geometry().top(), title->geometry().bottom());
  EXPECT_TRUE(wMainW->rect().contains(box->geometry().translated(box->mapTo(wMainW, QPoint()) - box->pos())));
}

}  // namespace
}  // namespace zv::test
