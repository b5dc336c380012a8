/*
 * Walks a shown window's child widgets and reports, as lines of text, what does not fit. The frame
 * is compared with its screen first; then each visible child is handled as a header, a button or a
 * label, and others are passed over. For buttons and labels the helpers supply a pair of widths,
 * the room available and the room needed, which are compared in one place at the end. Nothing is
 * changed in the widgets.
 */
#include "window_fit_check.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <tuple>
#include <typeinfo>

namespace zv::test {

namespace {

QString nameOf(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The widest line of a caption as painted: mnemonic marks dropped, "&&" shown as "&".
int textWidth(const QFontMetrics& fm, QString text, bool mnemonics) {
  // The doubled mark is parked as character 1 so that removing single marks does not touch it:
  // "Save && E&xit" is measured as "Save & Exit".
  if (mnemonics) text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
  int widest = 0;
  for (QString line : text.split(QLatin1Char('\n'))) {
    line.remove(QLatin1Char('\r'));
    widest = std::max(widest, fm.horizontalAdvance(line));
  }
  return widest;
}

bool insideScrolledView(const QWidget* w, const QWidget* window) {
  // Looks for an ancestor that is a scroll area's viewport. A table's header is a child of the
  // table and not of its viewport, so it is still checked.
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p) return true;
  return false;
}

// The part of `w` that its parents let show, in its own coordinates.
QRect shownPart(const QWidget* w, const QWidget* window) {
  // `offset` is the position of `w` within the ancestor being tested, so moving that ancestor's
  // rectangle back by it gives `w`'s coordinates. A 100 px wide button at x = 50 in a 120 px panel
  // keeps a shown width of 70.
  QRect shown = w->rect();
  QPoint offset(0, 0);
  for (const QWidget* c = w; c != window && c->parentWidget(); c = c->parentWidget()) {
    offset += c->pos();
    shown &= c->parentWidget()->rect().translated(-offset);
  }
  return shown;
}

// The room a button's style gives its caption, and what the caption with its icon needs.
QPair<int, int> buttonRoom(const QAbstractButton* b) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  const QFontMetrics fm = b->fontMetrics();
  int need = textWidth(fm, b->text(), true);
  if (!b->icon().isNull()) need += b->iconSize().width() + 4;
  // The style gives check boxes and radio buttons a smaller contents area, as their indicator
  // takes space. Tool buttons do not use it: their room is the contents rectangle less 4 px.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<const QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
  if (qobject_cast<const QToolButton*>(b)) return {b->contentsRect().width() - 4, need};
  return {b->style()->subElementRect(contents, &opt, b).width(), need};
}

void checkHeader(const QHeaderView* h, QStringList& out) {
  if (h->orientation() != Qt::Horizontal || !h->model()) return;
  const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
  const QFontMetrics fm = h->fontMetrics();
  const QString owner = nameOf(h->parentWidget() ? h->parentWidget() : h);
  // Text height plus a margin above and below: a 16 px font with a margin of 4 needs 24 px.
  if (h->height() < fm.height() + 2 * margin)
    out << QStringLiteral("%1: header %2 px high, its text needs %3").arg(owner).arg(h->height()).arg(fm.height() + 2 * margin);
  for (int i = 0; i < h->count(); ++i) {
    if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
    const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    // Header text is measured as it stands, with each "&" counted as a visible character.
    const int need = textWidth(fm, text, false) + 2 * margin;
    if (!text.isEmpty() && need > h->sectionSize(i))
      out << QStringLiteral("%1: header \"%2\" needs %3 px, has %4").arg(owner, text).arg(need).arg(h->sectionSize(i));
  }
}

}  // namespace

QStringList WindowFitProblems(const QWidget* window) {
  QStringList out;
  // The frame geometry includes the title bar and borders, which must be on the screen too.
  const QRect frame = window->frameGeometry();
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  // screenAt gives null when the frame's centre lies on no screen; the window's own screen is then
  // used.
  if (!screen) screen = window->screen();
  if (screen && !screen->availableGeometry().contains(frame))
    out << QStringLiteral("%1: frame %2,%3 %4x%5 outside the screen's %6x%7")
               .arg(nameOf(window)).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
               .arg(screen->availableGeometry().width()).arg(screen->availableGeometry().height());
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    // findChildren also returns widgets of dialogs owned by this window, which the window() test
    // leaves out. Hidden controls, such as those on a tab not shown, are not checked.
    if (!w->isVisible() || w->window() != window || insideScrolledView(w, window)) continue;
    if (auto* h = qobject_cast<const QHeaderView*>(w)) {
      checkHeader(h, out);
      continue;
    }
    const auto* label = qobject_cast<const QLabel*>(w);
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!label && !button) continue;
    // A button cut off cannot be aimed at; a label's edges may lie under its panel's (the karaoke rows scroll).
    const QRect shown = shownPart(w, window);
    if (button && shown != w->rect())
      out << QStringLiteral("%1: %2 of its %3x%4 px cut off by its panel or window")
                 .arg(nameOf(w), shown.isEmpty() ? QStringLiteral("all") : QStringLiteral("part"))
                 .arg(w->width()).arg(w->height());
    int room = 0, need = 0;
    if (button) {
      std::tie(room, need) = buttonRoom(button);
      // An icon-only button has no caption to measure, but the cut-off test above has already
      // covered it.
      if (button->text().isEmpty()) continue;
    } else {
      const bool rich = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
      // Wrapping labels, pictures and the labels that shorten their text themselves are fine as they are.
      if (label->wordWrap() || rich || label->text().isEmpty() ||
          QByteArray(typeid(*label).name()).contains("ElidedLabel"))
        continue;
      // An indent of -1 means the label chooses its own, so negative values count as 0: a contents
      // width of 100 with margin 2 leaves 96.
      room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
      // QLabel treats "&" as a mnemonic mark only when it has a buddy; otherwise the character is
      // painted and takes width.
      need = textWidth(label->fontMetrics(), label->text(), label->buddy() != nullptr);
    }
    // One pixel of excess is tolerated: with room for 80, a need of 81 passes and 82 is reported.
    if (need > room + 1)
      out << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                 .arg(nameOf(w), button ? button->text() : label->text()).arg(need).arg(room);
  }
  return out;
}

}  // namespace zv::test
