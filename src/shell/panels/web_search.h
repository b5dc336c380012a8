// The web-search panel of the main window: a title or artist searched as a MIDI file on a web search
// engine, whose page opens in the desktop's browser. The engine's address is a setting. GUI thread.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zv {

class TwMainW;

// The address of the engine's result page for `text`: trimmed, its words joined by "+" with ".mid"
// appended, every other character percent-encoded; empty for an empty text. A setting that is not an
// https address is not used (the default is, and a log line says so).
QUrl WebSearchUrl(const QString& text);
inline const QString kDefaultSearchEngine = QStringLiteral("https://www.google.com");

class TWebSearch : public QObject {
public:
  // Builds PanelWebSearch (hidden) under the top bars of the window.
  explicit TWebSearch(TwMainW& window);

  void ButtonWebGoClick();
  void EditWebSearchEnter();
  void EditWebSearchReturnKey();
  void EditWebSearchKeyDown() {}
  void ButtonWebSearchCloseClick();

  QWidget* PanelWebSearch = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* EditWebSearch = nullptr;
  QPushButton* ButtonWebGo = nullptr;
  QPushButton* ButtonWebSearchClose = nullptr;

private:
  TwMainW& w_;
};

}  // namespace zv
