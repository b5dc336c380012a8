#include "lyrics/midi_chord_detection.h"

#include "lyrics/chord_names.h"
#include "platform/audio/midi.h"
#include "playback/messages/log.h"
#include "playback/state/player_state.h"

#include <QString>
#include <cmath>

namespace zv {
namespace {

std::uint32_t streamMs(audio::Handle handle, std::int64_t bytes) {
  const double seconds = audio::channelBytes2Seconds(handle, bytes);
  return seconds > 0.0 ? std::uint32_t(std::lround(seconds * 1000.0)) : 0;
}

// One number of a time signature: 4 when it is not a number or is 0.
std::uint8_t signaturePart(const QString& text) {
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok && v > 0 && v <= 255 ? std::uint8_t(v) : std::uint8_t(4);
}

}  // namespace

int GetStreamPPQN(audio::Handle handle) {
  float ppqn = 0.0f;
  if (!audio::channelGetAttribute(handle, audio::Attrib::MidiPpqn, ppqn))
    throw EChordDetectorBassError(
        QStringLiteral("Impossibile leggere PPQN (BASS error %1)").arg(audio::errorCode()).toStdString());
  const int value = int(std::lround(ppqn));
  return value > 0 ? value : 480;
}

void ReadStreamNoteOns(audio::Handle handle, TChordDetector& detector) {
  std::vector<audio::MidiEvent> events;
  if (!audio::midiStreamGetEvents(handle, -1, audio::kMidiEventNote, events)) return;
  for (const audio::MidiEvent& e : events) {
    if (((e.param >> 8) & 0xFF) == 0) continue;  // note-off
    detector.AddNoteOn(TMidiNoteOn{std::uint32_t(std::max<std::int64_t>(0, e.tick)), streamMs(handle, e.pos),
                                   TMidiChannel(e.chan & 0x0F), std::uint8_t(e.param & 0x7F)});
  }
}

void ReadStreamTimeSignatures(audio::Handle handle, TChordDetector& detector) {
  std::vector<audio::MidiMark> marks;
  if (!audio::midiStreamGetMarks(handle, -1, audio::kMidiMarkTimeSig, marks)) return;
  for (const audio::MidiMark& m : marks) {
    // "n/d clocks notes"
    const QString text = QString::fromLatin1(m.text.data(), qsizetype(m.text.size()));
    const qsizetype slash = text.indexOf(u'/');
    if (text.isEmpty() || slash < 0) continue;
    const QString denominator = text.mid(slash + 1).section(u' ', 0, 0);
    detector.AddTactChange(TMidiTactChange{std::uint32_t(std::max<std::int64_t>(0, m.tick)), streamMs(handle, m.pos),
                                           signaturePart(text.left(slash)), signaturePart(denominator)});
  }
}

std::vector<TChordEvent> DetectChordsFromStream(audio::Handle handle, const TChordDetectorOptions& options) {
  TChordDetector detector(GetStreamPPQN(handle), options);
  ReadStreamNoteOns(handle, detector);
  ReadStreamTimeSignatures(handle, detector);
  return detector.Detect(true);
}

std::vector<TChordEvent> DetectChordsFromHandle(audio::Handle handle, const TChordDetectorOptions& options) {
  if (handle == 0) throw EChordDetectorBassError("HSTREAM non valido (= 0)");
  return DetectChordsFromStream(handle, options);
}

std::vector<TChordEvent> DetectStreamChords(audio::Handle handle) {
  return DetectChordsFromHandle(handle, DefaultChordDetectorOptions);
}

int DetectMidiChords(audio::Handle stream) {
  ClearChordTimeline();
  if (stream == 0) return 0;
  std::vector<TChordEvent> chords;
  try {
    chords = DetectStreamChords(stream);
  } catch (const std::exception& e) {
    LogTag(QStringLiteral("DetectMidiChords"), QString::fromStdString(e.what()));
    return 0;
  }
  const std::size_t n = std::min(chords.size(), ChordTimeline.size());
  for (std::size_t i = 0; i < n; ++i) ChordTimeline[i] = AUDIO_MARK{chords[i].TimeMs, chords[i].ChordName};
  return int(n);
}

}  // namespace zv
