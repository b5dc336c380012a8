// The search bar's buttons and the letter panel that can stand in its place.
#include "shell/panels/song_search.h"

#include "lyrics/panel_styles.h"
#include "playback/gui/named_widget.h"
#include "shell/window/main_window.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zv {

void TSongSearch::CreateControls() {
  QWidget* bar = w_.SongListSearchBar;
  ButtonSearch = MakeNamed<QPushButton>(bar, QStringLiteral("ButtonSearch"), QStringLiteral("Search"));
  // Without focus on a press, the cursor stays in the search text.
  ButtonSearch->setFocusPolicy(Qt::NoFocus);
  ApplyStyleLookup(ButtonSearch, QStringLiteral("buttonstyleSearchNext"));  // when the presets bring it
  ButtonABZExpand = MakeNamed<QPushButton>(bar, QStringLiteral("ButtonABZExpand"), QStringLiteral("[A]..[Z]"));
  // Under another kind of layout the buttons still exist as children of the bar, but nothing
  // places them.
  if (auto* row = qobject_cast<QBoxLayout*>(bar->layout())) {
    row->insertWidget(1, ButtonSearch);
    row->insertWidget(2, ButtonABZExpand);
  }
  PanelLecters = MakeNamed<QWidget>(w_.PanelSongList, QStringLiteral("PanelLecters"));
  // Three rows of letters at 129 / 3 = 43 each.
  PanelLecters->setFixedHeight(129);
  for (int i = 0; i < 27; ++i) {
    // Index 0 is LecterSpButton1 with "A", 25 is LecterSpButton26 with "Z", and 26 is the way back
    // to the search bar.
    const bool back = i == 26;
    auto* b = MakeNamed<QPushButton>(PanelLecters, back ? QStringLiteral("LecterSpbutton27")
                                                        : QStringLiteral("LecterSpButton%1").arg(i + 1),
                                     back ? QStringLiteral("<--") : QString(QChar(u'A' + i)));
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("Tag", back ? 1 : 0);
    LecterSpButton[std::size_t(i)] = b;
  }
  // The panel goes right below the search bar, so either one fills the same place. Were the bar
  // not in this layout, indexOf would give -1 and the panel would go to the top.
  if (auto* column = qobject_cast<QBoxLayout*>(w_.PanelSongList->layout()))
    column->insertWidget(column->indexOf(w_.SongListSearchBar) + 1, PanelLecters);
  PanelLecters->hide();
}

}  // namespace zv
