// The web search's address and its panel's handlers.
#include "shell/panels/web_search.h"

#include "library/database/settings_config.h"
#include "platform/desktop/url_open.h"
#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "shell/window/main_window.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QUrlQuery>

namespace zv {

QUrl WebSearchUrl(const QString& text) {
  // Runs of blanks, tabs or line breaks count as one separator, so no empty word gets between two
  // "+".
  const QStringList words = text.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  QUrl engine(ReadSetting(QStringLiteral("WebSearch"), QStringLiteral("Engine"), kDefaultSearchEngine));
  if (!engine.isValid() || engine.scheme() != QLatin1String("https") || engine.host().isEmpty()) {
    LogTag(QStringLiteral("web search: not an https address, the default is used"), engine.toString());
    engine = QUrl(kDefaultSearchEngine);
  }
  QStringList encoded;
  // Each word is encoded before joining: "a+b  c&d" becomes "a%2Bb+c%26d", and ".mid" follows the
  // last word.
  for (const QString& word : words) encoded << QString::fromLatin1(QUrl::toPercentEncoding(word));
  QUrlQuery query;
  // Already encoded: "+" joins the words, and a "+" or "&" the user typed stays a character of the text.
  query.addQueryItem(QStringLiteral("q"), encoded.join(QLatin1Char('+')) + QStringLiteral(".mid"));
  query.addQueryItem(QStringLiteral("gws_rd"), QStringLiteral("ssl"));
  // Replaces a path or query in the setting; its scheme, host and port remain.
  engine.setPath(QStringLiteral("/search"));
  engine.setQuery(query);
  return engine;
}

void TWebSearch::ButtonWebGoClick() {
  if (EditWebSearch->text().isEmpty()) {
    ShowInfoMessage(Messages[18]);
    return;
  }
  const QUrl url = WebSearchUrl(EditWebSearch->text());
  if (url.isEmpty()) return;  // blanks only
  // Passed on fully encoded, so a typed "+" stays %2B and does not turn into a word separator.
  TURL::Open(url.toString(QUrl::FullyEncoded));
}

void TWebSearch::EditWebSearchEnter() {
  // Deferred until the current event is done: the mouse press that gives the field its focus would
  // otherwise place the cursor afterwards and drop the selection.
  CallLater(EditWebSearch, 0, [e = EditWebSearch] { e->selectAll(); });
}

void TWebSearch::EditWebSearchReturnKey() {
  w_.STOP_KEY = true;  // the keyboard map leaves this key alone
  ButtonWebGoClick();
}

void TWebSearch::ButtonWebSearchCloseClick() { PanelWebSearch->hide(); }

}  // namespace zv
