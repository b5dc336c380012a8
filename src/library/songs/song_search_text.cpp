#include "library/songs/song_search_text.h"

#include <QStringMatcher>
#include <QStringView>

namespace zv {

namespace {

constexpr QChar kSeparator = u'\n';

void foldInPlace(QString& text) {
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u < 128)
      c = u >= u'a' && u <= u'z' ? QChar(char16_t(u - 32)) : c;
    else
      c = c.toUpper();
  }
}

}  // namespace

QString TSongSearchText::Fold(const QString& text) {
  QString folded = text;
  foldInPlace(folded);
  return folded;
}

void TSongSearchText::Clear() {
  text_.clear();
  starts_.clear();
  ready_ = false;
}

void TSongSearchText::Build(const TListSongs& songs) {
  Clear();
  qsizetype size = 0;
  for (const TZonvaleSong& s : songs) size += s.Title.size() + s.Filename.size() + s.Singer.size() + 3;
  text_.reserve(size);
  starts_.reserve(songs.size() + 1);
  for (const TZonvaleSong& s : songs) {
    Starts at;
    at.title = text_.size();
    text_ += s.Title;
    text_ += kSeparator;
    at.filename = text_.size();
    text_ += s.Filename;
    text_ += kSeparator;
    at.singer = text_.size();
    text_ += s.Singer;
    text_ += kSeparator;
    starts_.push_back(at);
  }
  const qsizetype end = text_.size();
  starts_.push_back({end, end, end});
  foldInPlace(text_);
  ready_ = true;
}

void TSongSearchText::Match(const QString& filter, bool ext, std::vector<char>& matched) const {
  const std::size_t n = starts_.empty() ? 0 : starts_.size() - 1;
  matched.assign(n, 0);
  const QStringView text(text_);
  const qsizetype length = filter.size();
  // A long filter is searched with its skip table made once, not once per hit.
  const QStringMatcher matcher(filter);
  const bool useMatcher = length > 5;
  qsizetype from = 0;
  std::size_t i = 0;
  while (i < n) {
    const qsizetype at = useMatcher ? matcher.indexIn(text, from) : text.indexOf(filter, from);
    if (at < 0) break;
    while (starts_[i + 1].title <= at) ++i;
    // The field the hit begins in; a hit that runs past its end (over a separator) is no hit.
    const Starts& s = starts_[i];
    const bool inTitle = at < s.filename;
    const qsizetype fieldEnd = inTitle ? s.filename - 1 : at < s.singer ? s.singer - 1 : starts_[i + 1].title - 1;
    if (at + length > fieldEnd) {
      from = at + 1;
      continue;
    }
    // The first hit in a song is its leftmost, and the title comes first: a later hit is never a title's.
    if (ext || inTitle) matched[i] = 1;
    from = starts_[i + 1].title;
    ++i;
  }
}

}  // namespace zv
