// The player state the per-song settings write and read, put back to a fresh song's values.
#pragma once

#include "playback/state/player_state.h"

namespace zv::test {

inline void resetSongSettingsState() {
  ResetChannelMixer();
  for (std::size_t i = 0; i < 16; ++i) {
    ChannelProgramLock[i] = ChannelPanLock[i] = ChannelReverbLock[i] = ChannelChorusLock[i] = 0;
    ChannelVolume[i] = 100;
    ChannelOutput[i] = 0;
  }
  KeyShift = SavedKeyShift = 0;
  SongVolume = 100;
  TempoFactor = 1.0;
  StartPositionMs = 0;
  CompanionVolume = 100;
  ExtraFilePath.clear();
}

}  // namespace zv::test
