/*
 * Fills the one shared marker list of a song from MIDI marker events, a package header or a tagged
 * text section. Each filler empties the list first, so a source without markers leaves none from
 * the previous song, then appends through one helper and returns the new count.
 */
#include "playback/state/song_markers.h"

#include "platform/audio/midi.h"
#include "playback/files/sync_text_section.h"
#include "playback/messages/log.h"
#include "playback/state/player_state.h"
#include "playback/text/code_page.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace zv {

namespace {


// The index is not checked here, so the calling loop has to bound the count.
int addMarker(std::int32_t position, const QString& name) {
  const int n = SongMarkerCount;
  SongMarkers[std::size_t(n)].Position = position;
  SongMarkers[std::size_t(n)].Name = name;
  SongMarkerCount = n + 1;
  return n + 1;
}

}  // namespace

void ClearMarkers() {
  for (TSongMarker& m : SongMarkers) {
    m.Position = 0;
    m.Name.clear();
  }
  SongMarkerCount = 0;
}

int FillMarkersFromMidi() {
  ClearMarkers();
  const audio::Handle stream = CurrentStream();
  std::vector<audio::MidiMark> marks;
  if (!stream || !audio::midiStreamGetMarks(stream, -1, audio::kMidiMarkMarker, marks)) return 0;
  for (const audio::MidiMark& mark : marks) {
    if (SongMarkerCount >= kMaxSongMarkers) break;
    const QString name = FromCodePageBytes(mark.text.data(), qsizetype(mark.text.size())).left(16);
    // Byte position to whole milliseconds, fraction dropped: 1.2345 s gives 1234.
    const auto position = std::int32_t(std::trunc(audio::channelBytes2Seconds(stream, mark.pos) * 1000.0));
    addMarker(position, name);
    LogInt64(QStringLiteral("loc:") + name, std::uint32_t(position));
  }
  return SongMarkerCount;
}

int FillMarkersFromZmtHeader(const Tzmt& header) {
  ClearMarkers();
  // Unused slots leave no gap: with only slots 0 and 2 set, they become entries 0 and 1.
  for (int slot = 0; slot < Tzmt::kMarkerSlots; ++slot)
    if (header.locPos(slot) > 0) addMarker(header.locPos(slot), header.locName(slot));
  return SongMarkerCount;
}

int FillMarkersFromSyncText(bool useSideFile) {
  ClearMarkers();
  QString text = ReadSyncTextTagSection(QStringLiteral("<ZV5LOCAT>"), useSideFile);
  if (text.isEmpty()) return 0;
  text.replace(u'"', QStringLiteral("''"));
  const QStringList fields = text.split(u'|');
  // Fields alternate position and name, and a last field without a partner is ignored.
  // "1500|Verse|x|Solo" gives one marker, as "x" converts to 0 and is skipped.
  for (qsizetype i = 0; i + 1 < fields.size() && SongMarkerCount < kMaxTextMarkers; i += 2) {
    const int position = fields[i].trimmed().toInt();
    if (position > 0) addMarker(position, fields[i + 1]);
  }
  return SongMarkerCount;
}

}  // namespace zv
