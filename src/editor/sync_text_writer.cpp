/*
 * Turns the shared lyrics and chord lists into tagged text, with a bar after each position and
 * each text, so position 1200 with the text "la" becomes "1200|la|".
 */
#include "editor/sync_text_writer.h"

#include "lyrics/sync_text_reader.h"
#include "playback/state/player_state.h"

namespace zv {
namespace {

void appendPair(QString& out, std::uint32_t pos, const QString& text) {
  out += QString::number(pos);
  out += u'|';
  out += SyncTextField(text);
  out += u'|';
}

QString lyricsSection() {
  QString out = kSyncTextLyricsTag;
  for (const AUDIO_MARK& m : SyncLyrics) appendPair(out, m.pos, m.text);
  out += QStringLiteral("0||/") + kSyncTextLyricsTag;
  return out;
}

QString chordsSection() {
  QString out = kSyncTextChordsTag + QStringLiteral("0||");
  // The timeline's size also bounds the loop, so a larger ChordCount cannot read past its end.
  for (int i = 0; i < ChordCount && i < kChordTimelineSize; ++i) appendPair(out, ChordTimeline[i].pos, ChordTimeline[i].text);
  out += u'/' + kSyncTextChordsTag;
  return out;
}

}  // namespace

QString SyncTextField(const QString& text) {
  QString out = text;
  // One character replaces one, so the text keeps its length.
  out.replace(u'|', QChar(0x00A6));
  return out;
}

QString BuildSyncTextBlock() {
  QString out;
  if (!SyncLyrics.empty()) out += lyricsSection();
  if (ChordCount != 0) out += chordsSection();
  return out;
}

QString BuildZonvaleSaveBlock() { return lyricsSection() + chordsSection(); }

}  // namespace zv
