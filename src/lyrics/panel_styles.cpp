#include "lyrics/panel_styles.h"

#include <QWidget>

#include <array>

namespace zv {

namespace {

struct NamedStyle {
  const char* name;
  const char* background;  // a dark fill: the karaoke text is white
};

constexpr std::array<NamedStyle, 6> kKaraokeStyles{{
    {"PanelkaraokeSty1", "#000000"},
    {"PanelkaraokeSty2", "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0b1d3f, stop:1 #01040c)"},
    {"PanelkaraokeSty3", "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0d2b1c, stop:1 #010603)"},
    {"PanelkaraokeSty4", "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2e0b16, stop:1 #070103)"},
    {"PanelkaraokeSty5", "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #22103a, stop:1 #05020b)"},
    {"PanelkaraokeSty6", "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #202020, stop:1 #000000)"},
}};

}  // namespace

bool ApplyStyleLookup(QWidget* panel, const QString& styleName) {
  if (!panel) return false;
  for (const NamedStyle& s : kKaraokeStyles) {
    if (styleName != QLatin1String(s.name)) continue;
    // The selector names the panel only, so the pictures and rows inside keep their own look.
    const QString selector = panel->objectName().isEmpty() ? QStringLiteral("QWidget") : "#" + panel->objectName();
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("%1 { background: %2; } QLabel { color: white; }")
                             .arg(selector, QLatin1String(s.background)));
    panel->setProperty("StyleLookup", styleName);
    return true;
  }
  return false;
}

QString StyleLookup(const QWidget* panel) { return panel ? panel->property("StyleLookup").toString() : QString(); }

QString KaraokePanelStyleName(std::uint32_t backStyle) {
  if (backStyle <= 4) return QString::fromLatin1(kKaraokeStyles[backStyle].name);
  if (backStyle <= 7) return QString::fromLatin1(kKaraokeStyles[5].name);
  return {};
}

}  // namespace zv
