/*
 * Scales a widget and all its descendants from sizes remembered at their first scaling. Those base
 * sizes and the last factors live as dynamic properties on the widgets themselves, so no table has
 * to follow their lifetimes. ScaleFactorsOf reads back what ScaleWidget stored on the bar.
 */
#include "playback/gui/widget_scale.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

#include <QtGlobal>

namespace zv {

namespace {

constexpr char kBase[] = "zvScaleBase";  // QVariantList: min w, min h, max w, max h, point size, icon w, icon h
constexpr char kFactorX[] = "zvScaleX";
constexpr char kFactorY[] = "zvScaleY";
constexpr int kUnbounded = QWIDGETSIZE_MAX;

QVariantList baseSizes(QWidget* w) {
  QVariant kept = w->property(kBase);
  // The first recorded sizes stay the base, so scaling does not compound: a width of 100 scaled by
  // 1.5 and then by 2 becomes 200, not 300.
  if (kept.isValid()) return kept.toList();
  const auto* button = qobject_cast<QAbstractButton*>(w);
  const QSize icon = button ? button->iconSize() : QSize();
  QVariantList base{w->minimumWidth(), w->minimumHeight(), w->maximumWidth(), w->maximumHeight(),
                    w->font().pointSizeF(), icon.width(), icon.height()};
  w->setProperty(kBase, base);
  return base;
}

// The "no maximum" value passes through unchanged, since a factor below 1 would turn it into a
// real limit.
int scaled(int size, double factor) { return size >= kUnbounded ? kUnbounded : qRound(size * factor); }

void scaleOne(QWidget* w, double horizontal, double vertical, bool ownFontOnly) {
  const QVariantList base = baseSizes(w);
  w->setMinimumSize(scaled(base[0].toInt(), horizontal), scaled(base[1].toInt(), vertical));
  w->setMaximumSize(scaled(base[2].toInt(), horizontal), scaled(base[3].toInt(), vertical));
  // pointSizeF is -1 for a font set in pixels; such a font is left as it is.
  const double points = base[4].toDouble();
  // Below the bar only a font a widget set itself: an inherited one follows the bar's.
  if (points > 0 && (!ownFontOnly || w->testAttribute(Qt::WA_SetFont))) {
    QFont font = w->font();
    font.setPointSizeF(points * vertical);
    w->setFont(font);
  }
  // Both icon sides follow the vertical factor, which keeps the icon's proportions when the two
  // factors differ.
  if (auto* button = qobject_cast<QAbstractButton*>(w); button && base[5].toInt() > 0)
    button->setIconSize(QSize(scaled(base[5].toInt(), vertical), scaled(base[6].toInt(), vertical)));
}

}  // namespace

void ScaleWidget(QWidget* bar, double horizontal, double vertical) {
  if (!bar || horizontal <= 0 || vertical <= 0) return;
  scaleOne(bar, horizontal, vertical, false);
  // The bar is scaled first, so children without a font of their own already inherit its new size.
  for (QWidget* child : bar->findChildren<QWidget*>()) scaleOne(child, horizontal, vertical, true);
  bar->setProperty(kFactorX, horizontal);
  bar->setProperty(kFactorY, vertical);
}

TScaleFactors ScaleFactorsOf(const QWidget* bar) {
  // A bar that was never scaled has no stored factors and gets the default TScaleFactors.
  if (!bar || !bar->property(kFactorX).isValid()) return {};
  return {bar->property(kFactorX).toDouble(), bar->property(kFactorY).toDouble()};
}

}  // namespace zv
