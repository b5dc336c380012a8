// The mixer detail's routines: what it shows for a channel and what a change sends.
#include "shell/mixer/mixer_detail.h"

#include "platform/audio/midi.h"
#include "playback/midi/channel_sends.h"
#include "playback/midi/instrument_names.h"
#include "playback/midi/synth_effects.h"
#include "playback/players/multitrack_mixer.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace zv {

namespace {

// Keeps one channel's controls in step with the player core's channel arrays, in both directions.
// ShowMixerStripInfo fills the controls from the arrays and stamps the channel on them as a "Tag"
// property; the handlers read that tag back, store the new value in an array and then pass it on
// to what plays. Setting a control from code must not look like a user's change, so the fill works
// behind signal blockers and with MixerDetailLoading raised. Most of the data differs by song type
// and by USE_ZSE, which decides whether a list position means a table row or a program number.
bool midiSong() { return CurrentSong.tipo == mftMidi; }
bool multitrackSong() { return CurrentSong.tipo == mftZMT; }
// Index 9 is MIDI channel 10, the General MIDI drum channel; DrumChannel can name a further one.
bool drumChannel(int ch) { return ch == 9 || ch == DrumChannel; }

// Shows `index` without running the box's change handler.
void showEntry(QComboBox* box, int index) {
  const QSignalBlocker quiet(box);
  // An index past the end clears the selection instead: with 5 entries, index 7 leaves the box
  // blank.
  box->setCurrentIndex(index < box->count() ? index : -1);
}

void showValue(QSlider* bar, int value) {
  // Without the blocker valueChanged would run the slider's change handler, which would store and
  // send the value again.
  const QSignalBlocker quiet(bar);
  bar->setValue(value);
}

// Sends a pan, reverb or chorus value to the synth stream of a MIDI song.
void sendStreamEvent(int ch, std::uint32_t type, int value) {
  // The song type is tested here, so TrackRevChange and TrackChoChange can call without asking
  // first.
  if (midiSong()) audio::midiStreamEvent(CurrentStream(), ch, type, std::uint32_t(value));
}

}  // namespace

void SetLabelTextColor(QWidget* label, unsigned argb) {
  QPalette p = label->palette();
  // The mixer's tick asks for a colour on each strip every time, so an unchanged one must cost
  // nothing.
  if (p.color(QPalette::WindowText).rgba() == argb) return;
  p.setColor(QPalette::WindowText, QColor::fromRgba(argb));
  label->setPalette(p);
}

// Reads the panel's copy of the tag; setTag gives the panel and the controls the same number.
// Before the first fill the property is unset and this gives 0.
int TMixerDetail::tag() const { return PanelDetailInstr->property("Tag").toInt(); }

void TMixerDetail::setTag(int channel) {
  // ButtonRefresh is not in the list: its handler reads the channel from ComboBoxPC.
  for (QObject* o : std::initializer_list<QObject*>{PanelDetailInstr, ComboBoxFamily, ComboBoxInstr, ComboBoxDrums,
                                                    ComboBoxPC, ComboBoxMsb, ComboBoxLsb, TrackVol, TrackPan, TrackRev,
                                                    TrackCho, ComboOut, ButtonTrackMuteSw, ButtonSolo})
    o->setProperty("Tag", channel);
}

void TMixerDetail::focusSonglistButton() {
  // Takes the keyboard focus off the box just used, which would otherwise go on answering the
  // arrow keys.
  if (w_.ButtonCurrSonglist && w_.ButtonCurrSonglist->isVisible()) w_.ButtonCurrSonglist->setFocus();
}

// The family is a column of InstrumentFamilyTable and the loop index a row. With USE_ZSE, rows
// whose Program is 255 are left out, so the box can end up with fewer than 128 entries, and with
// none for a family outside 0 to 15 and 128. Without USE_ZSE the family only separates kits from
// sounds, and the position in the list is the program number.
void TMixerDetail::Fill_Instr(int family, bool numbersOnly, QComboBox* box) {
  // Filled in one go, without letting other events in: a click meanwhile would meet a half-filled box.
  const QSignalBlocker quiet(box);
  box->clear();
  QStringList items;
  items.reserve(128);
  for (int i = 0; i < 128; ++i) {
    if (numbersOnly) {
      items << QString::number(i);
    } else if (family == 128) {
      if (!USE_ZSE) {
        items << DrumKitNames[std::size_t(i)];
      } else if (const TInstrumentRef kit = InstrumentFamilyTable[std::size_t(i)][128]; kit.Program != 255) {
        // The kit's name comes from the program stored in the cell, not from the row.
        items << DrumKitNames[kit.Program];
      }
    } else if (!USE_ZSE) {
      // PatchNames keeps 256 banks for each program, so program 5 in bank 0 is entry 1280.
      items << PatchNames[std::size_t(i) * 256];
    } else if (family >= 0 && family < 16) {
      const TInstrumentRef sound = InstrumentFamilyTable[std::size_t(i)][std::size_t(family)];
      if (sound.Program == 255) continue;
      const std::size_t program = sound.Program;
      // A sound from another bank has its own name: program 24, bank 8 is entry 6152. A bank 0
      // sound is marked with a leading dash.
      items << (sound.Bank != 0 ? PatchNames[program * 256 + sound.Bank]
                                : QStringLiteral("-") + PatchNames[program * 256]);
    }
  }
  box->addItems(items);
}

// Called after a fill and after a pick in the instrument lists, so the three number boxes agree
// with the arrays.
void TMixerDetail::showProgram(int ch) {
  showEntry(ComboBoxPC, ChannelProgram[MixerChannel(ch)]);
  showEntry(ComboBoxMsb, ChannelBank[MixerChannel(ch)]);
  showEntry(ComboBoxLsb, ChannelBankLSB[MixerChannel(ch)]);
}

void TMixerDetail::ShowMixerStripInfo(int ch) {
  if (ch < 0 || ch > 15) return;
  // Stays up until the end of the fill; meanwhile the click handlers set no locks and
  // ComboOutChange does nothing.
  MixerDetailLoading = true;
  // From here on the handlers act on this channel, since they take it from the tag.
  setTag(ch);
  // Channels count from 0 in the code and from 1 on screen: channel 9 reads "Track :10".
  labeltracknum->setText(QStringLiteral("Track :") + QString::number(ch + 1) + QStringLiteral("  ") +
                         w_.LabelInst[MixerChannel(ch)]->text());
  const int p = ChannelProgram[MixerChannel(ch)];
  const int bank = ChannelBank[MixerChannel(ch)];
  const bool midi = midiSong();
  if (midi && drumChannel(ch)) {
    // A program of 128 or more has no entry of its own, so the first one is shown.
    if (p >= 128) {
      showEntry(ComboBoxDrums, 0);
    } else if (USE_ZSE) {
      // With USE_ZSE the list position is a table row, which has to be looked up from program and
      // bank.
      showEntry(ComboBoxDrums, FindInstrumentFamilyRow(128, p, bank));
      showEntry(ComboBoxPC, p);
    } else {
      showEntry(ComboBoxDrums, p);
    }
    ComboBoxFamily->hide();
    ComboBoxInstr->hide();
    ComboBoxDrums->show();
  } else if (midi) {
    if (p >= 128) {
      showEntry(ComboBoxInstr, 0);
    } else if (USE_ZSE) {
      // Families are groups of eight programs: program 27 gives 27 / 8 = 3, the "Guitar" entry.
      const int f = p / 8;
      showEntry(ComboBoxFamily, f);
      // The list must hold this family before the row is chosen, because the row counts within the
      // family's own list.
      Fill_Instr(f, false, ComboBoxInstr);
      showEntry(ComboBoxInstr, FindInstrumentFamilyRow(f, p, bank));
    } else {
      showEntry(ComboBoxInstr, p);
    }
    // Without USE_ZSE the instrument list is not split by family, so the family box has no use.
    ComboBoxFamily->setVisible(USE_ZSE);
    ComboBoxInstr->show();
    ComboBoxDrums->hide();
  }
  if (midi) {
    showProgram(ch);
    // Reverb and chorus disappear only for channel 9, and only with USE_ZSE and ZSE_DRUMFX_MODE 0.
    const bool effects = !(ch == 9 && USE_ZSE && ZSE_DRUMFX_MODE == 0);
    for (QWidget* c : std::initializer_list<QWidget*>{LabelTrMidiRev, LabelTrMidiCho, TrackRev, TrackCho})
      c->setVisible(effects);
    for (QWidget* c : std::initializer_list<QWidget*>{ComboBoxPC, ComboBoxMsb, ComboBoxLsb, LabelPC, LabelMsb,
                                                      LabelLsb, TrackPan, LabelTrMidiPan, ButtonRefresh})
      c->show();
    LabelNoChangeKeyTrack->hide();
  } else if (multitrackSong()) {
    for (QWidget* c : std::initializer_list<QWidget*>{ComboBoxFamily, ComboBoxInstr, ComboBoxDrums, ComboBoxPC,
                                                      ComboBoxMsb, ComboBoxLsb, LabelPC, LabelMsb, LabelLsb,
                                                      LabelTrMidiRev, LabelTrMidiCho, TrackRev, TrackCho, ButtonRefresh})
      c->hide();
    LabelNoChangeKeyTrack->setVisible(TrackKeyLock[MixerChannel(ch)] != 0);
    const bool pan = METROAUDIO_MODE != 1 && METROAUDIO_MODE != 2;  // the mono output modes have no pan
    TrackPan->setVisible(pan);
    LabelTrMidiPan->setVisible(pan);
  }
  for (QWidget* c : std::initializer_list<QWidget*>{ComboOut, LabelOut, LabelOutDetails})
    c->setVisible(multitrackSong());
  showValue(TrackVol, ChannelVolume[MixerChannel(ch)]);
  showValue(TrackPan, ChannelPan[MixerChannel(ch)]);
  showValue(TrackCho, ChannelChorus[MixerChannel(ch)]);
  showValue(TrackRev, ChannelReverb[MixerChannel(ch)]);
  // Has to come before the caption update below, which takes the output's text from this box.
  showEntry(ComboOut, ChannelOutput[MixerChannel(ch)]);
  if (w_.Mixer) w_.Mixer->PlaceDetail(ch);
  UpdateMixerStripCaption(ch);
  MixerDetailLoading = false;
}

void TMixerDetail::UpdateMixerStripCaption(int ch) {
  if (ch < 0 || ch > 15) return;
  const bool midi = midiSong();
  const std::size_t c = MixerChannel(ch);
  // For MIDI the mixer's volume is a percentage of the song's own: 50 with a file volume of 90
  // shows 45. A package track shows the plain percentage.
  const int v = midi ? int(ChannelVolume[c] / 100.0 * ChannelFileVolume[c]) : int(ChannelVolume[c]);
  const int limit = midi ? 127 : 100, high = midi ? 192 : 150;
  // Blue-grey up to the limit, peach up to the high mark, salmon above. For MIDI 120, 150 and 200
  // fall in the three steps; a package track changes at 100 and 150.
  SetLabelTextColor(labelTrMidiVol, v <= limit ? 0xFFB0C4DE : v <= high ? 0xFFFFDAB9 : 0xFFFA8072);
  labelTrMidiVol->setText((USE_ZSE || multitrackSong() ? QStringLiteral("TrackVol :") : QStringLiteral("MidiVol :")) +
                          QString::number(v));
  LabelTrMidiPan->setText(QStringLiteral("Pan :") + QString::number(ChannelPan[c]));
  LabelTrMidiRev->setText(QStringLiteral("Rev :") + QString::number(ChannelReverb[c]));
  LabelTrMidiCho->setText(QStringLiteral("Cho :") + QString::number(ChannelChorus[c]));
  const bool mfx = midi && USE_ZSE && USE_AUTO_MFX;
  LabelMfx->setVisible(mfx);
  LabelMfxName->setVisible(mfx);
  if (mfx) {
    const std::size_t effect = ChannelEffect[c];
    // An effect number beyond the table shows an empty name.
    LabelMfxName->setText(effect < MfxNames.size() ? QString::fromLatin1(MfxNames[effect]) : QString());
  }
  const int out = ComboOut->currentIndex();
  // Keeps what follows the first ": ", so "2: Front" would show "Front". The first entry, or none,
  // shows a dash.
  LabelOutDetails->setText(out <= 0 ? QStringLiteral("-") : ComboOut->currentText().section(QStringLiteral(": "), 1));
}

void TMixerDetail::ButtonTrackMuteSwClick() {
  const int ch = ButtonTrackMuteSw->property("Tag").toInt();
  ToggleChannelMute(ch);
  // ToggleChannelMute has already stored and sent the level, so the slider only catches up,
  // quietly.
  showValue(TrackVol, ChannelVolume[MixerChannel(ch)]);
  UpdateMixerStripCaption(ch);
}

void TMixerDetail::ButtonSoloClick() {
  const int ch = ButtonSolo->property("Tag").toInt();
  // Solo rewrites all sixteen volumes; this slider is refreshed here, the other strips at the next
  // UpdateMixerStrips.
  SoloChannel(ch);
  showValue(TrackVol, ChannelVolume[MixerChannel(ch)]);
  UpdateMixerStripCaption(ch);
}

void TMixerDetail::ComboBoxFamilyClosePopup() {
  const int f = ComboBoxFamily->currentIndex();
  if (f < 0) return;
  const int ch = tag();
  const int p = ChannelProgram[MixerChannel(ch)];
  Fill_Instr(f, false, ComboBoxInstr);
  // The current sound is preselected only within its own family: program 27 is looked up under
  // family 3, while under family 4 the list starts at its first entry.
  showEntry(ComboBoxInstr, p < 128 && f == p / 8 ? FindInstrumentFamilyRow(f, p, ChannelBank[MixerChannel(ch)]) : 0);
  // Nothing sounds different yet: the user picks the instrument in the list that opens.
  ComboBoxInstr->setFocus();
  if (ComboBoxInstr->isVisible()) ComboBoxInstr->showPopup();
}

// Serves the instrument and the drum list; the box is passed in because both the channel and the
// choice come from it.
void TMixerDetail::ComboBoxInstrClosePopup(QComboBox* box) {
  const int ch = box->property("Tag").toInt();
  const int chosen = box->currentIndex();
  if (ch < 0 || ch > 15 || chosen < 0) return;
  MixerDetailChannel = ch;
  ChannelProgramLock[MixerChannel(ch)] = 1;
  if (USE_ZSE) {
    // The family box supplies the column, so it must still show the family the list was filled
    // with.
    const int column = drumChannel(ch) ? 128 : ComboBoxFamily->currentIndex();
    if (column < 0 || chosen > 255) return;
    const TInstrumentRef sound = InstrumentFamilyTable[std::size_t(chosen)][std::size_t(column)];
    // 255 marks an empty cell: program and bank stay as they were and nothing is sent.
    if (sound.Program == 255) return;
    ChannelProgram[MixerChannel(ch)] = sound.Program;
    ChannelBank[MixerChannel(ch)] = sound.Bank;
  } else {
    // Here the position is the program number itself, and the bank stays unchanged.
    ChannelProgram[MixerChannel(ch)] = std::uint8_t(chosen);
  }
  showProgram(ch);
  SendChannelProgram(ch);
  UpdateMixerStripCaption(ch);
  focusSonglistButton();
}

namespace {
// Shared by the program, MSB and LSB boxes, which differ only in the array they write. The value
// is stored before SendChannelProgram, which is given nothing but the channel. The instrument
// lists keep their selection until the detail is next filled.
void chooseNumber(TMixerDetail& d, QComboBox* box, std::array<std::atomic<std::uint8_t>, 16>& values) {
  const int ch = box->property("Tag").toInt();
  if (ch < 0 || ch > 15 || box->currentIndex() < 0) return;
  MixerDetailChannel = ch;
  ChannelProgramLock[MixerChannel(ch)] = 1;
  values[MixerChannel(ch)] = std::uint8_t(box->currentIndex());
  SendChannelProgram(ch);
  d.UpdateMixerStripCaption(ch);
}
}  // namespace

void TMixerDetail::ComboBoxPCClosePopup() {
  chooseNumber(*this, ComboBoxPC, ChannelProgram);
  focusSonglistButton();
}
void TMixerDetail::ComboBoxMsbClosePopup() {
  chooseNumber(*this, ComboBoxMsb, ChannelBank);
  focusSonglistButton();
}
void TMixerDetail::ComboBoxLsbClosePopup() {
  chooseNumber(*this, ComboBoxLsb, ChannelBankLSB);
  focusSonglistButton();
}

void TMixerDetail::TrackPanChange(int value) {
  const int ch = TrackPan->property("Tag").toInt();
  ChannelPan[MixerChannel(ch)] = std::uint8_t(value);
  if (midiSong()) {
    sendStreamEvent(ch, audio::kMidiEventPan, value);
    // The channel's own pan message is added only without USE_ZSE; the stream event above goes out
    // either way.
    if (!USE_ZSE) SendChannelPan(ch);
  } else if (multitrackSong()) {
    SetTrackPan(ch);
  }
  // Keys and the wheel move the slider without a press, so the lock is set from the change as
  // well.
  TrackPanClick();
  UpdateMixerStripCaption(ch);
}

void TMixerDetail::TrackRevChange(int value) {
  const int ch = TrackRev->property("Tag").toInt();
  ChannelReverb[MixerChannel(ch)] = std::uint8_t(value);
  sendStreamEvent(ch, audio::kMidiEventReverb, value);
  // Unlike sendStreamEvent, this send relies on the song test made here.
  if (midiSong() && !USE_ZSE) SendChannelReverb(ch);
  TrackRevClick();
  UpdateMixerStripCaption(ch);
}

void TMixerDetail::TrackChoChange(int value) {
  const int ch = TrackCho->property("Tag").toInt();
  ChannelChorus[MixerChannel(ch)] = std::uint8_t(value);
  sendStreamEvent(ch, audio::kMidiEventChorus, value);
  if (midiSong() && !USE_ZSE) SendChannelChorus(ch);
  TrackChoClick();
  UpdateMixerStripCaption(ch);
}

// A value the user set is locked against the song's own events; filling the detail sets none.
void TMixerDetail::TrackPanClick() {
  if (!MixerDetailLoading) ChannelPanLock[MixerChannel(TrackPan->property("Tag").toInt())] = 1;
}
void TMixerDetail::TrackRevClick() {
  if (!MixerDetailLoading) ChannelReverbLock[MixerChannel(TrackRev->property("Tag").toInt())] = 1;
}
void TMixerDetail::TrackChoClick() {
  if (!MixerDetailLoading) ChannelChorusLock[MixerChannel(TrackCho->property("Tag").toInt())] = 1;
}

void TMixerDetail::ComboOutChange() {
  // The box reports every index change, also one made by code, so a fill has to be told apart.
  if (MixerDetailLoading) return;
  const int t = ComboOut->property("Tag").toInt();
  if (t < 0 || t > 15 || ComboOut->currentIndex() < 0) return;
  ChannelOutput[MixerChannel(t)] = std::uint8_t(ComboOut->currentIndex());
  if (multitrackSong() && AudioRouting) {
    // Track 0 plays on the main stream and the others sit one place lower: track 3 is
    // TrackStreams[2].
    const audio::Handle stream = t == 0 ? CurrentStream() : TrackStreams[MixerChannel(t - 1)];
    AudioRouting->ApplyChannelRouting(stream, ChannelOutput[MixerChannel(t)]);
  }
  UpdateMixerStripCaption(t);
  SeekToMs(int(PositionMs), true);  // every stream goes on in step from here
  focusSonglistButton();
}

void TMixerDetail::ButtonRefreshClick() {
  const int ch = ComboBoxPC->property("Tag").toInt();
  if (ch < 0 || ch > 15) return;
  MixerDetailChannel = ch;
  ChannelProgramLock[MixerChannel(ch)] = 1;
  // A box without a selection gives -1, which is stored as 0. All three numbers are stored and
  // sent even if none has changed.
  ChannelProgram[MixerChannel(ch)] = std::uint8_t(std::max(0, ComboBoxPC->currentIndex()));
  ChannelBank[MixerChannel(ch)] = std::uint8_t(std::max(0, ComboBoxMsb->currentIndex()));
  ChannelBankLSB[MixerChannel(ch)] = std::uint8_t(std::max(0, ComboBoxLsb->currentIndex()));
  SendChannelProgram(ch);
  UpdateMixerStripCaption(ch);
}

}  // namespace zv
