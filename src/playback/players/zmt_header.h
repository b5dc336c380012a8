// The header record of a multitrack package ("_zmtheader.h"): 6,597 bytes, read and written as one block,
// with typed access to the fields the player, the song import and the package creator use. Texts are
// Windows-1252 bytes padded with zeros; numbers are little-endian.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace zv {

struct Tzmt {
  static constexpr int kSize = 6597;
  static constexpr int kTextBytes = 255;
  static constexpr int kTitleAt = 0, kArtistAt = 255, kAuthorAt = 510, kGenreAt = 765, kKeyAt = 1020, kMainTrackAt = 1024;
  static constexpr int kKeyBytes = 4;
  static constexpr int kMarkerSlots = 10, kMarkerNameBytes = 16;
  static constexpr int kLocNameAt = 5869, kLocPosAt = 6029, kNumericExtraAt = 6069, kHaveTagsAt = 6085;
  static constexpr int kNumericExtraCount = 4, kHaveTagsCount = 256;

  std::array<std::uint8_t, kSize> bytes{};

  QString title() const { return text(kTitleAt, kTextBytes); }
  QString artist() const { return text(kArtistAt, kTextBytes); }
  QString author() const { return text(kAuthorAt, kTextBytes); }
  QString genre() const { return text(kGenreAt, kTextBytes); }
  QString key() const { return text(kKeyAt, kKeyBytes); }
  QString maintrack() const { return text(kMainTrackAt, kTextBytes); }
  void setTitle(const QString& t) { setText(kTitleAt, kTextBytes, t); }
  void setArtist(const QString& t) { setText(kArtistAt, kTextBytes, t); }
  void setAuthor(const QString& t) { setText(kAuthorAt, kTextBytes, t); }
  void setGenre(const QString& t) { setText(kGenreAt, kTextBytes, t); }
  void setKey(const QString& t) { setText(kKeyAt, kKeyBytes, t); }
  void setMaintrack(const QString& t) { setText(kMainTrackAt, kTextBytes, t); }

  // Marker slots 0..9: the name up to its first zero byte, the position in ms (0 or below: empty).
  // Indexes outside a field read as empty or 0 and write nothing.
  QString locName(int slot) const { return text(locNameAt(slot), kMarkerNameBytes); }
  void setLocName(int slot, const QString& name) { setText(locNameAt(slot), kMarkerNameBytes, name); }
  std::int32_t locPos(int slot) const { return std::int32_t(get32(at(kLocPosAt, slot, kMarkerSlots, 4))); }
  void setLocPos(int slot, std::int32_t ms) { set32(at(kLocPosAt, slot, kMarkerSlots, 4), std::uint32_t(ms)); }

  // Entry 0: the tracks left out of key changes, bit 0 the main track, bit i the (i+1)-th track.
  std::int32_t numericExtra(int i) const { return std::int32_t(get32(at(kNumericExtraAt, i, kNumericExtraCount, 4))); }
  void setNumericExtra(int i, std::int32_t v) { set32(at(kNumericExtraAt, i, kNumericExtraCount, 4), std::uint32_t(v)); }
  // Entry 0: -1 when the main track has lyrics; entry 1: -1 when it has chords.
  std::int16_t haveTags(int i) const { return std::int16_t(get16(at(kHaveTagsAt, i, kHaveTagsCount, 2))); }
  void setHaveTags(int i, std::int16_t v) { set16(at(kHaveTagsAt, i, kHaveTagsCount, 2), std::uint16_t(v)); }

private:
  // The offset of entry i of a field, or -1 (outside the record) when there is no such entry.
  static constexpr int at(int field, int i, int count, int width) { return i >= 0 && i < count ? field + i * width : -1; }
  static constexpr int locNameAt(int slot) { return at(kLocNameAt, slot, kMarkerSlots, kMarkerNameBytes); }
  QString text(int at, int size) const;
  void setText(int at, int size, const QString& value);
  std::uint32_t get32(int at) const;
  void set32(int at, std::uint32_t v);
  std::uint16_t get16(int at) const;
  void set16(int at, std::uint16_t v);
};

static_assert(Tzmt::kHaveTagsAt + Tzmt::kHaveTagsCount * 2 == Tzmt::kSize);
static_assert(Tzmt::kLocPosAt == Tzmt::kLocNameAt + Tzmt::kMarkerSlots * Tzmt::kMarkerNameBytes);

}  // namespace zv
