// The asynchronous questions and dialogs: the real boxes answer in their callback once clicked, and the
// test hook answers each kind without a box.
#include "playback/gui/widget_scale.h"
#include "playback/messages/questions.h"
#include "../qstring_print.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace zv {
namespace {

// The scan returns the first visible message box. A box that was answered but still exists is
// hidden and so passed over, and null means that no box is open.
QMessageBox* openBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

TEST(Questions, TheRealBoxAnswersInItsCallbackWithTheChosenDefault) {
  QWidget parent;
  parent.show();
  std::optional<bool> answer;
  // The callback writes to a local by reference, so it has to run before the test returns; the
  // click below makes that happen.
  AskYesNoLater(&parent, "Delete?", [&](bool yes) { answer = yes; }, /*defaultYes=*/false);
  QMessageBox* box = openBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(answer.has_value()) << "nothing waits for the answer";
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  // click() emits its signals before it returns, so the answer can be checked on the next line
  // without running an event loop.
  box->button(QMessageBox::Yes)->click();
  EXPECT_EQ(answer, true);

  std::optional<TAnswer> three;
  AskYesNoCancelLater(&parent, "Save?", [&](TAnswer a) { three = a; });
  // The pointer is reused, which works because the first box is no longer visible once clicked.
  ASSERT_NE(box = openBox(), nullptr);
  // reject() is the route that Escape takes: no button is clicked, yet the callback must still
  // run.
  box->reject();
  EXPECT_EQ(three, TAnswer::Cancel) << "closing the box otherwise cancels";
}

TEST(Questions, TheHookAnswersEveryKindWithoutABox) {
  QList<TQuestion> asked;
  SetQuestionHook([&](const TQuestion& q) -> std::optional<TQuestionReply> {
    // Questions are recorded in call order, so index 3 is the text question and index 4 the open
    // dialog.
    asked << q;
    switch (q.kind) {
      case TQuestionKind::YesNo: return TQuestionReply{TAnswer::No, {}, {}};
      case TQuestionKind::YesNoCancel: return TQuestionReply{TAnswer::Yes, {}, {}};
      case TQuestionKind::OkCancel: return TQuestionReply{TAnswer::Cancel, {}, {}};
      case TQuestionKind::TextInput: return TQuestionReply{TAnswer::Ok, "typed", {}};
      // A path is supplied along with Cancel to show that the answer decides and the path is
      // dropped.
      case TQuestionKind::SelectFolder: return TQuestionReply{TAnswer::Cancel, {}, {"/ignored"}};
      // The open and save dialogs both land here with two paths: the open dialog passes on both,
      // the save dialog takes the first.
      default: return TQuestionReply{TAnswer::Ok, {}, {"/a.mp3", "/b.wav"}};
    }
  });
  // The start values differ from the expected results, so a callback that did not run fails the
  // test.
  bool yes = true, ok = true;
  TAnswer three = TAnswer::Cancel;
  QString text, saved, folder = "unchanged";
  QStringList opened;
  AskYesNoLater(nullptr, "q1", [&](bool y) { yes = y; });
  AskYesNoCancelLater(nullptr, "q2", [&](TAnswer a) { three = a; });
  AskOkCancelLater(nullptr, "q3", [&](bool o) { ok = o; });
  AskTextLater(nullptr, "Name", "List name", "old", [&](bool, const QString& t) { text = t; });
  OpenFileLater(nullptr, "Add", "/music", "Audio files|*.mp3;*.wav", true, [&](const QStringList& p) { opened = p; });
  SaveFileLater(nullptr, "Save", "/music/x.mp3", {}, [&](const QString& p) { saved = p; });
  SelectFolderLater(nullptr, "Folder", "/music", [&](const QString& p) { folder = p; });
  // The hook captures locals by reference, so it is cleared before they go out of scope.
  SetQuestionHook({});

  EXPECT_FALSE(yes);
  EXPECT_EQ(three, TAnswer::Yes);
  EXPECT_FALSE(ok);
  EXPECT_EQ(text, "typed");
  EXPECT_EQ(opened, QStringList({"/a.mp3", "/b.wav"}));
  EXPECT_EQ(saved, "/a.mp3");
  EXPECT_EQ(folder, "") << "a cancelled dialog chooses nothing";
  ASSERT_EQ(asked.size(), 7);
  EXPECT_EQ(asked[3].value, "old");
  EXPECT_EQ(asked[4].kind, TQuestionKind::OpenFiles);
  EXPECT_EQ(asked[4].filter, "Audio files|*.mp3;*.wav");
  EXPECT_EQ(openBox(), nullptr);
}

TEST(Questions, FilterPairsBecomeQtFilters) {
  // Semicolons between patterns become spaces, and label and pattern pairs are joined by two
  // semicolons. Text without a bar passes through unchanged.
  EXPECT_EQ(QtFileFilter("Audio files|*.mp3;*.wav"), "Audio files (*.mp3 *.wav)");
  EXPECT_EQ(QtFileFilter("Text|*.txt|All|*.*"), "Text (*.txt);;All (*.*)");
  EXPECT_EQ(QtFileFilter("Songs (*.kar)"), "Songs (*.kar)");
}

TEST(WidgetScale, SizesAndFontsFollowTheFactorsWithoutCompounding) {
  QWidget bar;
  auto* layout = new QVBoxLayout(&bar);
  auto* button = new QPushButton("x");
  button->setFixedSize(40, 20);
  button->setIconSize(QSize(16, 16));
  auto* label = new QLabel("y");
  QFont font = label->font();
  font.setPointSizeF(10);
  label->setFont(font);
  layout->addWidget(button);
  layout->addWidget(label);
  const double barPoints = bar.font().pointSizeF();

  // The same factors are applied twice on purpose. Sizes are worked out from the original 40 x 20,
  // giving 60 x 40 both times; scaling the current size would give 90 x 80.
  ScaleWidget(&bar, 1.5, 2.0);
  ScaleWidget(&bar, 1.5, 2.0);
  EXPECT_EQ(button->minimumSize(), QSize(60, 40));
  EXPECT_EQ(button->maximumSize(), QSize(60, 40));
  // The icon and the fonts follow the 2.0, not the 1.5: 16 becomes 32 on both sides and 10 points
  // become 20.
  EXPECT_EQ(button->iconSize(), QSize(32, 32));
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 20.0);
  EXPECT_DOUBLE_EQ(bar.font().pointSizeF(), barPoints * 2.0);
  EXPECT_EQ(bar.maximumWidth(), QWIDGETSIZE_MAX) << "an unbounded size stays unbounded";
  EXPECT_DOUBLE_EQ(ScaleFactorsOf(&bar).horizontal, 1.5);

  // Again from the originals: 40 x 20 at 0.8 is 32 x 16, where the current 60 x 40 would give 48 x
  // 32.
  ScaleWidget(&bar, 0.8, 0.8);
  EXPECT_EQ(button->minimumSize(), QSize(32, 16));
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 8.0);
  EXPECT_DOUBLE_EQ(ScaleFactorsOf(&bar).vertical, 0.8);
  // Without a widget the factors are neutral.
  EXPECT_DOUBLE_EQ(ScaleFactorsOf(nullptr).vertical, 1.0);
}

}  // namespace
}  // namespace zv
