// Finding YouTube songs: the maker's catalogue (downloaded once per run, searched locally, shown as
// songlist slot -2) and the service's online search, both filling the YouTube window's result list with
// up to 15 rows and their thumbnails. Requests never run on the GUI thread's stack: answers come later.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace zv {

class TFormYoutube;

struct yType {
  QString id;
  QString title;
  QString desc;
  QImage thumb;
};

inline constexpr int kYtbMaxResults = 15;
inline std::array<yType, kYtbMaxResults> YtbResults;
inline int YtbResultCount = 0;
inline QStringList YtbCatalogTitles;  // parallel to the library's YtbCatalog
inline bool YtbCatalogLoaded = false;

// Reads the catalogue file (YoutubeCatalogue[2]): "id,title" lines in UTF-8, a byte-order mark skipped, a
// second comma ends the title, a line without a comma skipped. False (and not loaded) when unreadable.
bool ParseYtbCatalog();
// The catalogue's indexes that the query finds, in the order of the groups (at most 255).
QList<int> SearchYtbCatalogHits(const QString& query);
// The catalogue downloaded when not loaded yet; `done` gets YtbCatalogLoaded. With `show`, songlist slot
// -2 opens filtered by the main window's search text.
void LoadYtbCatalog(bool show, std::function<void(bool loaded)> done = {});
// The local search of the window's query: `done` gets the number of rows shown (0: the list unchanged).
void SearchYtbCatalog(TFormYoutube& form, std::function<void(int shown)> done);
// The online search: `done` gets YtbResultCount (after the boxes for an unreadable answer or no result).
void SearchYtbOnline(TFormYoutube& form, std::function<void(int count)> done = {});
// The answer's count and results, without their thumbnails (`thumbs` gets each result's address, empty
// when not https). False when "totalResults" is missing or not a number.
bool ParseYtbSearchAnswer(const QString& answer, QStringList& thumbs);
// Plays one row of the result list (its detail is the video id).
void PlayYtbResult(const QString& text, const QString& id);

}  // namespace zv
