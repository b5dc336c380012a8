// One song of the database as the library hands it around: its kind, its record, a list of records.
#pragma once

#include "playback/start/song_format.h"  // TZonvaleSongFormatMime, the kind stored in the MIME column

#include <QString>
#include <QStringList>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace zv {

// A stored MIME text that names no kind.
inline constexpr TZonvaleSongFormatMime kInvalidSongMime = static_cast<TZonvaleSongFormatMime>(255);

// The MIME column's texts, in the order of the kinds ("" for NONE).
const QStringList& SongMimeTexts();
QString SongMimeText(TZonvaleSongFormatMime mime);
// Matched on the first three characters (MIDI reads as MID, an empty text as NONE); kInvalidSongMime when
// none matches.
TZonvaleSongFormatMime SongMimeFromText(const QString& text);

// One row of the song table.
struct TZonvaleSong {
  std::int32_t ID = -1;  // -1: no such row
  std::int32_t SonglistId = 0;
  QString Filename;
  QString Title;
  QString Author;
  QString Singer;
  TZonvaleSongFormatMime Mime = TZonvaleSongFormatMime::NONE;
  bool Karaoke = false;
  bool Chords = false;
  std::int32_t GeneralVolume = 0;
  std::int32_t Transpose = 0;
  std::int32_t TempoOld = 0;
  std::int32_t TempoNew = 0;
  std::int32_t StartPos = 0;
  std::int32_t EndPos = 0;
  QString MaskChannels;
  QString Patch;
  QString Volume;
  QString Balance;
  QString Reverb;
  QString Chorus;
  QString KeyShift;
  QString Velocity;
  QString LSB;
  QString MSB;
  QString Media1;
  QString Media2;
  QString MD5;
  bool Edited = false;
  bool Add = false;  // set on cached copies by the list filter: the song passed it
};

// The songs of one list, in list order. Copies of a list share the song records: a filtered list the
// store hands out holds the very records of its caches, so that filtering costs the match alone. A record
// is copied only when it is changed through a list that shares it (copy on write), so what one list's
// owner changes no other list sees.
class TListSongs {
public:
  using Row = std::shared_ptr<TZonvaleSong>;
  using Rows = std::vector<Row>;
  using value_type = TZonvaleSong;
  using size_type = std::size_t;

  // Walks the records; the iterator of a list that may be changed gives each record to itself first.
  template <bool Const>
  class Iterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TZonvaleSong;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const TZonvaleSong&, TZonvaleSong&>;
    using pointer = std::conditional_t<Const, const TZonvaleSong*, TZonvaleSong*>;
    using Base = std::conditional_t<Const, Rows::const_iterator, Rows::iterator>;

    Iterator() = default;
    explicit Iterator(Base at) : at_(at) {}
    operator Iterator<true>() const { return Iterator<true>(at_); }

    reference operator*() const {
      if constexpr (!Const) Own(*at_);
      return **at_;
    }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }
    Iterator& operator++() { return ++at_, *this; }
    Iterator operator++(int) { return Iterator(at_++); }
    Iterator& operator--() { return --at_, *this; }
    Iterator operator--(int) { return Iterator(at_--); }
    Iterator& operator+=(difference_type n) { return at_ += n, *this; }
    Iterator& operator-=(difference_type n) { return at_ -= n, *this; }
    friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
    friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
    friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

  private:
    Base at_{};
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  TListSongs() = default;
  TListSongs(std::initializer_list<TZonvaleSong> songs) {
    for (const TZonvaleSong& s : songs) push_back(s);
  }

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  void clear() { rows_.clear(); }
  void reserve(std::size_t n) { rows_.reserve(n); }
  void resize(std::size_t n) {
    const std::size_t old = rows_.size();
    rows_.resize(n);
    for (std::size_t i = old; i < n; ++i) rows_[i] = std::make_shared<TZonvaleSong>();
  }
  void push_back(TZonvaleSong song) { rows_.push_back(std::make_shared<TZonvaleSong>(std::move(song))); }
  TZonvaleSong& emplace_back() { return *rows_.emplace_back(std::make_shared<TZonvaleSong>()); }

  const TZonvaleSong& operator[](std::size_t i) const { return *rows_[i]; }
  TZonvaleSong& operator[](std::size_t i) { return Own(rows_[i]); }
  const TZonvaleSong& front() const { return *rows_.front(); }
  const TZonvaleSong& back() const { return *rows_.back(); }

  iterator begin() { return iterator(rows_.begin()); }
  iterator end() { return iterator(rows_.end()); }
  const_iterator begin() const { return const_iterator(rows_.cbegin()); }
  const_iterator end() const { return const_iterator(rows_.cend()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  iterator erase(const_iterator from, const_iterator to) {
    const auto first = rows_.begin() + (from - cbegin());
    return iterator(rows_.erase(first, first + (to - from)));
  }

  // The shared records themselves, for the store that fills lists from its caches; a change made
  // through them is seen by every list that shares the record.
  Rows& SharedRows() { return rows_; }
  const Rows& SharedRows() const { return rows_; }

  // A copy of Records that keeps them alive for rows made from it with the aliasing constructor, as the
  // store's filtered lists are: such a row counts on the copy's one counter, not on its record's, and
  // is never changed in place.
  static std::shared_ptr<const Rows> Snapshot(const Rows& Records) { return {new Rows(Records), SnapshotDeleter{}}; }

private:
  struct SnapshotDeleter {
    void operator()(const Rows* rows) const { delete rows; }
  };
  static TZonvaleSong& Own(Row& row) {
    if (row.use_count() > 1 || std::get_deleter<SnapshotDeleter>(row)) row = std::make_shared<TZonvaleSong>(*row);
    return *row;
  }
  Rows rows_;
};

}  // namespace zv
