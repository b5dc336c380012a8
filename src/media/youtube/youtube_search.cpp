/*
 * Finds videos by title and fills the window's list. ButtonSearchClick() loads the catalogue when
 * needed, searches it locally and asks the online service only when that shows no row; the last
 * row of a local result starts the online search directly. Both ways fetch the thumbnails as one
 * batch, drop rows without a picture, keep the rest in YtbResults and draw them with
 * FillYTBGrid(). Answers can arrive late, so the callbacks hold the window by QPointer and test
 * it, and SearchRunning blocks a second search until the first ends.
 */
#include "media/youtube/youtube_search.h"

#include "library/lists/current_list.h"
#include "library/web/web_service_settings.h"
#include "media/media_host.h"
#include "media/youtube/youtube_address.h"
#include "media/youtube/youtube_player.h"
#include "media/youtube/youtube_texts.h"
#include "media/youtube/youtube_window.h"
#include "platform/net/http_client.h"
#include "playback/messages/log.h"
#include "playback/services/shell_services.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/text/text_helpers.h"
#include "playback/text/web_helpers.h"
#include "playback/transport/transport.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace zv {
namespace {

constexpr int kMaxHits = 255;

// The titles in the search's compact form, made once per catalogue rather than on every search.
QStringList& compactTitles() {
  static QStringList titles;
  return titles;
}
const QStringList& compactTitlesOf(const QStringList& titles) {
  QStringList& compact = compactTitles();
  // The size is the only sign of a stale list, so ParseYtbCatalog() has to empty it: a new
  // catalogue of equal length would otherwise keep the old titles.
  if (compact.size() != titles.size()) {
    compact.clear();
    compact.reserve(titles.size());
    for (const QString& t : titles) compact << StripAccents(t, false);
  }
  return compact;
}
const QString kInternal = QStringLiteral("(internal searched)");
// Sits where the other rows keep their video id; ListBox1DblClick() tells the last row by it.
const QString kMore = QStringLiteral("more");

net::HttpRequest requestFor(const QString& url) {
  net::HttpRequest r;
  r.url = QUrl(url);
  r.timeoutMs = WebRequestTimeoutMs();
  return r;
}

// Fetches the pictures together; `done` gets them in order (a null image for each one that failed). An
// address that is not https is not fetched and fails.
void fetchThumbnails(const QStringList& urls, std::function<void(QList<QImage>)> done) {
  struct Batch {
    QList<QImage> images;
    int pending = 0;
    std::function<void(QList<QImage>)> done;
  };
  auto batch = std::make_shared<Batch>();
  batch->images.resize(urls.size());
  // The full number is set before the first request, because a refused address counts down inside
  // the loop. With three addresses and the first refused, the count goes from 3 to 2 and waits for
  // the other two.
  batch->pending = static_cast<int>(urls.size());
  batch->done = std::move(done);
  // Without an address nothing would count down, so the caller is answered here.
  if (urls.isEmpty()) {
    batch->done({});
    return;
  }
  auto finishOne = [batch] {
    if (--batch->pending == 0) batch->done(batch->images);
  };
  for (qsizetype i = 0; i < urls.size(); ++i) {
    const QUrl url(urls[i]);
    LogTag(QStringLiteral("DownloadImage"), net::LoggableUrl(url));
    if (url.scheme() != QStringLiteral("https")) {
      finishOne();
      continue;
    }
    net::GetAsync(requestFor(urls[i]), QCoreApplication::instance(), [batch, i, url, finishOne](const net::HttpResult& r) {
      // The slot is fixed by i, so answers may come in any order. Data that does not decode leaves
      // a null image, as a failed request does.
      if (r.ok()) batch->images[i] = QImage::fromData(r.body);
      LogTag(QStringLiteral("DownloadImage finished"), net::LoggableUrl(url));
      finishOne();
    });
  }
}

}  // namespace

bool ParseYtbCatalog() {
  YtbCatalogLoaded = true;
  YtbCatalog.clear();
  YtbCatalogTitles.clear();
  compactTitles().clear();
  QFile file(YoutubeCatalogue[2]);
  if (!file.open(QIODevice::ReadOnly)) {
    YtbCatalogLoaded = false;
    return false;
  }
  QString text = QString::fromUtf8(file.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  for (QString line : text.split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    const QStringList fields = line.split(u',');
    if (fields.size() < 2) continue;
    // Both lists grow together, because a title's index is used to look up its id. The line
    // x1,Song,Live gives the id x1 and the title Song.
    YtbCatalog.push_back({fields[0], fields[1]});
    YtbCatalogTitles << fields[1];
  }
  return true;
}

QList<int> SearchYtbCatalogHits(const QString& query) {
  const QString cleaned = StripAccents(query, true);
  LogTag(QStringLiteral("String di ricerca pulita"), cleaned);
  QStringList words;
  SplitDelimited(u' ', cleaned, words);
  LogInt(QStringLiteral("Parole totatli"), static_cast<int>(words.size()));
  QStringList longWords;
  for (const QString& w : words)
    if (w.size() >= 3) longWords << StripAccents(w, false);
  const qsizetype k = longWords.size();
  std::array<QList<int>, 4> groups;
  int hits = 0;
  const QStringList& titles = compactTitlesOf(YtbCatalogTitles);
  for (qsizetype i = 0; i < titles.size() && hits < kMaxHits; ++i) {
    const QString& title = titles[i];
    int j = 0;
    for (const QString& w : longWords)
      if (title.contains(w, Qt::CaseInsensitive)) ++j;
    int group = -1;
    // k is fixed for one query, and j counts its words found in this title. One or two words must
    // all occur; of three, full matches go to group 0 and two out of three to group 3, which is
    // listed after it; from four on, three are enough. Without a long word nothing is found, since
    // j stays 0. For "are", "the" and "champions", a title holding only the last two lands in
    // group 3.
    if ((k == 1 || k == 2) && j == k) group = 1;
    else if (k == 3 && j == 3) group = 0;
    else if (k == 3 && j == 2) group = 3;
    else if ((k == 0 || k >= 4) && j >= 3) group = 2;
    if (group < 0) continue;
    groups[std::size_t(group)] << static_cast<int>(i);
    ++hits;
  }
  LogInt(QStringLiteral("Trovati "), hits);
  return groups[0] + groups[1] + groups[2] + groups[3];
}

void LoadYtbCatalog(bool show, std::function<void(bool)> done) {
  // Used by both paths, so a loaded catalogue answers inside the call and a fresh one later. A
  // failed download leaves the flag unset, and the next call tries again.
  auto finish = [show, done = std::move(done)] {
    if (show && YtbCatalogLoaded) {
      CurrentSonglist = -2;
      OPEN_SONGLIST(Host().EditSearchText().trimmed(), false);
    }
    if (done) done(YtbCatalogLoaded);
  };
  if (YtbCatalogLoaded) {
    finish();
    return;
  }
  net::HttpRequest request = requestFor(WebServiceUrl(QStringLiteral("/ytb_list777.txt")));
  request.saveToFile = YoutubeCatalogue[2];
  net::GetAsync(request, QCoreApplication::instance(), [finish](const net::HttpResult& r) {
    if (r.ok())
      ParseYtbCatalog();
    else
      ShowInfoMessage(YtbInternetError() + QStringLiteral("\r\n\r\nRead YTB List failed"));
    finish();
  });
}

void SearchYtbCatalog(TFormYoutube& form, std::function<void(int)> done) {
  const QList<int> hits = SearchYtbCatalogHits(form.EditTitle->text());
  QList<int> tried = hits.mid(0, kYtbMaxResults);
  QStringList urls;
  for (int i : tried) urls << YtbDefaultThumbnail(YtbCatalog[std::size_t(i)].id);
  QPointer<TFormYoutube> self(&form);
  // The indexes in tried wait for the pictures, so the catalogue must not change in between. The
  // callback must be set, as it is called without a test.
  fetchThumbnails(urls, [self, tried, done = std::move(done)](const QList<QImage>& images) {
    int filled = 0;
    for (qsizetype n = 0; n < tried.size(); ++n) {
      if (images[n].isNull()) continue;  // this hit is dropped, its slot goes to the next
      const TYtbCatalogEntry& e = YtbCatalog[std::size_t(tried[n])];
      YtbResults[std::size_t(filled++)] = {e.id, e.title, kInternal, images[n]};
    }
    // With no row to show the list stays as it was, and ButtonSearchClick() turns to the online
    // search.
    if (self && filled > 0) self->FillYTBGrid(filled, true);
    done(filled);
  });
}

void SearchYtbOnline(TFormYoutube& form, std::function<void(int)> done) {
  form.FillYTBGrid(0, false);
  LogMsg(QStringLiteral("list clear"));
  form.PanelLoading->show();
  form.PanelLoading->repaint();  // painted now, without running pending events
  // The typed text is encoded twice and the tail once, because the tail is joined between the two
  // passes.
  const QString query = YtbUrlEncode(YtbUrlEncode(form.EditTitle->text()) + QStringLiteral("+karaoke"));
  LogTag(QStringLiteral("Query:"), query);
  const QString url = WebServiceUrl(QStringLiteral("/yt001.php?q=")) + query + QStringLiteral("&m=15");
  QPointer<TFormYoutube> self(&form);
  GetURLAsStringLater(url, QCoreApplication::instance(), [self, done = std::move(done)](const QString& answer) {
    LogMsg(QStringLiteral("Result Here->>:") + answer);
    if (self) self->PanelLoading->hide();
    QStringList thumbs;
    // The address list must have one entry for each counted result, even an empty one, as the loop
    // below indexes the images by row.
    if (!ParseYtbSearchAnswer(answer, thumbs)) {
      ShowInfoMessage(YtbInternetError());
      if (done) done(YtbResultCount);
      return;
    }
    fetchThumbnails(thumbs, [self, done](const QList<QImage>& images) {
      // A thumbnail that cannot be fetched drops its result only.
      int kept = 0;
      // Kept rows move up in place; kept never passes i, so no unread row is overwritten. Of three
      // results with the second picture missing, row 2 moves to slot 1 and the count becomes 2.
      for (int i = 0; i < YtbResultCount; ++i) {
        if (images[i].isNull()) continue;
        yType r = YtbResults[std::size_t(i)];
        r.thumb = images[i];
        YtbResults[std::size_t(kept++)] = r;
      }
      YtbResultCount = kept;
      LogTag(QStringLiteral("FillYTBGrid"), QStringLiteral("before"));
      if (self) self->FillYTBGrid(YtbResultCount, false);
      LogTag(QStringLiteral("FillYTBGrid"), QStringLiteral("after"));
      if (YtbResultCount == 0) ShowInfoMessage(QStringLiteral("No matched found"));
      if (done) done(YtbResultCount);
    });
  });
}

void PlayYtbResult(const QString& text, const QString& id) {
  // Set ahead of Youtube_PLAY(), which may start at once: ShowYoutube() loads the page only for a
  // YouTube kind.
  CurrentSong.tipo = mftYTBS;
  Shell().ResetInterface(false);
  stop();
  QString caption = text.left(32);
  // Artist/Song becomes Song; without a slash lastIndexOf() gives -1 and the whole text stays.
  caption = caption.mid(caption.lastIndexOf(u'/') + 1);
  Shell().SetCurrentCaptions(caption, QString());
  Shell().SetFullScreenTitle(caption);
  Shell().ShowTextPanel(false);
  Shell().ShowChordList(false);
  SongLengthSec = 0;
  Youtube_PLAY(id);
  CurrentSong.filename = id;
  CurrentSong.KarType = ktNoKar;
  CurrentSong.HaveChords = false;
}

// ---- the window's search controls -------------------------------------------------------------------

void TFormYoutube::ButtonSearchClick() {
  if (EditTitle->text().isEmpty() || SearchRunning) return;
  SearchRunning = true;
  QPointer<TFormYoutube> self(this);
  // Each way out of the search has to come through here, or SearchRunning stays set and neither
  // the button nor the last row searches again.
  auto end = [self] {
    if (!self) return;
    self->PanelLoading->hide();
    self->unsetCursor();
    self->SearchRunning = false;
  };
  LoadYtbCatalog(false, [self, end](bool loaded) {
    if (!self || !loaded) {
      end();
      return;
    }
    self->setCursor(Qt::WaitCursor);
    self->PanelLoading->show();
    self->PanelLoading->repaint();
    SearchYtbCatalog(*self, [self, end](int shown) {
      if (self && shown == 0)
        SearchYtbOnline(*self, [end](int) { end(); });
      else
        end();
    });
  });
}

void TFormYoutube::FillYTBGrid(int nItems, bool showSearchMore) {
  ListBox1->clear();
  QFont font = ListBox1->font();
  font.setPointSize(14);
  for (int i = 0; i < nItems && i < kYtbMaxResults; ++i) {
    const yType& r = YtbResults[std::size_t(i)];
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(r.thumb)), r.title + u'\r' + r.desc, ListBox1);
    item->setData(Qt::UserRole, r.id);
    item->setForeground(Qt::black);
    item->setFont(font);
    item->setSizeHint(QSize(0, 80));
  }
  // This row comes on top of the results, so a full local list has 16 rows.
  if (showSearchMore) {
    auto* more = new QListWidgetItem(YtbMessage(168, "Search more..."), ListBox1);
    more->setData(Qt::UserRole, kMore);
    more->setForeground(Qt::blue);
    more->setFont(font);
  }
}

void TFormYoutube::ListBox1DblClick() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  const QString detail = item->data(Qt::UserRole).toString();
  if (detail == kMore) {
    // The same lock as the button's, so the two cannot search at once; this way skips the
    // catalogue.
    if (SearchRunning) return;
    SearchRunning = true;
    QPointer<TFormYoutube> self(this);
    SearchYtbOnline(*this, [self](int) {
      if (self) self->SearchRunning = false;
    });
  } else if (!detail.isEmpty()) {
    PlayYtbResult(item->text(), detail);
  }
}

void TFormYoutube::ListBox1KeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter)
    ListBox1DblClick();
  else if (key == Qt::Key_Backspace)
    EditTitle->setFocus();
}

void TFormYoutube::EditTitleKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) ButtonSearchClick();
}

}  // namespace zv
