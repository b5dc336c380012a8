// The mixer, the menus and the visual presets on the real window offscreen, with the engine on a manual
// "no sound" device: what a change sends to the synth stream is read back from the stream.
#include "../shell_fixture.h"

#include "library/files/song_settings_file.h"
#include "library/lists/song_selection.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/panel_styles.h"
#include "lyrics/songbook.h"
#include "media/video/legacy_player.h"
#include "media/video/video_control.h"
#include "platform/audio/midi.h"
#include "platform/midiout/fake_port.h"
#include "playback/gui/widget_scale.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/midi/instrument_names.h"
#include "playback/midi/midi_out.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_start.h"
#include "playback/state/paths.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"
#include "shell/mixer/mixer_detail.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/song_grid.h"
#include "shell/window/main_menus.h"
#include "shell/window/visual_presets.h"
#include "test_support.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace zv::test {
namespace {

// The platform player of the legacy video path, reduced to its display control.
class ControlOnlyPlayer : public media::LegacyPlayer {
public:
  explicit ControlOnlyPlayer(QWidget* host) : control_(new QWidget(host)) {}
  ~ControlOnlyPlayer() override { delete control_.data(); }
  QWidget* Control() override { return control_; }
  void Clear() override {}
  void SetFileName(const QString&) override {}
  bool HasMedia() override { return false; }
  void Play() override {}
  void Pause() override {}
  void SetCurrentTime(std::int64_t) override {}
  std::int64_t CurrentTime() override { return 0; }
  std::int64_t Duration() override { return 0; }
  int State() override { return 2; }
  void SetVolume(float) override {}

private:
  QPointer<QWidget> control_;
};

class MixerMenusTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    w = wMainW;
    mixer = w->Mixer;
    detail = mixer->Detail;
  }
  void TearDown() override {
    if (synth) audio::streamFree(synth);
    PlayerStreams = {};
    ShellTest::TearDown();
  }

  // A MIDI song whose synth stream is a decode stream the test pulls.
  void midiSong() {
    CurrentSong.tipo = mftMidi;
    synth = audio::midiStreamCreate(16, audio::kStreamDecode);
    ASSERT_NE(synth, 0u);
    PlayerStreams[std::size_t(CurrentPlayerSlot)] = synth;
  }
  // The value the stream plays with, after one block let the injected events act.
  std::int64_t played(int channel, std::uint32_t type) {
    std::vector<float> block(512 * 2);
    audio::channelGetData(synth, block.data(), std::int64_t(block.size() * sizeof(float)));
    return audio::midiStreamGetEvent(synth, channel, type);
  }
  static QRgb textColor(const QWidget* label) { return label->palette().color(QPalette::WindowText).rgba(); }

  TwMainW* w = nullptr;
  TMixerPanel* mixer = nullptr;
  TMixerDetail* detail = nullptr;
  audio::Handle synth = 0;
};

TEST_F(MixerMenusTest, TheMixerSendsAndShowsWhatTheUserChanges) {
  midiSong();
  UnmuteAllChannels();

  // A second solo on the same channel brings every channel back.
  SoloChannel(3);
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(int(ChannelVolume[std::size_t(ch)]), ch == 3 ? 100 : 0) << ch;
  EXPECT_EQ(played(5, audio::kMidiEventMixLevel), 0);
  SoloChannel(3);
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(int(ChannelVolume[std::size_t(ch)]), 100) << ch;
  EXPECT_EQ(played(5, audio::kMidiEventMixLevel), 100);

  // The strip's bar goes to 200; a mute from 150 comes back at 100.
  detail->ShowMixerStripInfo(2);
  detail->TrackVol->setValue(150);
  EXPECT_EQ(int(ChannelVolume[2]), 150);
  EXPECT_EQ(played(2, audio::kMidiEventMixLevel), 150);
  detail->ButtonTrackMuteSw->click();
  EXPECT_EQ(int(ChannelVolume[2]), 0);
  EXPECT_EQ(detail->TrackVol->value(), 0);
  detail->ButtonTrackMuteSw->click();
  EXPECT_EQ(int(ChannelVolume[2]), 100);

  // The volume label: the effective controller value and its colour.
  struct Caption {
    int fileVolume, volume;
    QString text;
    QRgb color;
  };
  for (const Caption& c : {Caption{100, 200, "TrackVol :200", 0xFFFA8072}, Caption{127, 150, "TrackVol :190", 0xFFFFDAB9},
                           Caption{127, 100, "TrackVol :127", 0xFFB0C4DE}}) {
    ChannelFileVolume[0] = std::uint8_t(c.fileVolume);
    ChannelVolume[0] = std::uint8_t(c.volume);
    detail->UpdateMixerStripCaption(0);
    EXPECT_EQ(detail->labelTrMidiVol->text(), c.text);
    EXPECT_EQ(textColor(detail->labelTrMidiVol), c.color) << c.text.toStdString();
  }

  // The drum channel with the built-in synth and no drum effects has no reverb and chorus.
  USE_ZSE = true;
  ZSE_DRUMFX_MODE = 0;
  detail->ShowMixerStripInfo(9);
  EXPECT_FALSE(detail->TrackRev->isVisibleTo(detail->PanelDetailInstr));
  EXPECT_FALSE(detail->TrackCho->isVisibleTo(detail->PanelDetailInstr));
  EXPECT_TRUE(detail->ComboBoxDrums->isVisibleTo(detail->PanelDetailInstr));
  detail->ShowMixerStripInfo(8);
  EXPECT_TRUE(detail->TrackRev->isVisibleTo(detail->PanelDetailInstr));

  // The family list: its entry gives the program and bank; a family alone changes nothing that sounds.
  ClearInstrumentFamilyTable();
  InstrumentFamilyTable[0][0] = {0, 0};
  InstrumentFamilyTable[1][0] = {1, 8};
  InstrumentFamilyTable[0][1] = {8, 0};
  PatchNames[0] = "Piano";
  PatchNames[1 * 256 + 8] = "Bright Piano";
  PatchNames[8 * 256] = "Celesta";
  ChannelProgram[0] = 0;
  ChannelBank[0] = 0;
  ChannelProgramLock[0] = 0;
  detail->ShowMixerStripInfo(0);
  ASSERT_EQ(detail->ComboBoxInstr->count(), 2);
  EXPECT_EQ(detail->ComboBoxInstr->itemText(0), "-Piano");
  EXPECT_EQ(detail->ComboBoxInstr->itemText(1), "Bright Piano");
  detail->ComboBoxFamily->setCurrentIndex(1);
  detail->ComboBoxFamilyClosePopup();
  EXPECT_EQ(detail->ComboBoxInstr->itemText(0), "-Celesta");
  EXPECT_EQ(int(ChannelProgram[0]), 0);
  EXPECT_EQ(int(ChannelProgramLock[0]), 0);
  detail->ComboBoxFamily->setCurrentIndex(0);
  detail->ComboBoxFamilyClosePopup();
  detail->ComboBoxInstr->setCurrentIndex(1);
  detail->ComboBoxInstrClosePopup(detail->ComboBoxInstr);
  EXPECT_EQ(int(ChannelProgram[0]), 1);
  EXPECT_EQ(int(ChannelBank[0]), 8);
  EXPECT_EQ(int(ChannelProgramLock[0]), 1);
  EXPECT_EQ(played(0, audio::kMidiEventProgram), 1);

  // The program-change button sends the numbers chosen in the boxes.
  detail->ShowMixerStripInfo(4);
  detail->ComboBoxPC->setCurrentIndex(20);
  detail->ButtonRefresh->click();
  EXPECT_EQ(int(ChannelProgram[4]), 20);
  EXPECT_EQ(played(4, audio::kMidiEventProgram), 20);

  // Pan: no lock while the detail is being filled; a change by the user locks it and sends it.
  ChannelPanLock[4] = 0;
  MixerDetailLoading = true;
  detail->TrackPan->setValue(10);
  MixerDetailLoading = false;
  EXPECT_EQ(int(ChannelPanLock[4]), 0);
  detail->TrackPan->setValue(20);
  EXPECT_EQ(int(ChannelPanLock[4]), 1);
  EXPECT_EQ(played(4, audio::kMidiEventPan), 20);
  EXPECT_EQ(detail->LabelTrMidiPan->text(), "Pan :20");
}

// The same window with the external MIDI output on a recording port.
class MixerExternalOutputTest : public MixerMenusTest {
protected:
  void SetUp() override {
    port = midiout::installFakePort();
    MixerMenusTest::SetUp();
  }
  void TearDown() override {
    MidiOutClose();
    midiout::setPortFactory(nullptr);
    MixerMenusTest::TearDown();
  }
  // What reached the output since the last call.
  std::vector<std::vector<std::uint8_t>> sent() {
    EXPECT_TRUE(MidiOutPort.flush(5000));
    auto m = port->messages();
    port->clear();
    return m;
  }
  std::shared_ptr<midiout::FakePortLog> port;
};

TEST_F(MixerExternalOutputTest, WithoutTheBuiltInSynthTheDetailSendsControlChangesToTheOutput) {
  ASSERT_TRUE(MidiOutAvailable);
  USE_ZSE = false;
  MIDIOUTINDEX = 0;
  CurrentSong.tipo = mftMidi;
  SongVolume = 100;
  MAIN_VOLUME = 100;
  ResetChannelMixer();  // the mixer arrays as a fresh song has them, whatever ran before
  ChannelFileVolume[4] = 100;
  detail->ShowMixerStripInfo(4);
  ASSERT_EQ(detail->ComboBoxPC->count(), 128);
  sent();
  using Messages = std::vector<std::vector<std::uint8_t>>;
  struct Case {
    const char* what;
    std::function<void()> act;
    Messages messages;
  };
  const Case cases[] = {
      {"pan", [&] { detail->TrackPan->setValue(20); }, {{0xB4, 10, 20}}},
      {"reverb", [&] { detail->TrackRev->setValue(30); }, {{0xB4, 91, 30}}},
      {"chorus", [&] { detail->TrackCho->setValue(40); }, {{0xB4, 93, 40}}},
      {"volume 50", [&] { detail->TrackVol->setValue(50); }, {{0xB4, 7, 50}}},
      {"volume 150 (at most 127)", [&] { detail->TrackVol->setValue(150); }, {{0xB4, 7, 127}}},
      {"mute", [&] { detail->ButtonTrackMuteSw->click(); }, {{0xB4, 7, 0}}},
      {"program",
       [&] {
         detail->ComboBoxPC->setCurrentIndex(12);
         detail->ComboBoxPCClosePopup();
       },
       {{0xB4, 0, 0}, {0xB4, 32, 0}, {0xC4, 12}}},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(sent(), c.messages) << c.what;
  }

  // With the built-in synth the stream's events do it all: nothing goes out.
  USE_ZSE = true;
  detail->TrackPan->setValue(90);
  detail->ButtonTrackMuteSw->click();
  EXPECT_TRUE(sent().empty());
}

TEST_F(MixerMenusTest, QuickMixesOfAPackageAndTheStripsTickDuty) {
  CurrentSong.tipo = mftZMT;
  UnmuteAllChannels();
  TR4_NUMT = 3;
  mixer->ButtonMixFunc(1);  // bass and drums: MIDI songs only
  mixer->ButtonMixFunc(2);  // drums alone: likewise
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(int(ChannelVolume[std::size_t(ch)]), 100);
  mixer->ButtonMixFunc(0);
  EXPECT_EQ(int(ChannelVolume[3]), 0);
  mixer->ButtonMixFunc(3);
  EXPECT_EQ(int(ChannelVolume[3]), 100);

  // A package's strips: the track names, the mute colours, no quick mixes.
  TrackNames[1] = "Bass";
  ChannelVolume[1] = 0;
  mixer->UpdateMixerStrips();
  EXPECT_EQ(w->LabelInst[1]->text(), "Bass");
  EXPECT_EQ(textColor(w->LabelInst[1]), 0xFF708090);
  EXPECT_EQ(textColor(w->LabelInst[2]), 0xFFF5F5F5);
  EXPECT_FALSE(mixer->MixFuncButtons[0]->isVisibleTo(mixer->PanelMidiCtls));
  EXPECT_EQ(mixer->ProgressInst[1]->value(), 0);

  // A MIDI song: the activity bar shows the note and decays by ten a tick.
  CurrentSong.tipo = mftMidi;
  ChannelNoteVelocity[6] = 100;
  mixer->UpdateMixerStrips();
  EXPECT_EQ(mixer->ProgressInst[6]->value(), 100);
  mixer->UpdateMixerStrips();
  EXPECT_EQ(mixer->ProgressInst[6]->value(), 90);
  ChannelNoteVelocity[6] = 5;
  mixer->UpdateMixerStrips();
  mixer->UpdateMixerStrips();
  EXPECT_EQ(mixer->ProgressInst[6]->value(), 0);
  EXPECT_TRUE(mixer->MixFuncButtons[0]->isVisibleTo(mixer->PanelMidiCtls));
  EXPECT_EQ(mixer->LabelExtraFile->text(), "(none)");
}

TEST_F(MixerMenusTest, TheMixerOpensDockedAndFullScreenAndWidensForTheDetail) {
  MIXER_ANIMATION = true;
  FULLSCREEN_MIXER = false;
  QTest::mouseClick(w->ButtonMixer, Qt::LeftButton);
  EXPECT_TRUE(w->PanelMixer->isVisible());
  EXPECT_EQ(w->PanelMixer->width(), 240);
  EXPECT_TRUE(w->PanelTop->isVisible());
  mixer->LabelInstClick(0);
  EXPECT_TRUE(processUntil([&] { return w->PanelMixer->width() == 480; }));
  EXPECT_TRUE(w->VertScrollBoxDetail->isVisible());
  detail->ButtonCloseDetail1->click();
  EXPECT_TRUE(processUntil([&] { return w->PanelMixer->width() == 240; }));
  QTest::mouseClick(w->ButtonMixer, Qt::LeftButton);
  EXPECT_FALSE(w->PanelMixer->isVisible());

  FULLSCREEN_MIXER = true;
  QTest::mouseClick(w->ButtonMixer, Qt::LeftButton);
  EXPECT_TRUE(w->PanelMixer->isVisible());
  EXPECT_FALSE(w->PanelTop->isVisible());
  EXPECT_FALSE(w->StatusBar1->isVisible());
  EXPECT_GE(w->PanelMixer->width(), 480);
  mixer->LabelInstClick(1);
  EXPECT_TRUE(w->VertScrollBoxDetail->isVisible());
  EXPECT_EQ(w->VertScrollBoxDetail->x(), 241) << "beside the strips";
  QTest::mouseClick(w->ButtonMixer, Qt::LeftButton);
  EXPECT_TRUE(w->PanelTop->isVisible());
  EXPECT_TRUE(w->StatusBar1->isVisible());
}

TEST_F(MixerMenusTest, TheLegacyVideoControlHidesBehindTheMixerOrTheListThatFillsTheWindow) {
  media::SetLegacyPlayerFactory([](QWidget* host) { return std::make_unique<ControlOnlyPlayer>(host); });
  VIDEO_LEGACY_MODE = true;
  media::VideoInit();
  QWidget* video = media::LegacyPlayerControlMain();
  ASSERT_NE(video, nullptr);
  ASSERT_EQ(video->parentWidget(), w->RectangleVideo);
  struct Case {
    bool legacy, fullWindow, shownWhileOpen;
  };
  for (const Case& c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
    VIDEO_LEGACY_MODE = c.legacy;
    FULLSCREEN_MIXER = c.fullWindow;
    video->show();
    QTest::mouseClick(w->ButtonMixer, Qt::LeftButton);
    ASSERT_TRUE(w->PanelMixer->isVisible());
    EXPECT_EQ(video->isVisibleTo(w->RectangleVideo), c.shownWhileOpen) << c.legacy << c.fullWindow;
    QTest::mouseClick(w->ButtonMixer, Qt::LeftButton);
    ASSERT_FALSE(w->PanelMixer->isVisible());
    EXPECT_TRUE(video->isVisibleTo(w->RectangleVideo)) << "back when the mixer closes " << c.legacy << c.fullWindow;
  }

  // The song list that fills the window hides it too; hiding the list while a video plays shows it again.
  VIDEO_LEGACY_MODE = true;
  FULLSCREEN_SONGLIST = true;
  ShowSongListView(*w, TSongListView{});
  EXPECT_FALSE(video->isVisibleTo(w->RectangleVideo));
  CurrentSong.tipo = mftVideo;
  HideSongList();
  EXPECT_TRUE(video->isVisibleTo(w->RectangleVideo));
  FULLSCREEN_SONGLIST = false;
  ShowSongListView(*w, TSongListView{});
  EXPECT_TRUE(video->isVisibleTo(w->RectangleVideo)) << "a docked list leaves the picture";

  media::VideoDone();
  media::SetLegacyPlayerFactory(media::MakeQtLegacyPlayer);
  VIDEO_LEGACY_MODE = false;
}

TEST_F(MixerMenusTest, TheTopColumnShowsTheSongsSettingsAndMovesItsVolume) {
  TempDir dir;
  const QString wav = QString::fromStdString(dir.file("song.wav"));
  writeWav16(wav.toStdString(), sine16(440, 0.3, 44100, 44100, 2), 44100, 2);
  SongVolume = 60;
  KeyShift = 2;
  TempoFactor = 1.1;
  CaptureSongSettings();
  SaveSongSettingsFile(PlainSongSettingsPath(wav));
  SongVolume = 100;
  KeyShift = 0;
  TempoFactor = 1.0;

  QTest::mouseClick(w->ButtonMixer, Qt::LeftButton);
  ASSERT_TRUE(w->PanelMixer->isVisible());
  START_SONG(0, wav, false, false, false);
  ASSERT_EQ(CurrentSong.tipo, mftAudio);
  w->TimerEventTimer();
  EXPECT_EQ(mixer->LabelMixerTone->text(), "Key 2");
  EXPECT_EQ(mixer->LabelMixerTempo->text(), "T:110");
  EXPECT_EQ(mixer->LabelMixerTimeSig->text(), "-");
  EXPECT_EQ(mixer->LabelMixerSongVolume->text(), "Vol 60");
  EXPECT_EQ(mixer->MixerSongVolume->value(), 60);

  // The column's slider sets the song volume: the player, its stream and the top bar's slider follow.
  MAIN_VOLUME = 100;
  mixer->MixerSongVolume->setValue(35);
  EXPECT_EQ(SongVolume, 35);
  EXPECT_EQ(w->SongVolume->value(), 35);
  float volume = 0;
  ASSERT_TRUE(audio::channelGetAttribute(CurrentStream(), audio::Attrib::Volume, volume));
  EXPECT_NEAR(volume, 0.35, 1e-4);
  EXPECT_EQ(mixer->LabelMixerSongVolume->text(), "Vol 35");
  // The top bar's slider: the column follows at the next tick.
  w->SongVolume->setValue(80);
  w->TimerEventTimer();
  EXPECT_EQ(mixer->MixerSongVolume->value(), 80);
  EXPECT_EQ(SongVolume, 80);

  // A MIDI song shows its tempo in BPM and its time signature.
  const int oldBpm = CurrentBpm;
  const QString oldSignature = TimeSignatureText.get();
  CurrentSong.tipo = mftMidi;
  CurrentBpm = 96;
  TimeSignatureText.set(QStringLiteral("3/4"));
  w->TimerEventTimer();
  EXPECT_EQ(mixer->LabelMixerTempo->text(), "T:96");
  EXPECT_EQ(mixer->LabelMixerTimeSig->text(), "3/4");
  TempoFactor = 1.0;
  CurrentBpm = oldBpm;
  TimeSignatureText.set(oldSignature);
}

TEST_F(MixerMenusTest, TheMenusAndTheOutputList) {
  TMainMenus& m = *w->Menus;
  ASSERT_EQ(m.MenuItemKarSize->actions().size(), 10);
  ASSERT_EQ(m.MenuItemKarSizeExt->actions().size(), 10);
  EXPECT_EQ(m.MenuItemKarSize->actions()[9]->text(), KaraokeSizeNames[9]);
  ASSERT_EQ(m.MenuSongbookLyricSize->actions().size(), 8);
  EXPECT_EQ(m.MenuSongbookLyricSize->actions()[7]->data().toInt(), 48);
  ASSERT_EQ(m.MenuSongbookChordSize->actions().size(), 8);
  EXPECT_EQ(m.MenuSongbookChordSize->actions()[0]->data().toInt(), 8);
  int selected = 0;
  EXPECT_EQ(m.MenuItemAudioOut->actions().size(), GetOutputDevices(selected).size());

  // The popup's check marks follow both sizes; a click on a parent (Tag -1) does nothing.
  m.MenuItemKarSizeClick(m.MenuItemKarSize->actions()[6]);
  KaraokeMonitorOn = false;
  m.MenuItemKarSizeExtClick(m.MenuItemKarSizeExt->actions()[2]);  // the monitor is closed: only kept
  EXPECT_EQ(KARAOKE_SIZE_EXT, 2u);
  m.MenuItemKarSizeClick(m.MenuItemKarSize->menuAction());
  EXPECT_EQ(KARAOKE_SIZE_MAIN, 6u);
  m.PopupMenuOnScreenPopup();
  for (QAction* a : m.MenuItemKarSize->actions()) EXPECT_EQ(a->isChecked(), a->data().toInt() == 6);
  for (QAction* a : m.MenuItemKarSizeExt->actions()) EXPECT_EQ(a->isChecked(), a->data().toInt() == 2);
  EXPECT_EQ(m.MenuItemKarSizeExt->title(), Messages[63] + " (Karaoke Monitor)");
  EXPECT_FALSE(m.MenuSongbookLyricSize->menuAction()->isVisible());

  // The songbook's sizes with its mode off change nothing.
  SONGBOOKMODE_MAINSCREEN = false;
  ASSERT_NE(SongBookView, nullptr);
  const float lyrics = SongBookView->FontSize();
  m.MenuSongbookLyricSizeClick(m.MenuSongbookLyricSize->actions()[7]);
  EXPECT_EQ(SongBookView->FontSize(), lyrics);

  // Outputs: a device past the list is "Unknown"; the sides as suffixes.
  AUDIO_OUTPUTS[0] = {7, 2};
  AUDIO_OUTPUTS[1] = {0, 1};
  AUDIO_OUTPUTS[2] = {-1, 0};
  FillAudioOutputList(*w);
  QComboBox* out = detail->ComboOut;
  ASSERT_EQ(out->count(), 5);
  EXPECT_EQ(out->itemText(0), "(Default out)");
  EXPECT_EQ(out->itemText(1), "Out1: Unknown -> R");
  EXPECT_EQ(out->itemText(2), "Out2: " + GetOutputDevices(selected)[0] + " -> L");
  EXPECT_EQ(out->itemText(3), "Out3: Unknown");

  // A track's output on a MIDI song is only kept (and the detail tells where it goes).
  CurrentSong.tipo = mftMidi;
  detail->ShowMixerStripInfo(2);
  out->setCurrentIndex(1);
  EXPECT_EQ(int(ChannelOutput[2]), 1);
  EXPECT_EQ(detail->LabelOutDetails->text(), "Unknown -> R");
  // On a package the track's stream goes to the chosen output.
  CurrentSong.tipo = mftZMT;
  TrackStreams[0] = audio::midiStreamCreate(2, audio::kStreamDecode);
  TrackCount = 2;
  detail->ShowMixerStripInfo(1);
  out->setCurrentIndex(2);
  EXPECT_EQ(int(ChannelOutput[1]), 2);
  audio::streamFree(TrackStreams[0]);
  TrackStreams[0] = 0;

  // The open dialog: four groups, each pattern in both letter cases.
  QString filter;
  const QuestionHook old = SetQuestionHook([&](const TQuestion& q) -> std::optional<TQuestionReply> {
    filter = q.filter;
    return TQuestionReply{TAnswer::Cancel, {}, {}};
  });
  m.MenuItemFileOpenClick();
  SetQuestionHook(old);
  const QStringList parts = filter.split('|');
  ASSERT_EQ(parts.size(), 8);
  EXPECT_TRUE(parts[0].startsWith("Supported Files ("));
  EXPECT_TRUE(parts[1].contains("*.mid;*.MID"));
  EXPECT_TRUE(parts[3].contains("*.kar;*.KAR"));
  EXPECT_TRUE(parts[5].contains("*.zmt;*.ZMT"));
  EXPECT_EQ(parts[7], "*.mp4;*.MP4");
}

TEST_F(MixerMenusTest, TheAudioDeviceChangeStopsClearsSavesAndRebuildsTheItems) {
  TMainMenus& m = *w->Menus;
  CurrentSong.tipo = mftMidi;
  ID_AUDIODEVICE = 1;
  ASSERT_FALSE(m.MenuItemAudioOut->actions().isEmpty());
  m.MenuItemAudioOutClick(m.MenuItemAudioOut->actions()[0]);
  EXPECT_EQ(ID_AUDIODEVICE, 0);
  EXPECT_EQ(CurrentSong.tipo, mftnone);
  EXPECT_TRUE(QFileInfo::exists(OptionsFilePath)) << "saved at once";
  int selected = 0;
  ASSERT_EQ(m.MenuItemAudioOut->actions().size(), GetOutputDevices(selected).size());
  EXPECT_TRUE(m.MenuItemAudioOut->actions()[0]->isChecked());
  // A parent's click (Tag -1) changes nothing.
  m.MenuItemAudioOutClick(m.MenuItemAudioOut->menuAction());
  EXPECT_EQ(ID_AUDIODEVICE, 0);
}

TEST_F(MixerMenusTest, TheVisualPresets) {
  // Panel styles: 5..7 share one; a value past the table keeps the last.
  BACK_STYLE = 7;
  ApplyVisualPresets(*w, 0);
  EXPECT_EQ(StyleLookup(w->PanelKaraoke), "PanelkaraokeSty6");
  BACK_STYLE = 2;
  ApplyVisualPresets(*w, 0);
  BACK_STYLE = 8;
  ApplyVisualPresets(*w, 0);
  EXPECT_EQ(StyleLookup(w->PanelKaraoke), "PanelkaraokeSty3");

  // Control sizes: the extended bar 1.5 wide and 1.25 high at size 4; 9 changes nothing; no compounding.
  CONTROLS_SIZE = 4;
  ApplyVisualPresets(*w, 0);
  const int topHeight = w->PanelTop->maximumHeight();
  ApplyVisualPresets(*w, 0);
  EXPECT_EQ(w->PanelTop->maximumHeight(), topHeight);
  EXPECT_EQ(ScaleFactorsOf(w->PanelExtended).horizontal, 1.5);
  EXPECT_EQ(ScaleFactorsOf(w->PanelExtended).vertical, 1.25);
  EXPECT_EQ(ScaleFactorsOf(w->PanelTop).vertical, 1.5);
  EXPECT_EQ(w->PanelMixer->width(), 360) << "the mixer's width by the same scale";
  CONTROLS_SIZE = 9;
  ApplyVisualPresets(*w, 0);
  EXPECT_EQ(ScaleFactorsOf(w->PanelTop).horizontal, 1.5);
  CONTROLS_SIZE = 1;
  ApplyVisualPresets(*w, 0);

  // The chord row: all nine items at 8 chords; size 0 hides it and keeps the fonts.
  CHORD_BAR_SIZE = 2;
  CHORD_BAR_CHORDNUM = 8;
  ApplyVisualPresets(*w, 0);
  for (QListWidgetItem* item : w->ChordBoxItems) EXPECT_FALSE(item->isHidden());
  EXPECT_EQ(w->ChordBoxItems[0]->font().pointSizeF(), 22.0);
  EXPECT_EQ(w->ChordBoxItems[1]->font().pointSizeF(), 22.0 * 1.125);
  CHORD_BAR_CHORDNUM = 3;
  ApplyVisualPresets(*w, 0);
  EXPECT_TRUE(w->ChordBoxItems[4]->isHidden());
  EXPECT_FALSE(w->ChordBoxItems[3]->isHidden());
  CHORD_BAR_SIZE = 0;
  ApplyVisualPresets(*w, 0);
  EXPECT_FALSE(w->ListChords->isVisibleTo(w->PanelKaraoke));
  EXPECT_EQ(w->ChordBoxItems[0]->font().pointSizeF(), 22.0);

  // The grid keeps its sizes at 5, and the texts are refreshed all the same.
  SONGLIST_SIZE = 2;
  ApplyVisualPresets(*w, 0);
  SONGLIST_SIZE = 5;
  Messages[19] = "Add to F10";
  ApplyVisualPresets(*w, 0);
  EXPECT_EQ(w->StringGrid1->verticalHeader()->defaultSectionSize(), 40);
  EXPECT_EQ(w->ButtonAddF10->text(), "Add to F10");

  // The output buffer, and the instrument lists without the built-in synth.
  MAIN_BUFFER = 180;
  USE_ZSE = false;
  ApplyVisualPresets(*w, 1);
  EXPECT_EQ(audio::getConfig(audio::Config::BufferMs), 180);
  EXPECT_EQ(detail->ComboBoxInstr->count(), 128);
  EXPECT_FALSE(detail->ComboBoxFamily->isVisibleTo(detail->PanelDetailInstr));
  EXPECT_EQ(detail->ComboBoxPC->count(), 128);
  EXPECT_EQ(detail->ComboBoxPC->itemText(127), "127");
  USE_ZSE = true;
  ApplyVisualPresets(*w, 1);
  EXPECT_TRUE(detail->ComboBoxFamily->isVisibleTo(detail->PanelDetailInstr));
}

}  // namespace
}  // namespace zv::test
